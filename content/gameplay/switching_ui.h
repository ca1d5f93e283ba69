#pragma once
// Switching bodies in the gameplay scene: the walking character's interaction
// record with its buttons (enter car, bike, helicopter, change pet), the pet
// name banner, the unlock panel of a locked car and the slow-down message,
// wired into GameController.
// Runs after the HUD canvases and the character exist.
namespace cc {

class World;
class GameController;

void buildSwitchingUi(World& world, GameController& controller);

}  // namespace cc
