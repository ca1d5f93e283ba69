#pragma once
// The player's other rides parked near the start, the bike ("Bike") and the
// helicopter ("Helicopter"), each with its follow camera off until ridden,
// and the pets waiting in the world (Pet_0, ...).
#include "content/gameplay/catalogue.h"

namespace cc {

struct WorldVehicles {
    GameObject* bike = nullptr;
    GameObject* helicopter = nullptr;
};

WorldVehicles buildWorldVehicles(World& w, const Placements& p);
void buildPets(World& w, const Placements& p);

}  // namespace cc
