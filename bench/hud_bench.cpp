// What the window's HUD decides each frame, without drawing: the world
// labels' fade and overlap over a busy HUD, and in the gameplay scene with a
// level running, the goal search and the driving-button test of every UI node.
//   build/citycruise_bench --benchmark_filter=Hud
#include <benchmark/benchmark.h>

#ifdef CITYCRUISE_HAS_WINDOW

#include <vector>

#include "content/game_scenes.h"
#include "gameplay/GameController.h"
#include "platform/ui.h"
#include "render/ui/hud_rules.h"
#include "render/ui/ui_layout.h"

namespace {

using namespace cc;
using namespace cc::render;

void HudLabelVisibility(benchmark::State& state) {
    // A street of zone labels, many overlapping, under the gameplay HUD's forty-odd rects.
    std::vector<LabelBox> labels;
    for (int i = 0; i < int(state.range(0)); ++i)
        labels.push_back(
            {{float(i * 37 % 1200), float(150 + i * 13 % 300), 180, 36}, float(20 + i * 7 % 150)});
    std::vector<Rect> hud;
    for (int i = 0; i < 40; ++i)
        hud.push_back({float(i * 97 % 1200), float(i * 53 % 700), 130, 60});
    std::vector<std::size_t> order;
    std::vector<float> alphas;
    for (auto _ : state) {
        labelVisibility(labels, hud, order, alphas);
        benchmark::DoNotOptimize(alphas.data());
    }
}
BENCHMARK(HudLabelVisibility)->Arg(10)->Arg(40);

struct GameplayWithLevel {
    World world;
    GameController* gc = nullptr;
    GameplayWithLevel() {
        std::string error;
        if (!registerGameScenes(world, &error)) return;
        world.loadSceneNow("Gameplay");
        for (int i = 0; i < 3; ++i) world.tick(1.0f / 60);
        gc = GameController::instance;
        if (gc) gc->ActiveLevel(1);
        world.tick(1.0f / 60);
    }
};

void HudGoalAndRide(benchmark::State& state) {
    GameplayWithLevel g;
    if (!g.gc) {
        state.SkipWithError("no gameplay scene");
        return;
    }
    for (auto _ : state) {
        const Ride ride = currentRide(g.world, *g.gc);
        auto goal = findGoal(*g.gc, ride.body ? ride.body->position() : Vec3(0.0f));
        benchmark::DoNotOptimize(goal);
    }
}
BENCHMARK(HudGoalAndRide);

void HudDrivingButtonsOverTheUi(benchmark::State& state) {
    GameplayWithLevel g;
    if (!g.gc) {
        state.SkipWithError("no gameplay scene");
        return;
    }
    const std::vector<UiNode> nodes = uiDrawOrder(g.world, {1280, 720});
    DrivingButtons driving;
    for (auto _ : state) {
        driving.refresh(g.gc);
        int n = 0;
        for (const UiNode& node : nodes) n += driving.contains(*node.object);
        benchmark::DoNotOptimize(n);
    }
    state.counters["nodes"] = double(nodes.size());
}
BENCHMARK(HudDrivingButtonsOverTheUi);

}  // namespace

#endif
