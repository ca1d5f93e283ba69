#pragma once
// Math types shared by game code and the runtime. The world is laid out like a
// conventional game engine's: +X right, +Y up, +Z forward, lengths in metres,
// angles in degrees where a field says so. A positive yaw turns +Z toward +X.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Screen rectangle in pixels of the reference resolution, origin top left.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

// Rotation from Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw).
Quat eulerDegrees(Vec3 degrees);
Vec3 toEulerDegrees(const Quat& q);

}  // namespace cc
