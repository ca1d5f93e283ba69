#pragma once
// The player's other rides parked near the start, the bike ("Bike") and the
// helicopter ("Helicopter"), each with its follow camera off until ridden,
// and the pets waiting in the world (Pet_0, ...).
#include "content/gameplay/catalogue.h"

namespace cc {

struct WorldVehicles {
    GameObject* bike = nullptr;
    GameObject* helicopter = nullptr;
    GameObject* bikeCamera = nullptr;  // follow cameras, off until ridden
    GameObject* heliCamera = nullptr;
};

WorldVehicles buildWorldVehicles(World& w, const Placements& p);
// The world's pets; `walker` (the character, with its CharStats) learns them
// as the pets waiting in the world, by id.
void buildPets(World& w, const Placements& p, GameObject* walker);
// One pet "Pet_<id>" under `parent`, learnt by `walker` likewise.
GameObject& placePet(World& w, int id, const GroundPose& pose, GameObject& parent,
                     GameObject* walker);

}  // namespace cc
