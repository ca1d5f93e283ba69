#pragma once
// The open world of the gameplay scene: ground, the city's roads with their
// traffic, buildings, trees and street props, and the edge of the map. The
// levels, start zones and vehicles are laid over it by the gameplay scene,
// in the open ground the city leaves free (see CityLayout).
#include <vector>

#include "platform/engine.h"

namespace cc {

class TrafficSpawner;

// Render layer of the small street props (trees, lamps): cameras can stop
// drawing them beyond a distance. Every ray cast tests all layers, so it
// changes nothing for physics.
inline constexpr int kStreetPropsLayer = 9;

struct CityLayout {
    // Half the side of the square world; the ground covers [-extent, extent] in X and Z.
    float extent = 800.0f;
    // The city fills this rectangle (min and max corners in X/Z); everything
    // outside it but inside the world is open, flat ground at y = 0.
    Vec2 cityMin{-300.0f, 60.0f};
    Vec2 cityMax{300.0f, 620.0f};
    GameObject* trafficHolder = nullptr;       // "TrafficHolder"
    GameObject* trafficManager = nullptr;      // "TrafficManager"
    TrafficSpawner* trafficSpawner = nullptr;  // on trafficManager
    // Street centrelines (west to east, south to north) and the width of every
    // street, kerb to kerb; the streets cross at each pair of lines.
    std::vector<float> streetX, streetZ;
    float roadWidth = 0.0f;
};

// Builds the world into the scene being built: roots "Env" (ground,
// city, props) plus "TrafficHolder" and "TrafficManager".
CityLayout buildCity(World& world);

}  // namespace cc
