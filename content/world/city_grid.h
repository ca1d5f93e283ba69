#pragma once
// The street grid the city is laid out on, shared by the road, traffic and
// block builders, and a repeatable dice for the city's look.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "content/world/city.h"

namespace cc::city {

// Kerb height of the blocks: a step a car feels but climbs.
inline constexpr float kKerb = 0.12f;

struct Grid {
    std::vector<float> xs;  // street centrelines, west to east
    std::vector<float> zs;  // street centrelines, south to north
    float laneWidth = 4.0f;
    float shoulder = 1.0f;  // tarmac between the outer lane and the kerb

    float halfRoad() const { return laneWidth + shoulder; }
    float roadWidth() const { return 2.0f * halfRoad(); }
    int blocksX() const { return int(xs.size()) - 1; }
    int blocksZ() const { return int(zs.size()) - 1; }
    // The block between streets i, i + 1 (X) and j, j + 1 (Z), kerb to kerb.
    Vec2 blockMin(int i, int j) const {
        return {xs[size_t(i)] + halfRoad(), zs[size_t(j)] + halfRoad()};
    }
    Vec2 blockMax(int i, int j) const {
        return {xs[size_t(i) + 1] - halfRoad(), zs[size_t(j) + 1] - halfRoad()};
    }
};

// Streets evenly spaced over the city rectangle, the outer ones with their
// outer kerb on its edge.
Grid makeGrid(const CityLayout& layout, int blocksX, int blocksZ);

// Repeatable draws for the look of the city. The world's random source stays
// untouched, so building the city does not shift the traffic's draws.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    // Uniform in [0, 1).
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_ >> 8) / float(1u << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
    int pick(int count) { return std::min(count - 1, int(next() * float(count))); }

  private:
    std::uint32_t state_;
};

}  // namespace cc::city
