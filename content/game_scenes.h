#pragma once
#include <string>

namespace cc {
class World;
// Registers the five game scenes (in build order) and the developer scenes.
// The gameplay scene's catalogues are read and checked here: on a problem,
// `error` names the file and entry (logged instead when no `error` is
// given), the scene holds only its root, and the result is false.
bool registerGameScenes(World& world, std::string* error = nullptr);
}  // namespace cc
