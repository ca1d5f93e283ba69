#pragma once
// The scene objects a drivable car's record points at, for the garage's cars
// and the cars parked in the world alike.
#include "platform/engine.h"

namespace cc {

class PlayerStats;

// Fills `stats` from the car prefab's parts (body, exit point) and adds the
// lock marker, engine sound, walk-in zone, free-car marker and spawn point
// under `car`. The lock marker shows only on a locked car; the free-car
// marker only on a parked car the player may take.
void carRecordParts(World& w, GameObject& car, PlayerStats& stats, bool parked = false);

}  // namespace cc
