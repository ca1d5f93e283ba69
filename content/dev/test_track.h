#pragma once
namespace cc {
class World;
// "TestTrack": a developer scene for trying the vehicle, rider, flight and
// walker packages from the console: flat ground, a ramp, a wall, water, a road
// loop with traffic, one car, one bike, the helicopter and the character.
//
// Layout (metres, ground top at y = 0): the Car waits at rest at (0, 0, -60)
// facing +Z, the Wall stands 20 m behind it; the Ramp rises along +Z at
// x = -60 from z = -7 to 7; Water lies at x 40..80, z 20..60; the road loop
// is centred on (0, 0, 250). Bike, Helicopter and Character stand beside the car.
void registerTestTrack(World& world);
}  // namespace cc
