#include "content/prefabs/character_prefab.h"

#include "content/prefabs/prefab_parts.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace cc::prefabs {

ThirdPersonCharacter& buildCharacter(GameObject& root, const CharacterOptions& options) {
    World& world = root.world();
    root.tag = "Character";
    auto& rb = root.addComponent<Rigidbody>();
    rb.setMass(options.mass);
    rb.setConstraints(kFreezeRotation);
    auto& capsule = root.addComponent<CapsuleCollider>();
    capsule.setRadius(options.radius);
    capsule.setHeight(options.height);
    capsule.setCenter({0, options.height * 0.5f, 0});

    modelChild(world, root, "character", {0, options.height * 0.5f, 0},
               {options.radius * 2.5f, options.height, options.radius}, options.shirt);

    if (options.interactionZone.x > 0 && options.interactionZone.y > 0 &&
        options.interactionZone.z > 0) {
        GameObject& zone = world.createObject("InteractionZone", &root.transform());
        zone.tag = root.tag;
        zone.transform().setLocalPosition(
            {0, options.height - options.interactionZone.y * 0.5f + 0.1f, 0});
        auto& box = zone.addComponent<BoxCollider>();
        box.setSize(options.interactionZone);
        box.setIsTrigger(true);
    }

    auto& animator = root.addComponent<Animator>();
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
