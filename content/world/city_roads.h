#pragma once
// The city's streets and their traffic.
//
// Every street is two-way, one lane each way, drive on the right. The lanes
// are closed loops that never cross: one clockwise round each block, hugging
// its kerb, and one counter-clockwise round the whole city on the outer half
// of the edge streets. Traffic therefore turns right at every corner and
// never meets cross traffic at the junctions, which the lane-following cars
// cannot give way to.
#include <vector>

#include "content/world/city_grid.h"
#include "platform/engine.h"
#include "platform/traffic.h"

namespace cc::city {

// Road pieces between the junctions ("Street_..."), the junctions
// ("Junction_i_j"), all drawn at y = 0 and without colliders: the ground
// carries the cars.
void buildStreets(World& world, const Grid& grid, Transform& parent);

// The loop lanes round `lo`..`hi` (lane centrelines) with rounded corners,
// counter-clockwise seen from above when `ccw`.
std::vector<Vec3> loopPoints(Vec2 lo, Vec2 hi, float radius, bool ccw);

struct Traffic {
    std::vector<TrafficLane*> lanes;
    GameObject* holder = nullptr;
    GameObject* manager = nullptr;
    TrafficSpawner* spawner = nullptr;
};

// The lanes under `lanesParent`, then the roots "TrafficHolder" and
// "TrafficManager" (its car models wait, inactive, in "Models").
Traffic buildTraffic(World& world, const Grid& grid, Transform& lanesParent);

}  // namespace cc::city
