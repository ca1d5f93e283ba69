#pragma once
// The ramp finish of a free-drive level: the car is held still while the
// finish panel comes up, and the finish pays once per scene load.
#include "platform/engine.h"
#include "platform/physics.h"

namespace cc {

class RampComplete final : public Behaviour {
    CC_COMPONENT(RampComplete)
  public:
    static constexpr int kReward = 400;

    Ref<Rigidbody> Car;
    bool OneTime = false;

    void OnTriggerEnter(Collider& other) override;

    void fields(FieldVisitor& f) override;
};

}  // namespace cc
