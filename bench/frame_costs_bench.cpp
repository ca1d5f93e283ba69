// What a frame costs when little changes: the headless gameplay scene with the
// player driving, and a crowd of behaviours that override no per-frame call.
// Engine costs should follow what changed, not how much the scene holds.
#include <benchmark/benchmark.h>

#include "character/CharStats.h"
#include "content/game_scenes.h"
#include "gameplay/GameController.h"
#include "platform/engine.h"
#include "platform/traffic.h"
#include "platform/vehicle.h"

namespace {

using namespace cc;

// Holds the player's car on a wide circle at about 40 km/h, so the frame's
// work stays the same however long the benchmark runs.
class BenchDriver : public Behaviour {
    CC_COMPONENT(BenchDriver)
  public:
    void FixedUpdate() override {
        auto* car = gameObject().getComponent<CarController>();
        if (car) car->holdInput({car->speedKmh() < 40 ? 0.5f : 0.0f, 0.25f, 0, 0, 0});
    }
};

// Objects of type T active in the scene.
template <class T>
int activeCount(const World& world) {
    return int(world.findObjectsOfType<T>().size());
}

// One 60 Hz frame of the gameplay scene, headless, the player driving through
// the city among the traffic, past the bus stops, a dog granted, every parked
// car asleep (no player near its group).
void BM_GameplayFrameDriving(benchmark::State& state) {
    World world;
    registerGameScenes(world);
    world.loadSceneNow("Gameplay");
    for (int i = 0; i < 5; ++i) world.tick(1.0f / 60);
    GameController* gc = GameController::instance;
    // The player takes the first pet (its dog follows) and gets in: the start is
    // on foot beside the car.
    if (CharStats* walker = CharStats::instance) {
        walker->petid = 0;
        walker->ChangePet();
    }
    if (gc) gc->EnterCar();
    CarController* car = gc && gc->inCar ? gc->chosenVehicle() : nullptr;
    if (!car) {
        state.SkipWithError("no player car to drive in the gameplay scene");
        return;
    }
    car->gameObject().addComponent<BenchDriver>();
    for (int i = 0; i < 60 * 5; ++i) world.tick(1.0f / 60);  // up to speed, traffic spread
    for (auto _ : state) world.tick(1.0f / 60);
    state.counters["playerKmh"] = double(car->speedKmh());
    state.counters["trafficCars"] = activeCount<TrafficCar>(world);
    // Awake parked cars are the only car controllers besides the player's.
    state.counters["carsAwake"] = activeCount<CarController>(world);
    state.counters["timeScale"] = double(world.timeScale());
}
BENCHMARK(BM_GameplayFrameDriving)->Unit(benchmark::kMicrosecond);

class Idle : public Behaviour {
    CC_COMPONENT(Idle)
};

// A frame of 5000 behaviours that override no per-frame call.
void BM_Frame5000IdleBehaviours(benchmark::State& state) {
    World world;
    for (int i = 0; i < 5000; ++i) world.createObject("Idle").addComponent<Idle>();
    for (int i = 0; i < 3; ++i) world.tick(1.0f / 60);
    for (auto _ : state) world.tick(1.0f / 60);
}
BENCHMARK(BM_Frame5000IdleBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
