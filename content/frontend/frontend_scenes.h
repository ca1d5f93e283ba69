#pragma once
// The splash scene (privacy gate, start-up services, connectivity watchdog)
// and the main menu scene.
namespace cc {
class World;
void registerSplashScene(World& world);
void registerMainMenuScene(World& world);
}  // namespace cc
