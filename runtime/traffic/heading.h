#pragma once
// Shared by the lane followers.
#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace cc::traffic {

// The rotation that points +Z along `dir` (unit) with no roll.
inline Quat headingRotation(Vec3 dir) {
    const float yaw = std::atan2(dir.x, dir.z);
    const float pitch = -std::asin(std::clamp(dir.y, -1.0f, 1.0f));  // nose up on a climb
    return eulerDegrees({glm::degrees(pitch), glm::degrees(yaw), 0.0f});
}

}  // namespace cc::traffic
