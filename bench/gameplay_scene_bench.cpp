// Building the gameplay scene: the whole world with its first frame, in which
// the navigation mesh is read from its baked file (the build writes it).
#include <benchmark/benchmark.h>

#include <memory>

#include "content/game_scenes.h"
#include "platform/engine.h"
#include "platform/navigation.h"

namespace {

using namespace cc;

void BM_GameplaySceneBuild(benchmark::State& state) {
    bool loaded = false;
    for (auto _ : state) {
        auto world = std::make_unique<World>();
        registerGameScenes(*world);
        world->loadSceneNow("Gameplay");
        world->tick(1.0f / 60);
        NavMeshSurface* nav = NavMeshSurface::find(*world);
        loaded = nav && nav->navMesh().built() && !nav->building();
        state.PauseTiming();  // tearing the world down is not the build
        world.reset();
        state.ResumeTiming();
    }
    state.counters["navMeshLoaded"] = loaded ? 1 : 0;
}
BENCHMARK(BM_GameplaySceneBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
