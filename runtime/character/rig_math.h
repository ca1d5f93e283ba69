#pragma once
// Small maths the limb rigs share: angles, blends and the step cycle.
#include <algorithm>
#include <cmath>

namespace cc::rigmath {

inline constexpr float kTau = 6.28318530718f;

inline float radians(float degrees) {
    return degrees * kTau / 360.0f;
}
inline float mix(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float fraction(float x) {
    return x - std::floor(x);
}
// -1 .. 1 and back over one cycle: rising (the leg swings forward) in the
// first half, falling (planted, the body passes over it) in the second. A
// straight fall keeps the planted foot's speed constant.
inline float triangle(float phase) {
    const float f = fraction(phase);
    return f < 0.5f ? -1.0f + 4.0f * f : 3.0f - 4.0f * f;
}
inline float approach(float value, float target, float rate, float dt) {
    return value + std::clamp(target - value, -rate * dt, rate * dt);
}

}  // namespace cc::rigmath
