#pragma once
// A pickup's offer button: shown, its radial fill drains over five seconds of
// game time (fifty at a tenth of the speed), then it hides itself. Whenever it
// closes, by running out or by being hidden, the pickups controller pays the
// small reward of its kind unless the large one was taken.
#include "platform/engine.h"
#include "platform/ui.h"

namespace cc {

class DoubleRewardButton final : public Behaviour {
    CC_COMPONENT(DoubleRewardButton)
  public:
    static constexpr float kDrainPerSecond = 0.2f;  // full to empty in 5 s of game time

    bool fuel = false;
    bool coin = false;
    bool Nos = false;
    Ref<Image> Fill;
    bool OneTime = false;  // counting down

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
