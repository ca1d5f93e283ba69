// Bakes the gameplay world's navigation mesh into a file, run by the build:
// building it costs seconds, reading it a few milliseconds. The file is
// stamped with a hash of the world's geometry and the build settings, so the
// game never uses a mesh of another world; rerun on an unchanged world it
// leaves the file as it is.
//
//   citycruise_bake_navmesh OUTPUT
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "content/game_scenes.h"
#include "platform/engine.h"
#include "platform/navigation.h"

int main(int argc, char** argv) {
    using namespace cc;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const auto start = std::chrono::steady_clock::now();
    World world;
    registerGameScenes(world);
    world.loadSceneNow("Gameplay");
    NavMeshSurface* surface = NavMeshSurface::find(world);
    if (!surface) {
        std::fprintf(stderr, "bake_navmesh: the gameplay scene has no NavMeshSurface\n");
        return 1;
    }
    const NavMeshGeometry geometry = collectNavMeshGeometry(world, surface->settings.layerMask);
    const std::uint64_t key = navMeshKey(geometry, surface->settings);
    NavMesh mesh;
    std::string why;
    if (mesh.load(out, key, why)) {
        std::printf("bake_navmesh: %s is up to date\n", out.c_str());
        return 0;
    }
    const int threads = std::max(1u, std::thread::hardware_concurrency() / 2);
    if (!mesh.build(geometry, surface->settings, int(threads))) {
        std::fprintf(stderr, "bake_navmesh: nothing walkable in the gameplay world\n");
        return 1;
    }
    if (!mesh.save(out, key, why)) {
        std::fprintf(stderr, "bake_navmesh: %s\n", why.c_str());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("bake_navmesh: %s: %d tiles, %d polygons from %d triangles in %.1f s\n",
                out.c_str(), mesh.tileCount(), mesh.polygonCount(), geometry.triangleCount(),
                seconds);
    return 0;
}
