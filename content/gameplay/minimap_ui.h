#pragma once
// The minimap: a map camera for each body the player can be in (CarMiniMap
// following the car driven, BikeMiniMap, HeliMiniMap, TpsMinimap on the
// character) and, on the HUD, "MiniMap" showing the one of the body in use;
// only that camera draws.
#include "content/gameplay/world_vehicles.h"
#include "platform/engine.h"

namespace cc {

class GameController;

// "MiniMap" on `hud` with its MiniMapRenderer, showing the chosen car's map.
// A car swap or a change of body points the renderer (and CarMiniMap's
// target) at the body taken.
void buildMinimap(World& w, GameObject& hud, GameController& gc, const WorldVehicles& rides);

}  // namespace cc
