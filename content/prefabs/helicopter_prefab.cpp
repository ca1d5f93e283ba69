/*
 * Assembles a helicopter from four collision boxes and three separate drawn models, then adds the
 * controller and ties the panel, exit point and rotors to it. The order matters: the boxes copy
 * the root's tag, and the helper components need the controller's address. Both spawnHelicopter
 * and helicopterTemplate rely on buildHelicopter for the whole tree.
 */
#include "content/prefabs/helicopter_prefab.h"

#include "content/prefabs/prefab_parts.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace cc::prefabs {

namespace {

void solid(World& world, GameObject& root, const std::string& name, Vec3 position, Vec3 size) {
    GameObject& o = world.createObject(name, &root.transform());
    o.tag = root.tag;
    o.transform().setLocalPosition(position);
    o.addComponent<BoxCollider>().setSize(size);
}

}  // namespace

HelicopterController& buildHelicopter(GameObject& root, const HelicopterOptions& options) {
    World& world = root.world();
    root.tag = "Heli";
    auto& rb = root.addComponent<Rigidbody>();
    rb.setMass(options.mass);
    rb.setAngularDrag(0.5f);
    // The mass centre lies between the skids and within their length, which runs from -1.0 to 1.6
    // in Z, so the helicopter rests upright.
    rb.setCenterOfMass({0, 1.2f, 0.2f});
    rb.setIsKinematic(options.parkedKinematic);
    solid(world, root, "Cabin", {0, 1.35f, 0.3f}, {1.7f, 1.5f, 3.2f});
    // The tail box runs from -4.2 to -1.0 in Z and the cabin box starts at -1.3, so they overlap
    // by 0.3 m and leave no gap.
    solid(world, root, "Tail", {0, 1.55f, -2.6f}, {0.3f, 0.3f, 3.2f});
    // Flat runners: skids thinner than this jitter on the ground and never sleep.
    solid(world, root, "SkidLeft", {-0.75f, 0.1f, 0.3f}, {0.4f, 0.2f, 2.6f});
    solid(world, root, "SkidRight", {0.75f, 0.1f, 0.3f}, {0.4f, 0.2f, 2.6f});
    modelChild(world, root, "helicopter_body", {0, 1.3f, -1.1f}, {2.0f, 2.6f, 6.6f}, options.paint);
    const Color blades{0.12f, 0.12f, 0.13f, 1.0f};
    // The rotors are objects of their own, so that they can turn without the body. This one sits
    // at the top of the body model: 1.3 + 2.6 / 2 = 2.6 m.
    GameObject& mainRotor = modelChild(world, root, "main_rotor", {0, 2.6f, 0.2f},
                                       {8.0f, 0.16f, 8.0f}, blades, "MainRotor");
    // Thin along X, so the disc faces sideways. It spans 0.15 to 0.29 m in X, just outside the
    // tail box's right side.
    GameObject& tailRotor = modelChild(world, root, "tail_rotor", {0.22f, 1.95f, -4.05f},
                                       {0.14f, 1.1f, 1.1f}, blades, "TailRotor");

    auto& heli = root.addComponent<HelicopterController>();
    GameObject& panel = world.createObject("ControlPanel", &root.transform());
    panel.setActive(false);
    panel.addComponent<HeliControls>().heli = &heli;
    GameObject& exit = world.createObject("ExitPoint", &root.transform());
    exit.transform().setLocalPosition({-2.2f, 0, 0.5f});
    heli.rigidBody = &rb;
    heli.controlPanel = &panel;
    heli.exitPoint = &exit.transform();
    // These points are in the root's space at the middle of each runner's underside: the boxes are
    // centred at 0.1 m and are 0.2 m thick. Move them together with the skid boxes.
    heli.skids = {Vec3(-0.75f, 0, 0.3f), Vec3(0.75f, 0, 0.3f)};
    auto& rotors = root.addComponent<HeliRotors>();
    rotors.heli = &heli;
    rotors.mainRotor = &mainRotor.transform();
    rotors.tailRotor = &tailRotor.transform();
    return heli;
}

HelicopterController& spawnHelicopter(World& world, const std::string& name, Vec3 position,
                                      Quat rotation, Transform* parent,
                                      const HelicopterOptions& options) {
    return spawnBuilt(
        world, name, position, rotation, parent,
        [&](GameObject& root) -> HelicopterController& { return buildHelicopter(root, options); });
}

GameObject& helicopterTemplate(World& world, const std::string& name,
                               const HelicopterOptions& options) {
    GameObject& root = world.createTemplate(name);
    buildHelicopter(root, options);
    return root;
}

HeliCamera& buildHeliCamera(World& world, const std::string& name, Transform* target) {
    GameObject& o = world.createObject(name);
    o.addComponent<Camera>();
    auto& cam = o.addComponent<HeliCamera>();
    cam.target = target;
    return cam;
}

}  // namespace cc::prefabs
