#pragma once
// The "LevelSelection" scene: the modes panel, then the grid of level
// buttons (named 1 to N), locked by progress.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {

class LevelSelection;

void registerLevelSelectionScene(World& world, std::vector<std::string> levelNames,
                                 int playableLevels);
void buildLevelSelection(World& w, const std::vector<std::string>& levelNames, int playableLevels);
// The grid's buttons under `panel`, named by `numbers` in that order, each
// with its open marker (child 0), lock icon (child 1) and caption.
void levelButtons(World& w, GameObject& panel, const std::vector<int>& numbers,
                  const std::vector<std::string>& captions);

}  // namespace cc
