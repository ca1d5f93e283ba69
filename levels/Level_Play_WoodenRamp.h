#pragma once
// Start zone of the wooden-ramp levels. Unlike the others it starts its mode
// by itself: when the countdown runs out and nothing has accepted yet, it asks
// GameController to start a wooden-ramp level. Its label only changes while
// it counts.
#include "levels/StartZone.h"

namespace cc {

class Level_Play_WoodenRamp final : public StartZoneOf<Level_Play_WoodenRamp> {
    CC_COMPONENT(Level_Play_WoodenRamp)
  public:
    Level_Play_WoodenRamp() : StartZoneOf({Prompt::WoodRamp, true}) {}

    // Cleared by the wooden-ramp start; nothing sets it.
    bool accepted = false;

    void fields(FieldVisitor& f) override;

  protected:
    void countdownRanOut() override;
};

}  // namespace cc
