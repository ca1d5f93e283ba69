#pragma once
// A prop's look turning about its vertical and bobbing on the spot, in game
// time. Only the object it sits on moves: put it on a look child, never on
// the object that carries the trigger.
#include "platform/engine.h"

namespace cc {

class SpinBob final : public Behaviour {
    CC_COMPONENT(SpinBob)
  public:
    float degreesPerSecond = 90;
    float bobHeight = 0.15f;  // m either side of where it was placed
    float bobPeriod = 2.0f;   // s
    float phase = 0;          // 0..1 of a bob, so neighbours do not move in step

    void Start() override;
    void Update() override;
    void fields(FieldVisitor& f) override;

  private:
    Vec3 rest_{0.0f};
    Quat restRotation_{1, 0, 0, 0};
};

}  // namespace cc
