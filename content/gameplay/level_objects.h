#pragma once
// The level objects of the gameplay scene, built from the level catalogue:
// each level's root with its spawn point, track, ramps, opponents and finish
// triggers, the start zones that offer them and the water.
#include <vector>

#include "content/gameplay/catalogue.h"
#include "content/gameplay/gameplay_ui.h"
#include "gameplay/Level_Data.h"

namespace cc {

struct GameplayLevels {
    std::vector<Level_Data> levels, Race_Levels, MegaRams_Levels, WoodRamp_Levels;
    GameObject* starterTriggers = nullptr;  // root of the start zones
};

GameplayLevels buildLevels(World& world, const GameplayCatalogue& catalogue, const GameplayUi& ui);

}  // namespace cc
