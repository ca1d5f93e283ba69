#include "content/gameplay/gameplay_navmesh.h"

namespace cc {

NavMeshBuildSettings gameplayNavMeshSettings() {
    NavMeshBuildSettings s;
    s.cellSize = 0.5f;
    s.cellHeight = 0.2f;
    s.tileSize = 128;  // 64 m tiles: 25 a side over the 1600 m world
    return s;
}

std::string gameplayNavMeshFile() {
#ifdef CITYCRUISE_BAKED_DIR
    return std::string(CITYCRUISE_BAKED_DIR) + "/gameplay.navmesh";
#else
    return {};
#endif
}

NavMeshSurface& buildGameplayNavMesh(World& w) {
    auto& surface = w.createObject("NavMesh").addComponent<NavMeshSurface>();
    surface.settings = gameplayNavMeshSettings();
    surface.bakedFile = gameplayNavMeshFile();
    return surface;
}

}  // namespace cc
