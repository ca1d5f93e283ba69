#pragma once
// The small props' models: the pickups, the wooden ramp and the bus shelter.
// Built in metres (the ramp in its unit box, to be stretched like the
// ramp primitive); the scene gives each the size of its bounds.
#include "render/gl/mesh_data.h"

namespace cc::render {

MeshData fuelCan();      // 0.50 x 0.72 x 0.22, upright, spout up at the front corner
MeshData pickupCoin();   // 1.00 x 1.00 x 0.14, the disc facing +Z
MeshData nitroBottle();  // 0.36 x 1.00 x 0.36, valve up
// The ramp primitive's wedge (slope rising toward +Z) in planks, with hazard
// stripes along its sides.
MeshData woodRamp();
// Ground at y 0, the road side at -X: 1.80 x 2.90 x 4.50, centred 0.25 toward +Z.
MeshData busShelter();

}  // namespace cc::render
