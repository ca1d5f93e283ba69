#pragma once
// Models of the city and the country round it: building shells, shop fronts,
// trees and bushes of a few kinds, traffic signals, road markings, hills and
// fences. Like every model they are stretched to the renderer's size, so each
// is drawn in one instanced call however many stand in the world.
#include "render/gl/mesh_data.h"

namespace cc::render {

// A building's walls with a flat roof behind a low parapet. The walls run
// their texture's u up and v along each face, so a material repeating a
// window tile by (height, width) / tile shows whole floors and bays; the roof
// samples the tile's corner, which facade textures keep plain wall.
MeshData towerModel();
// A ring of shop windows under a sign band (the material's colour), to wrap
// the ground floor of a building a little proud of its walls.
MeshData shopfrontModel();
// Trees with a trunk in the middle of their footprint: a stack of cones, a
// slim white-barked crown. The crowns take the material colour, darkened or
// lightened by the kind.
MeshData coniferModel();
MeshData birchModel();
// A low clump of leaves.
MeshData bushModel();
// A traffic signal: a pole and a head facing +Z with its red, amber and
// green lamps.
MeshData signalsModel();
// Road paint for one approach to a junction, flat at y = 0: zebra stripes
// across the whole width over the -Z three quarters, and a stop line over
// the -X half at the +Z end (the lane driving toward -Z, on the right).
MeshData crossingModel();
// A grassy dome on the XZ plane, uneven round its foot.
MeshData hillModel();
// A post-and-rail fence section along X.
MeshData fenceModel();

}  // namespace cc::render
