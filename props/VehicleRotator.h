#pragma once
// The garage's turntable: a horizontal swipe (or a drag with the primary
// mouse button) turns the stand about the vertical axis, smoothed.
#include "platform/engine.h"

namespace cc {

// One critically damped smoothing step from `current` toward `target`, with
// no speed limit; `velocity` carries over between steps.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

class VehicleRotator final : public Behaviour {
    CC_COMPONENT(VehicleRotator)
  public:
    float rotationSpeed = 1;
    float smoothTime = 0.1f;
    float currentRotationVelocity = 0;
    float targetRotation = 0;  // degrees about the vertical axis
    float swipeThreshold = 1;  // pixels a frame a finger must move to count

    void Update() override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
