// The phone's 48 callable vehicles cost nothing until called: the gameplay
// scene builds none of their templates (each is made on its first call), so
// neither the scene build (BM_GameplaySceneBuild) nor a frame pays for them.
// For comparison, what building all 48 up front would add, and a frame with
// all of them built.
#include <benchmark/benchmark.h>

#include <memory>

#include "character/PhoneManager.h"
#include "content/game_scenes.h"
#include "platform/engine.h"

namespace {

using namespace cc;

std::unique_ptr<World> gameplayWorld() {
    auto world = std::make_unique<World>();
    registerGameScenes(*world);
    world->loadSceneNow("Gameplay");
    world->tick(1.0f / 60);  // first frames: PhoneManager::instance is set
    return world;
}

int templatesBuilt() {
    int n = 0;
    if (PhoneManager* phone = PhoneManager::instance)
        for (const auto& p : phone->products) n += p ? 1 : 0;
    return n;
}

// What building all 48 templates with the scene would add to its build.
void BM_PhoneAllTemplates(benchmark::State& state) {
    int atLoad = -1;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = gameplayWorld();
        PhoneManager* phone = PhoneManager::instance;
        atLoad = templatesBuilt();
        if (!phone) {
            state.SkipWithError("no phone in the gameplay scene");
            break;
        }
        state.ResumeTiming();
        for (int i = 0; i < PhoneManager::kCount; ++i) benchmark::DoNotOptimize(phone->product(i));
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["templatesAtLoad"] = atLoad;
}
BENCHMARK(BM_PhoneAllTemplates)->Unit(benchmark::kMillisecond)->Iterations(20);

// One 60 Hz headless frame with the player on foot: Arg 0 as shipped (no
// templates), Arg 1 with all 48 templates built. The two should match:
// templates are never active, so they have no bodies and no per-frame calls.
void BM_GameplayFrameWithPhoneTemplates(benchmark::State& state) {
    auto world = gameplayWorld();
    if (state.range(0) && PhoneManager::instance)
        for (int i = 0; i < PhoneManager::kCount; ++i) PhoneManager::instance->product(i);
    for (int i = 0; i < 60 * 3; ++i) world->tick(1.0f / 60);  // traffic spread, bodies asleep
    for (auto _ : state) world->tick(1.0f / 60);
    state.counters["phoneTemplates"] = templatesBuilt();
}
BENCHMARK(BM_GameplayFrameWithPhoneTemplates)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
