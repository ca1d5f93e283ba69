#pragma once
// Start zone of the race levels; the prompt is scene content, not a GameController panel.
#include "levels/StartZone.h"

namespace cc {

class Level_Play_Race final : public StartZoneOf<Level_Play_Race> {
    CC_COMPONENT(Level_Play_Race)
  public:
    Level_Play_Race() : StartZoneOf({Prompt::None, false}) {}
};

}  // namespace cc
