#include "content/gameplay/gameplay_navmesh.h"

#include <filesystem>

#include "runtime/content_dir.h"

namespace cc {

NavMeshBuildSettings gameplayNavMeshSettings() {
    NavMeshBuildSettings s;
    s.cellSize = 0.5f;
    s.cellHeight = 0.2f;
    s.tileSize = 128;  // 64 m tiles: 25 a side over the 1600 m world
    return s;
}

std::string gameplayNavMeshFile() {
    constexpr const char* kFile = "gameplay.navmesh";
    // Installed: beside the catalogues. From the build tree: where the build baked it.
    std::error_code ignored;
    const std::filesystem::path beside = contentDir() / kFile;
    if (std::filesystem::exists(beside, ignored)) return beside.string();
#ifdef CITYCRUISE_BAKED_DIR
    return (std::filesystem::path(CITYCRUISE_BAKED_DIR) / kFile).string();
#else
    return beside.string();
#endif
}

NavMeshSurface& buildGameplayNavMesh(World& w) {
    auto& surface = w.createObject("NavMesh").addComponent<NavMeshSurface>();
    surface.settings = gameplayNavMeshSettings();
    surface.bakedFile = gameplayNavMeshFile();
    return surface;
}

}  // namespace cc
