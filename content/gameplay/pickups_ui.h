#pragma once
// The gameplay scene's pickups, speed traps and drift scoring: the pickups
// along the streets (under GameController's Collectable, "Pickup_Fuel_N",
// "Pickup_Coin_N", "Pickup_Nos_N"), the speed traps on the roads (under
// SpeedCheck, "SpeedTrap_N"), the pickups controller with its three offer
// buttons, effects, fuel gauge and refill panel, the capture flash and the
// trap's coin label, and the drift scorer with its readout.
#include "content/gameplay/pickups_catalogue.h"
#include "platform/engine.h"

namespace cc {

class GameController;

// `hud` and `dialogs` are the scene's HUD and dialog canvases; the fuel gauge
// goes on the car HUD (GameController::MyCanvas) when there is one.
void buildPickups(World& world, const PickupPlacements& placements, GameController& controller,
                  GameObject& hud, GameObject& dialogs);

}  // namespace cc
