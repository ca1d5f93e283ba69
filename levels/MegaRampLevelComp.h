#pragma once
// Finish of a mega-ramp level.
#include "levels/DelayedLevelComplete.h"

namespace cc {

class MegaRampLevelComp final : public DelayedLevelComplete {
    CC_COMPONENT(MegaRampLevelComp)
  protected:
    double completionDelay() const override { return 1; }
};

}  // namespace cc
