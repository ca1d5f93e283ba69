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
    frame.setSize({0.35f, 0.6f, 1.6f});
    frame.setCenter({0, 0.8f, 0});

    modelChild(world, root, "bike", {0, 0.54f, 0}, {0.7f, 1.08f, 2.06f}, options.paint);
    GameObject& rider = modelChild(world, root, "character", {0, 0.55f, -0.15f}, {0.6f, 1.3f, 0.5f},
                                   Color{0.2f, 0.27f, 0.45f, 1.0f}, "Rider");
    rider.setActive(false);
    GameObject& exit = world.createObject("ExitPoint", &root.transform());
    exit.transform().setLocalPosition({-1.2f, 0, 0});

    auto& bike = root.addComponent<BikeController>();
    bike.rider = &rider;
    bike.exitPoint = &exit.transform();
    return bike;
}

BikeController& spawnBike(World& world, const std::string& name, Vec3 position, Quat rotation,
                          Transform* parent, const BikeOptions& options) {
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
