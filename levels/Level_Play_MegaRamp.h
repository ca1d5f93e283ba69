#pragma once
// Start zone of the mega-ramp levels; the prompt is scene content, not a GameController panel.
#include "levels/StartZone.h"

namespace cc {

class Level_Play_MegaRamp final : public StartZoneOf<Level_Play_MegaRamp> {
    CC_COMPONENT(Level_Play_MegaRamp)
  public:
    Level_Play_MegaRamp() : StartZoneOf({Prompt::None, false}) {}
};

}  // namespace cc
