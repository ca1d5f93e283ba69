#pragma once
namespace cc {
class World;
// Registers the five game scenes (in build order) and the developer scenes.
void registerGameScenes(World& world);
}  // namespace cc
