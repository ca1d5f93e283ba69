#pragma once
// The country round the city in the gameplay scene: the road from the start
// up to the street grid, groves of trees in the open ground clear of the
// levels, the water's shore, and hills beyond the wall. Only the groves'
// trunks are solid; the hills stand wholly outside the wall, drawn only.
#include <span>

#include "content/world/city.h"
#include "platform/engine.h"

namespace cc {

struct Pond {
    Vec2 centre{0.0f}, size{0.0f};
};

// A round patch of trees; its centre and radius in metres.
struct Grove {
    Vec2 centre{0.0f};
    float radius = 0.0f;
};

// Where the groves stand: open ground kept clear of every level, zone,
// mission point and the paths between them (tests check it over the scene).
std::span<const Grove> groves();

// Under "Env/Surroundings". `startX` is where the start road runs north
// into the city, joining the street nearest it.
void buildSurroundings(World& world, const CityLayout& layout, float startX,
                       std::span<const Pond> ponds);

}  // namespace cc
