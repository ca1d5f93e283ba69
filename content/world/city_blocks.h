#pragma once
// What stands between the streets: kerbed blocks with their sidewalks,
// buildings round the edge of each block (a tower or a hall in its middle),
// parks, and the trees and street lamps along the kerbs.
#include "content/world/city_grid.h"
#include "platform/engine.h"

namespace cc::city {

struct BlockRoots {
    Transform* blocks = nullptr;     // kerbed slabs, lawns, fountains
    Transform* buildings = nullptr;  // one object per building
    Transform* props = nullptr;      // trees and lamps
};

void buildBlocks(World& world, const Grid& grid, const BlockRoots& roots);

}  // namespace cc::city
