#pragma once
// The minimap: a map camera on each body the player can be in (the garage's
// cars, the bike, the helicopter, the character) and, on the HUD, the image
// showing the one of the body in use; only that camera draws.
#include "content/gameplay/world_vehicles.h"
#include "platform/engine.h"

namespace cc {

class GameController;

// "MiniMap" on `hud` with its MiniMapRenderer, showing the chosen car's map.
void buildMinimap(World& w, GameObject& hud, GameController& gc, const WorldVehicles& rides);

}  // namespace cc
