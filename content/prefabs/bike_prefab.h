#pragma once
// The player's bike as an object tree, for scenes and for the phone's templates.
#include <string>

#include "platform/bike.h"
#include "platform/engine.h"

namespace cc::prefabs {

struct BikeOptions {
    Color paint{0.8f, 0.12f, 0.1f, 1.0f};
    float mass = 220;  // kg, bike and rider
};

// Fills an empty `root` with a bike standing on its wheels at the root's
// origin, facing its +Z: a Rigidbody, the chassis BoxCollider (tag "Bike"), a
// BikeController, and the children "Model", "Rider" (hidden until ridden)
// and "ExitPoint" (1.2 m to its left).
BikeController& buildBike(GameObject& root, const BikeOptions& options = {});
// A bike at a pose, in the scene being built or else the active scene.
BikeController& spawnBike(World& world, const std::string& name, Vec3 position,
                          Quat rotation = Quat(1, 0, 0, 0), Transform* parent = nullptr,
                          const BikeOptions& options = {});
// The same bike as a template, for World::instantiate.
GameObject& bikeTemplate(World& world, const std::string& name = "Bike",
                         const BikeOptions& options = {});
// A camera object with a BikeCamera chasing `target` (may be null, set later).
BikeCamera& buildBikeCamera(World& world, const std::string& name = "BikeCamera",
                            Transform* target = nullptr);

}  // namespace cc::prefabs
