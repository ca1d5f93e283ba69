/*
 * Converts between Euler angles in degrees and quaternions, with both directions relying on the
 * same order: roll about z, then pitch about x, then yaw about y.
 */
#include "platform/math.h"

#include <cmath>

namespace cc {

Quat eulerDegrees(Vec3 d) {
    const Vec3 r = glm::radians(d);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vec3 toEulerDegrees(const Quat& q) {
    // Inverse of yaw * pitch * roll; angles in [0, 360).
    const Mat4 m = glm::mat4_cast(q);
    // Column-major: m[col][row]. Forward (col 2) and up (col 1) give the angles.
    const float sinPitch = -m[2][1];
    float pitch, yaw, roll;
    // Near straight up or down, yaw and roll turn about the same axis, so roll is fixed at 0 and
    // yaw takes the combined turn.
    if (std::abs(sinPitch) > 0.9999f) {
        pitch = std::copysign(glm::half_pi<float>(), sinPitch);
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    } else {
        pitch = std::asin(sinPitch);
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0) w += 360.0f;
        // Values just below a full turn become 0: -90 gives 270, but -0.0001 gives 0.
        if (w >= 359.9995f) w = 0.0f;
        return w;
    };
    return {wrap(glm::degrees(pitch)), wrap(glm::degrees(yaw)), wrap(glm::degrees(roll))};
}

}  // namespace cc
