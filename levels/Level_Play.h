#pragma once
// Start zone of the free-drive levels; its prompt is the objective panel.
#include "levels/StartZone.h"

namespace cc {

class Level_Play final : public StartZoneOf<Level_Play> {
    CC_COMPONENT(Level_Play)
  public:
    Level_Play() : StartZoneOf({Prompt::Objective, false}) {}
};

}  // namespace cc
