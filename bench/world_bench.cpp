// The open world's cost per physics step: the player's car, traffic on the
// road loop and parked vehicles asleep; and ray casts against that world.
#include <cmath>

#include <benchmark/benchmark.h>

#include "content/prefabs/road_network.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/traffic.h"

namespace {

using namespace cc;

constexpr float kStep = 0.02f;

// Stands in for the player's car until the car prefab is here: a 1200 kg box
// driven round a circle inside the loop, so it stays awake.
class CircleDriver : public Behaviour {
    CC_COMPONENT(CircleDriver)
  public:
    void FixedUpdate() override {
        Rigidbody* rb = gameObject().getComponent<Rigidbody>();
        const float a = float(world().time().fixedTime) * 0.3f;
        const Vec3 want(std::cos(a) * 9.0f, rb->velocity().y, std::sin(a) * 9.0f);
        rb->addForce(want - rb->velocity(), ForceMode::VelocityChange);
    }
};

struct OpenWorld {
    World world;
    RoadLoop loop;

    explicit OpenWorld(int trafficCars) {
        GameObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({600, 1, 600});
        RoadLoopSettings settings;
        settings.trafficCars = trafficCars;
        loop = buildRoadLoop(world, settings);

        GameObject& player = world.createObject("Player");
        player.transform().setPosition({0, 0.8f, -20});
        player.addComponent<BoxCollider>().setSize({1.8f, 1.4f, 4.4f});
        player.addComponent<Rigidbody>().setMass(1200);
        player.addComponent<CircleDriver>();
        GameObject& cam = world.createObject("Camera", &player.transform());
        cam.transform().setLocalPosition({0, 3, -7});
        loop.spawner->mainCamera = Ref<Camera>(cam.addComponent<Camera>());

        // Parked vehicles in rows inside the loop.
        std::vector<Rigidbody*> parked;
        for (int i = 0; i < 40; ++i) {
            GameObject& car = world.createObject("Parked" + std::to_string(i));
            car.transform().setPosition(
                {float(i % 10) * 8.0f - 36.0f, 0.7f, float(i / 10) * 9.0f + 5.0f});
            car.addComponent<BoxCollider>().setSize({1.8f, 1.4f, 4.4f});
            auto& rb = car.addComponent<Rigidbody>();
            rb.setMass(1200);
            parked.push_back(&rb);
        }
        // Settle, then let the parked ones fall asleep as they would.
        for (int i = 0; i < 50 * 3; ++i) world.tick(kStep);
        for (Rigidbody* rb : parked) rb->sleep();
        for (int i = 0; i < 10; ++i) world.tick(kStep);
    }
};

void BM_WorldStep(benchmark::State& state) {
    OpenWorld w(int(state.range(0)));
    for (auto _ : state) w.world.tick(kStep);
    state.counters["traffic"] = double(w.loop.spawner->carCount());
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
