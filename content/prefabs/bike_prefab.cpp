/*
 * Builds the motorbike: a physics body with one box collider, separately drawn parts, a hidden
 * rider and a point for getting off. The parts are made first because BikeController and BikeRig
 * are then given pointers to them. The same buildBike serves both a placed bike and a template,
 * and the follow camera is a separate object pointed at a target.
 */
#include "content/prefabs/bike_prefab.h"

#include "content/prefabs/prefab_parts.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace cc::prefabs {

BikeController& buildBike(GameObject& root, const BikeOptions& options) {
    World& world = root.world();
    root.tag = "Bike";
    auto& rb = root.addComponent<Rigidbody>();
    rb.setMass(options.mass);
    rb.setAngularDrag(0.3f);
    // Low, between the wheels: the rider sits on the engine.
    rb.setCenterOfMass({0, 0.6f, 0});
    auto& frame = root.addComponent<BoxCollider>();
    // With its centre at 0.8 and a height of 0.6, the box spans 0.5 to 1.1 above the root, leaving
    // the space by the wheels open.
    frame.setSize({0.35f, 0.6f, 1.6f});
    frame.setCenter({0, 0.8f, 0});

    // Drawn in parts so the bars steer and the wheels roll (BikeRig).
    modelChild(world, root, "motorbike", {0, 0.6f, 0}, {0.8f, 1.2f, 2.1f}, options.paint);
    GameObject& fork = modelChild(world, root, "motorbike_fork", {0, 0.95f, 0.55f},
                                  {0.9f, 1.4f, 0.6f}, options.paint, "Fork");
    const Color rim{0.1f, 0.1f, 0.11f, 1.0f};
    // As a child of the fork, the front wheel turns with the steering. Its offsets add to the
    // fork's: 0.95 - 0.62 = 0.33 and 0.55 + 0.15 = 0.7, level with the rear wheel and as far ahead
    // as that one is behind.
    GameObject& front = modelChild(world, fork, "motorbike_wheel", {0, -0.62f, 0.15f},
                                   {0.66f, 0.14f, 0.66f}, rim, "FrontWheel");
    GameObject& rear = modelChild(world, root, "motorbike_wheel", {0, 0.33f, -0.7f},
                                  {0.66f, 0.14f, 0.66f}, rim, "RearWheel");
    // The wheel is thin along its Y axis, 0.14 against 0.66; a quarter turn about Z lays that axis
    // across the bike as the axle.
    for (GameObject* w : {&front, &rear}) w->transform().setLocalEulerAngles({0, 0, 90});
    // Seated astride, the hips on the seat, the hands on the bars.
    GameObject& rider = modelChild(world, root, "rider", {0, 0.88f, -0.2f}, {0.84f, 2.0f, 1.7f},
                                   Color{0.55f, 0.1f, 0.08f, 1.0f}, "Rider");
    rider.setActive(false);
    GameObject& exit = world.createObject("ExitPoint", &root.transform());
    exit.transform().setLocalPosition({-1.2f, 0, 0});

    auto& bike = root.addComponent<BikeController>();
    bike.rider = &rider;
    bike.exitPoint = &exit.transform();
    auto& rig = root.addComponent<BikeRig>();
    rig.bike = &bike;
    rig.fork = &fork.transform();
    rig.frontWheel = &front.transform();
    rig.rearWheel = &rear.transform();
    rig.rider = &rider.transform();
    return bike;
}

BikeController& spawnBike(World& world, const std::string& name, Vec3 position, Quat rotation,
                          Transform* parent, const BikeOptions& options) {
    // The lambda's return type is spelled out because a deduced one would drop the reference and
    // return a copy instead of the component on the object.
    return spawnBuilt(
        world, name, position, rotation, parent,
        [&](GameObject& root) -> BikeController& { return buildBike(root, options); });
}

GameObject& bikeTemplate(World& world, const std::string& name, const BikeOptions& options) {
    GameObject& root = world.createTemplate(name);
    buildBike(root, options);
    return root;
}

BikeCamera& buildBikeCamera(World& world, const std::string& name, Transform* target) {
    GameObject& o = world.createObject(name);
    o.addComponent<Camera>();
    auto& cam = o.addComponent<BikeCamera>();
    cam.target = target;
    return cam;
}

}  // namespace cc::prefabs
