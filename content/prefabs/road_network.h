#pragma once
// A road loop with traffic: a rounded rectangle of two-lane road, one lane in
// each direction (drive on the right), the lanes as traffic lanes, and a
// traffic spawner that keeps cars on them around the main camera.
//
// Objects (roots of the scene being built):
//   RoadLoop                 road pieces (Road_NN) and Lanes/Outer, Lanes/Inner
//   TrafficHolder            parent of the traffic cars
//   TrafficManager           the TrafficSpawner; its car models wait, inactive, in Models
#include <span>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/traffic.h"

namespace cc {

struct RoadLoopSettings {
    Vec3 centre{0.0f};           // middle of the loop, at road surface height
    float length = 200.0f;       // m along X, centreline to centreline
    float width = 120.0f;        // m along Z
    float cornerRadius = 30.0f;  // m, of the centreline
    float laneWidth = 3.5f;      // m
    float shoulder = 0.5f;       // m of tarmac beyond each lane
    float speedLimit = 13.9f;    // m/s (50 km/h)
    float bendSpacing = 2.0f;    // m between lane points in the bends
    int trafficCars = 20;        // the spawner's density
    bool colliders = true;       // a thin static slab under each piece, top at the surface
    std::string texture = "road";
};

struct RoadLoop {
    GameObject* root = nullptr;
    TrafficLane* outer = nullptr;  // counter-clockwise seen from above
    TrafficLane* inner = nullptr;  // clockwise
    GameObject* trafficHolder = nullptr;
    TrafficSpawner* spawner = nullptr;
};

RoadLoop buildRoadLoop(World& world, const RoadLoopSettings& settings = {});

// One kind of traffic car: its paint and the speed its driver likes.
struct TrafficLook {
    Color paint;
    float cruise;  // m/s; a mix of drivers keeps the traffic from moving in lockstep
};

struct TrafficRoots {
    GameObject* holder = nullptr;   // "TrafficHolder": parent of the traffic cars
    GameObject* manager = nullptr;  // "TrafficManager"
    TrafficSpawner* spawner = nullptr;
};

// The roots "TrafficHolder" and "TrafficManager": a spawner keeping `density`
// cars on `lanes`, its models (one per look) waiting, inactive, in "Models".
TrafficRoots buildTraffic(World& world, const std::vector<TrafficLane*>& lanes, int density,
                          std::span<const TrafficLook> looks);

// The loop's centreline, counter-clockwise seen from above; lanes lie
// laneWidth / 2 to either side.
LanePath roadLoopCentreline(const RoadLoopSettings& settings);

}  // namespace cc
