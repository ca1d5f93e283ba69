// The open world's cost per physics step: the player's car, traffic on the
// road loop and parked cars asleep; and ray casts against that world.
#include <cmath>

#include <benchmark/benchmark.h>

#include "content/prefabs/car_prefab.h"
#include "content/prefabs/road_network.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/traffic.h"
#include "platform/vehicle.h"

namespace {

using namespace cc;

constexpr float kStep = 0.02f;

// Holds the player's car on a steady circle at about 30 km/h.
class CircleDriver : public Behaviour {
    CC_COMPONENT(CircleDriver)
  public:
    void FixedUpdate() override {
        auto* car = gameObject().getComponent<CarController>();
        car->holdInput({car->speedKmh() < 30 ? 0.4f : 0.0f, 0.4f, 0, 0, 0});
    }
};

struct OpenWorld {
    World world;
    RoadLoop loop;
    CarController* player = nullptr;
    int sleeping = 0;  // parked cars asleep when measuring starts

    explicit OpenWorld(int trafficCars) {
        GameObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({600, 1, 600});
        RoadLoopSettings settings;
        settings.trafficCars = trafficCars;
        loop = buildRoadLoop(world, settings);

        // The player's car drives round in circles inside the loop.
        player = &prefabs::spawnCar(world, "Player", {0, 0, -20});
        player->gameObject().addComponent<CircleDriver>();
        GameObject& cam = world.createObject("Camera", &player->transform());
        cam.transform().setLocalPosition({0, 3, -7});
        loop.spawner->mainCamera = Ref<Camera>(cam.addComponent<Camera>());

        // Parked cars in rows beside the loop.
        prefabs::CarOptions parked;
        parked.parked = true;
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 40; ++i) {
            CarController& car =
                prefabs::spawnCar(world, "Parked" + std::to_string(i),
                                  {float(i % 4) * 8.0f + 120.0f, 0.0f, float(i / 4) * 7.0f - 35.0f},
                                  Quat(1, 0, 0, 0), nullptr, parked);
            bodies.push_back(car.gameObject().getComponent<Rigidbody>());
        }
        // Settle on the suspension; parked cars should then fall asleep.
        for (int i = 0; i < 50 * 5; ++i) world.tick(kStep);
        for (Rigidbody* rb : bodies) sleeping += rb->isSleeping();
    }
};

void BM_WorldStep(benchmark::State& state) {
    OpenWorld w(int(state.range(0)));
    for (auto _ : state) w.world.tick(kStep);
    state.counters["traffic"] = double(w.loop.spawner->carCount());
    state.counters["parkedAsleep"] = double(w.sleeping);
    state.counters["playerKmh"] = double(w.player->speedKmh());
}
// One frame with exactly one physics step: 0 traffic cars for the baseline, then 30.
BENCHMARK(BM_WorldStep)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_RayCasts1000(benchmark::State& state) {
    OpenWorld w(30);
    Physics& physics = w.world.physics();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const float a = float(i) * 0.618f * 6.2832f;
            const Vec3 origin(std::cos(a) * float(i % 90), 1.0f, std::sin(a) * float(i % 60));
            const Vec3 dir = glm::normalize(Vec3(std::sin(a * 3.1f), -0.05f, std::cos(a * 3.1f)));
            hits += physics.raycast(origin, dir, 100.0f).has_value();
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RayCasts1000)->Unit(benchmark::kMicrosecond);

}  // namespace
