#pragma once
// What the side missions need in the world (content/data/missions.json),
// under "SideMissions": the wanted cars (WantedCar_0..4, asleep in their zone
// "WantedCars"), the pets the pet missions ask for (Pet_<id>, unless the world
// has them), the drive missions' start points (LevelDriveSp_N) and
// destinations (LevelsDrive_N), and per toy car N: the car (ToyCar_N), where
// the player's vehicle is put (LevelCarSaveSp_N), the route's end at it
// (MisionDes_N), its delivery point (ToyCarSaveHud_N), the car once delivered
// (MissionCar_N) and the zone offering it (ToyCarOffer_N); the minimap route
// "MissionRoute" unless the scene has one. The controller's
// mission arrays are filled in kind order.
#include "content/gameplay/catalogue.h"

namespace cc {

class GameController;
class VehicleCamera;

void buildMissionWorld(World& w, const GameplayCatalogue& c, GameController& gc,
                       VehicleCamera& chase);

}  // namespace cc
