/*
 * Builds a walking character from a capsule that does the colliding and a jointed figure that is
 * only drawn. buildCharacter sets up the physics, has buildFigure make the pivots and their rig,
 * adds the trigger zone, then gives one Animator to both the rig and the controller. The camera is
 * built separately and linked to the character in both directions, so the character must exist
 * first.
 */
#include "content/prefabs/character_prefab.h"

#include "content/prefabs/prefab_parts.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "runtime/character/character_rig.h"

namespace cc::prefabs {

namespace {

// A pivot: an empty object the rig turns.
Transform& pivot(World& world, Transform& parent, const char* name, Vec3 at) {
    GameObject& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    return o.transform();
}

// The figure under "Model": legs from the hips, the chest leaning over them
// with head and arms. Measures in metres for a 1.85 m figure, scaled to the
// capsule's height. Looks only: no collider anywhere below.
CharacterRig& buildFigure(World& world, GameObject& root, const CharacterOptions& options) {
    // The default height of 1.8 m gives a scale of about 0.973. Only the figure is scaled by it;
    // the capsule takes its height and radius straight from the options.
    const float s = options.height / 1.85f;
    GameObject& model = world.createObject("Model", &root.transform());
    auto shirt = std::make_shared<Material>("CharacterShirt");
    shirt->setColor(options.shirt);
    auto& rig = model.addComponent<CharacterRig>();
    rig.legLength = 0.88f * s;

    // The hips sit one leg length above the ground. The leg meshes reach 0.88 m down from here, so
    // the soles end at the root's origin.
    Transform& hips = pivot(world, model.transform(), "Hips", {0, 0.88f * s, 0});
    Transform& chest = pivot(world, hips, "Chest", {0, 0, 0});
    // The mesh is centred half its height above the pivot, so turning the chest bends the torso at
    // the hips and not about its middle. The head and limbs are offset from their joints in the
    // same way.
    lookChild(world, chest, "figure_torso", Vec3(0, 0.33f, 0) * s, Vec3(0.44f, 0.66f, 0.24f) * s,
              shirt);
    // The heights add up to the whole figure: 0.88 for the legs, 0.64 to the neck and 0.33 for the
    // head make 1.85 m.
    Transform& head = pivot(world, chest, "Head", Vec3(0, 0.64f, 0) * s);
    lookChild(world, head, "figure_head", Vec3(0, 0.165f, -0.005f) * s,
              Vec3(0.28f, 0.33f, 0.32f) * s, shirt);
    Transform* arms[2];
    Transform* legs[2];
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;  // left is -X: the figure faces +Z
        arms[i] = &pivot(world, chest, i == 0 ? "ArmL" : "ArmR", Vec3(side * 0.295f, 0.56f, 0) * s);
        lookChild(world, *arms[i], "figure_arm", Vec3(0, -0.35f, 0) * s,
                  Vec3(0.15f, 0.70f, 0.15f) * s, shirt);
        // Legs hang from the hips while arms and head hang from the chest, so leaning the chest
        // carries the arms along and leaves the legs standing.
        legs[i] = &pivot(world, hips, i == 0 ? "LegL" : "LegR", Vec3(side * 0.1f, 0, 0) * s);
        lookChild(world, *legs[i], "figure_leg", Vec3(0, -0.44f, 0.05f) * s,
                  Vec3(0.18f, 0.88f, 0.30f) * s, shirt);
    }
    rig.hips = Ref<Transform>(hips);
    rig.chest = Ref<Transform>(chest);
    rig.head = Ref<Transform>(head);
    rig.armL = Ref<Transform>(*arms[0]);
    rig.armR = Ref<Transform>(*arms[1]);
    rig.legL = Ref<Transform>(*legs[0]);
    rig.legR = Ref<Transform>(*legs[1]);
    return rig;
}

}  // namespace

ThirdPersonCharacter& buildCharacter(GameObject& root, const CharacterOptions& options) {
    World& world = root.world();
    root.tag = "Character";
    auto& rb = root.addComponent<Rigidbody>();
    rb.setMass(options.mass);
    // Without this, contacts could tip the capsule over, since it stands on a round end.
    rb.setConstraints(kFreezeRotation);
    auto& capsule = root.addComponent<CapsuleCollider>();
    capsule.setRadius(options.radius);
    capsule.setHeight(options.height);
    // Half the height up puts the capsule's lower end at the root's origin, level with the soles.
    capsule.setCenter({0, options.height * 0.5f, 0});
    CharacterRig& rig = buildFigure(world, root, options);

    // One side of zero or less is enough to leave the zone out.
    if (options.interactionZone.x > 0 && options.interactionZone.y > 0 &&
        options.interactionZone.z > 0) {
        GameObject& zone = world.createObject("InteractionZone", &root.transform());
        // Copies the root's tag, which therefore has to be set earlier.
        zone.tag = root.tag;
        // The top stays 0.1 m above the head and a taller zone grows downward. By default the
        // centre is 1.8 - 0.6 + 0.1 = 1.3, so the box spans 0.7 to 1.9; a zone taller than 1.9 m
        // would reach below the ground.
        zone.transform().setLocalPosition(
            {0, options.height - options.interactionZone.y * 0.5f + 0.1f, 0});
        auto& box = zone.addComponent<BoxCollider>();
        box.setSize(options.interactionZone);
        box.setIsTrigger(true);
    }

    auto& animator = root.addComponent<Animator>();
    // The rig was made before the Animator existed, so it is bound here.
    rig.animator = Ref<Animator>(animator);
    auto& character = root.addComponent<ThirdPersonCharacter>();
    character.animator = &animator;
    return character;
}

ThirdPersonCharacter& spawnCharacter(World& world, const std::string& name, Vec3 position,
                                     Quat rotation, Transform* parent,
                                     const CharacterOptions& options) {
    return spawnBuilt(
        world, name, position, rotation, parent,
        [&](GameObject& root) -> ThirdPersonCharacter& { return buildCharacter(root, options); });
}

ThirdPersonCamera& buildCharacterCamera(World& world, ThirdPersonCharacter& character,
                                        const std::string& name) {
    GameObject& o = world.createObject(name);
    o.addComponent<Camera>();
    auto& cam = o.addComponent<ThirdPersonCamera>();
    cam.target = &character.transform();
    character.cameraTransform = &o.transform();
    return cam;
}

}  // namespace cc::prefabs
