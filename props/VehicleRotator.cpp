/*
 * Input shifts targetRotation, and each frame smoothDamp() brings the actual angle closer to it.
 * currentRotationVelocity carries the motion between frames, so the stand keeps easing after the
 * finger lifts.
 */
#include "props/VehicleRotator.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"

namespace cc {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Leaves the velocity untouched when no time has passed, and keeps dt nonzero for the division
    // below.
    if (dt <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A polynomial approximation of exp(-x), which stays stable for long frames.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (out > target)) {
        // Assigned before the velocity is computed, which therefore becomes 0 and leaves no push
        // past the target on the next step.
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

void VehicleRotator::Update() {
    const Input& in = world().input();
    const float dt = world().time().deltaTime;
    if (in.touchCount() > 0) {
        const Touch& t = in.getTouch(0);
        if (t.phase == TouchPhase::Moved && std::abs(t.deltaPosition.x) > swipeThreshold)
            targetRotation -= rotationSpeed * t.deltaPosition.x * dt;
    } else if (in.getMouseButton(0)) {
        targetRotation -= rotationSpeed * in.getAxis("Mouse X") * dt;
    }
    const float angle = transform().eulerAngles().y;
    // The shortest signed way round, -180..180.
    float d = std::fmod(targetRotation - angle, 360.0f);
    // fmod keeps the sign of its input. Target 350 at angle 10 gives 340, then -20; target -90 at
    // angle 200 gives -290, then 70.
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    // Aims at angle + d because targetRotation is never wrapped and may lie several turns away.
    const float next = smoothDamp(angle, angle + d, currentRotationVelocity, smoothTime, dt);
    transform().setEulerAngles({0, next, 0});
}

void VehicleRotator::fields(FieldVisitor& f) {
    f("rotationSpeed", rotationSpeed);
    f("smoothTime", smoothTime);
    f("currentRotationVelocity", currentRotationVelocity);
    f("targetRotation", targetRotation);
    f("swipeThreshold", swipeThreshold);
}

}  // namespace cc
