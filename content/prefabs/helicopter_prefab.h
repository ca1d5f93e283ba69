#pragma once
// The player's helicopter as an object tree, for scenes and for the phone's templates.
#include <string>

#include "platform/engine.h"
#include "platform/helicopter.h"

namespace cc::prefabs {

struct HelicopterOptions {
    Color paint{0.95f, 0.75f, 0.1f, 1.0f};
    float mass = 1500;  // kg
    // Parked helicopters wait kinematic, so traffic cannot push them; the
    // game makes the body dynamic when the pilot gets in.
    bool parkedKinematic = false;
};

// Fills an empty `root` with a helicopter standing on its skids at the root's
// origin, facing its +Z: a Rigidbody, box colliders for cabin, tail and skids
// (all tagged "Heli"), a HelicopterController, and the children "Model",
// "ControlPanel" (hidden, with a HeliControls reader bound to it) and
// "ExitPoint" (2.2 m to its left).
HelicopterController& buildHelicopter(GameObject& root, const HelicopterOptions& options = {});
// A helicopter at a pose, in the scene being built or else the active scene.
HelicopterController& spawnHelicopter(World& world, const std::string& name, Vec3 position,
                                      Quat rotation = Quat(1, 0, 0, 0), Transform* parent = nullptr,
                                      const HelicopterOptions& options = {});
// The same helicopter as a template, for World::instantiate.
GameObject& helicopterTemplate(World& world, const std::string& name = "Helicopter",
                               const HelicopterOptions& options = {});
// A camera object with a HeliCamera following `target` (may be null, set later).
HeliCamera& buildHeliCamera(World& world, const std::string& name = "HeliCamera",
                            Transform* target = nullptr);

}  // namespace cc::prefabs
