/*
 * Matches a scene name to its registration and passes on the catalogue parts that scene needs;
 * false lets the caller try its other scenes.
 */
#include "content/frontend/selection_scenes.h"

#include "content/frontend/garage_scene.h"
#include "content/frontend/level_selection_scene.h"
#include "frontend/Scenes.h"

namespace cc {

bool registerSelectionScene(World& world, std::string_view name, const GameplayCatalogue& c) {
    if (name == sceneName(Scenes::PlayerSelection)) {
        registerGarageScene(world, c.players, c.garage);
        return true;
    }
    if (name == sceneName(Scenes::LevelSelection)) {
        std::vector<std::string> names;
        // Copied in catalogue order, then moved into the registration, so the catalogue itself
        // stays unchanged.
        for (const LevelEntry& l : c.levels) names.push_back(l.name);
        registerLevelSelectionScene(world, std::move(names), c.playableLevels);
        return true;
    }
    return false;
}

}  // namespace cc
