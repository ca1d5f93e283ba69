#pragma once
// Ground and obstacle rays for the bike, helicopter and character packages.
// Unlike Physics::raycast these skip one body's own colliders wherever the ray
// starts, so a wheel ray may begin inside the frame it hangs from.
#include <cstdint>
#include <optional>

#include "platform/physics.h"

namespace cc::bodies {

struct ProbeHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};  // unit, world
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for static ground
};

// Nearest solid collider along `direction` (unit) within `length`, ignoring
// triggers, layers outside `layerMask` and every collider of `self`.
std::optional<ProbeHit> probe(Physics& physics, const Rigidbody* self, Vec3 origin, Vec3 direction,
                              float length, std::uint32_t layerMask = ~0u);

}  // namespace cc::bodies
