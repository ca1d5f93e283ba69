#pragma once
// The selection scenes: "PlayerSelection" (the garage) and
// "LevelSelection", plus their developer previews.
#include <string_view>

#include "content/gameplay/catalogue.h"

namespace cc {

// Registers `name` when it is one of ours; false otherwise.
bool registerSelectionScene(World& world, std::string_view name, const GameplayCatalogue& c);
// Developer scenes for scripts and screenshots: "WheelPreview" (the wheel on
// its own), "WheelSpinPreview" (spinning), "GarageLockedPreview" (the garage
// on a video vehicle), "LevelGridPreview" (the grid open)
// and "LevelOrderFixture" (level buttons named 10, 2 and 1).
void registerSelectionPreviews(World& world, const GameplayCatalogue& c);

}  // namespace cc
