#pragma once
// The walking figure's and the dog's parts, one mesh per kind of part so the
// limbs of every figure draw together. Each is built in metres with its
// pivot (hip, shoulder, neck, tail root) at the origin; the scene places the
// part's box around it.
#include "render/gl/mesh_data.h"

namespace cc::render {

MeshData figureTorso();  // hips at the origin, up to the neck: 0.44 x 0.66 x 0.24
MeshData figureHead();   // neck at the origin: 0.28 x 0.33 x 0.32, centred 0.005 back
MeshData figureArm();    // shoulder at the origin, hanging: 0.15 x 0.70 x 0.15
MeshData figureLeg();    // hip at the origin, hanging: 0.18 x 0.88 x 0.30, shoe 0.05 ahead

MeshData dogBody();  // ground at the origin: 0.30 x 0.50 x 0.98, from y 0.26 and z -0.33
MeshData dogLeg();   // hip at the origin, hanging: 0.09 x 0.32 x 0.11, paw 0.01 ahead
MeshData dogTail();  // root at the origin, along +Z: 0.06 x 0.06 x 0.30

}  // namespace cc::render
