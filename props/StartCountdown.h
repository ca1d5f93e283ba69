#pragma once
// The start countdown's figures: while its object shows (a mission or level
// holding the car before the start), the label counts the whole seconds left,
// 5 down to 1, in game time.
#include "platform/engine.h"

namespace cc {

class Text;

class StartCountdown final : public Behaviour {
    CC_COMPONENT(StartCountdown)
  public:
    Ref<Text> Label;
    float seconds = 5;  // the hold it counts down

    void OnEnable() override;
    void Update() override;
    void fields(FieldVisitor& f) override;

  private:
    void show();
    float elapsed_ = 0;
};

}  // namespace cc
