#pragma once
// The cars parked in the world (content/data/placements.json): each group
// waits asleep and switched off until the player enters the zone around it;
// each car carries its record and the swap prompt. Also the one checkpoint run.
#include <string>

#include "content/gameplay/catalogue.h"

namespace cc {

class CarController;
class GameController;
class VehicleCamera;

// The swap prompt with its zone, a trigger child of `car`. The garage's
// chosen car is the `equipped` one: swaps are offered from it.
void addSwapPrompt(World& w, GameObject& car, VehicleCamera& chase, bool equipped);

// A parked car of the catalogue's garage build `entry.vehicle`, asleep and
// switched off, with its record (Car_Id the build's index) and swap prompt.
CarController& placeParkedCar(World& w, const GameplayCatalogue& c, const ParkedCarEntry& entry,
                              const std::string& name, Transform& parent, VehicleCamera& chase);

// "ParkedCars" (ParkedCar_0, ...) and "VehicleGroups" (VehicleGroup_0, ...);
// also prompts on the garage's cars, the chosen one equipped.
void buildParkedCars(World& w, const GameplayCatalogue& c, GameController& gc,
                     VehicleCamera& chase);

// "Checkpoints" (Checkpoint_0, ...) with its arrow, when the catalogue has a run.
void buildCheckpointRun(World& w, const Placements& p);

}  // namespace cc
