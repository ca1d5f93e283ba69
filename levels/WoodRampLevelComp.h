#pragma once
// Finish of a wooden-ramp level.
#include "levels/DelayedLevelComplete.h"

namespace cc {

class WoodRampLevelComp final : public DelayedLevelComplete {
    CC_COMPONENT(WoodRampLevelComp)
  protected:
    double completionDelay() const override { return 3; }
};

}  // namespace cc
