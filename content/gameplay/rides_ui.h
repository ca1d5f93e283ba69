#pragma once
// The controls of the bodies other than the walking character: the car's
// three steering sets (buttons, steering wheel, tilt) and its car-swap
// button, the bike's and the helicopter's HUD canvases with their driving
// buttons and get-out buttons, and the steering and handling choices beside
// the pause menu. Wired into GameController; runs after the car HUD, the
// switching UI and the world's rides exist.
#include "content/gameplay/world_vehicles.h"

namespace cc {

class GameController;

void buildRidesUi(World& world, GameController& controller, const WorldVehicles& rides,
                  GameObject& hud);

}  // namespace cc
