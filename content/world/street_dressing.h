#pragma once
// The look of the streets, drawn only: kerb stones round the blocks, zebra
// crossings and stop lines at the junctions, traffic signals on the corners.
// Nothing here has a collider; the paint lies just above the road and casts
// no shadow.
#include "content/world/city_grid.h"
#include "platform/engine.h"
#include "platform/rendering.h"

namespace cc::city {

// Height of road paint above the tarmac: clear of it in the depth buffer.
inline constexpr float kPaintLift = 0.02f;
// Depth of a crossing's paint along its street, from the junction's edge.
inline constexpr float kCrossingDepth = 4.0f;

// Shared looks, so every piece of a kind is drawn in one call.
struct StreetLooks {
    MaterialPtr kerb, paint, signals;
    static StreetLooks make();
};

// A zebra crossing and stop line on the street leaving the junction at
// `junction` (its centre) toward `away` (a unit axis), for a road `roadWidth`
// wide.
GameObject& crossing(World& world, Transform& parent, const StreetLooks& looks, Vec2 junction,
                     Vec2 away, float roadWidth);
// A kerb stone strip from `a` to `b`, standing on the ground a little above
// the kerb it edges.
GameObject& kerbStrip(World& world, Transform& parent, const StreetLooks& looks, Vec2 a, Vec2 b);

// The city's kerbs, crossings and signals under "Env/StreetDressing".
void dressStreets(World& world, const Grid& grid, Transform& env);

}  // namespace cc::city
