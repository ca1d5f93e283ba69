#pragma once
// 3D physics: rigid bodies, colliders, triggers, collisions and ray casts.
// (Being filled in: this is the part the world's frame loop relies on.)
#include <memory>

#include "platform/engine.h"

namespace cc {

class Collider;

struct Collision {
    Collider* collider = nullptr;  // the other collider
    GameObject* gameObject = nullptr;
    Vec3 relativeVelocity{0.0f};
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
};

class Physics {
  public:
    virtual ~Physics() = default;
    // One fixed step: simulate, write poses back, then deliver trigger and
    // collision calls through World::sendTrigger / sendCollision.
    virtual void step(float dt) = 0;
};

std::unique_ptr<Physics> makePhysics(World& world);

}  // namespace cc
