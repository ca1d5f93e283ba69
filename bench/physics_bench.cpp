// Physics costs: a full runtime frame, one step, ray casts.
#include <cmath>

#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/physics.h"

namespace {

using namespace cc;

constexpr float kStep = 0.02f;

class Spinner : public Behaviour {
    CC_COMPONENT(Spinner)
  public:
    float angle = 0;
    void Update() override { angle += world().time().deltaTime; }
};

// Drives its car round a circle of 4 m radius at 4 m/s, so bodies stay awake
// and pass in and out of the zones without crashing into each other.
class Driver : public Behaviour {
    CC_COMPONENT(Driver)
  public:
    float phase = 0;
    int entered = 0;
    void FixedUpdate() override { drive(float(world().time().fixedTime)); }
    void drive(float t) {
        Rigidbody* rb = gameObject().getComponent<Rigidbody>();
        const float a = t + phase;
        const Vec3 want(std::cos(a) * 4.0f, rb->velocity().y, std::sin(a) * 4.0f);
        rb->addForce(want - rb->velocity(), ForceMode::VelocityChange);
    }
    void OnTriggerEnter(Collider&) override { ++entered; }
};

// Ground, 40 zones, 200 cars each with a solid hull and a trigger around it
// clear of the ground (where the character would stand to get in), and 800
// more behaviours doing frame work.
struct Town {
    World world;
    std::vector<Driver*> drivers;

    Town() {
        GameObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({400, 1, 400});
        for (int i = 0; i < 40; ++i) {
            GameObject& z = world.createObject("Zone");
            z.transform().setPosition({float(i % 10) * 28 - 136, 1.5f, float(i / 10) * 28 - 66});
            auto& c = z.addComponent<BoxCollider>();
            c.setSize({8, 3, 8});
            c.setIsTrigger(true);
        }
        for (int i = 0; i < 200; ++i) {
            GameObject& car = world.createObject("Car");
            car.transform().setPosition({float(i % 20) * 14 - 140, 0.6f, float(i / 20) * 14 - 70});
            car.addComponent<BoxCollider>().setSize({1.8f, 1.2f, 4});
            auto& doors = car.addComponent<BoxCollider>();
            doors.setCenter({0, 0.3f, 0});
            doors.setSize({3.5f, 1, 4.5f});
            doors.setIsTrigger(true);
            car.addComponent<Rigidbody>().setMass(1200);
            auto& d = car.addComponent<Driver>();
            d.phase = float(i) * 0.37f;
            drivers.push_back(&d);
        }
        for (int i = 0; i < 800; ++i) world.createObject("Prop").addComponent<Spinner>();
        for (int i = 0; i < 30; ++i) world.tick(1.0f / 60);
    }
};

// The foundation figure: one 60 Hz frame of the runtime with 1000 behaviours
// (200 of them driving) and 200 rigid bodies with triggers.
void BM_RuntimeFrame1000Behaviours200Bodies(benchmark::State& state) {
    Town town;
    for (auto _ : state) town.world.tick(1.0f / 60);
}
BENCHMARK(BM_RuntimeFrame1000Behaviours200Bodies)->Unit(benchmark::kMicrosecond);

// One physics step of the same town: sync, simulate, write back, trigger calls.
void BM_PhysicsStep200Bodies(benchmark::State& state) {
    Town town;
    float t = 0;
    for (auto _ : state) {
        for (Driver* d : town.drivers) d->drive(t);
        town.world.physics().step(kStep);
        t += kStep;
    }
}
BENCHMARK(BM_PhysicsStep200Bodies)->Unit(benchmark::kMicrosecond);

// The same step when every car is parked and asleep.
void BM_PhysicsStep200SleepingBodies(benchmark::State& state) {
    Town town;
    for (Driver* d : town.drivers) d->setEnabled(false);
    for (int i = 0; i < 300; ++i) town.world.physics().step(kStep);
    for (auto _ : state) town.world.physics().step(kStep);
}
BENCHMARK(BM_PhysicsStep200SleepingBodies)->Unit(benchmark::kMicrosecond);

// What watching static colliders' transforms costs: a step with a city of
// buildings, three levels deep, and nothing moving.
void BM_PhysicsStep5000StaticColliders(benchmark::State& state) {
    World world;
    for (int block = 0; block < 50; ++block) {
        GameObject& b = world.createObject("Block");
        b.transform().setPosition({float(block % 10) * 60, 0, float(block / 10) * 60});
        for (int street = 0; street < 10; ++street) {
            GameObject& s = world.createObject("Street", &b.transform());
            s.transform().setLocalPosition({0, 0, float(street) * 5});
            for (int house = 0; house < 10; ++house) {
                GameObject& h = world.createObject("House", &s.transform());
                h.transform().setLocalPosition({float(house) * 5, 2, 0});
                h.addComponent<BoxCollider>().setSize({4, 4, 4});
            }
        }
    }
    world.physics().step(kStep);
    for (auto _ : state) world.physics().step(kStep);
}
BENCHMARK(BM_PhysicsStep5000StaticColliders)->Unit(benchmark::kMicrosecond);

// 1000 ray casts into the town, half down onto the ground and cars, half
// level across it.
void BM_1000Raycasts(benchmark::State& state) {
    Town town;
    Physics& physics = town.world.physics();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const float x = float(i % 40) * 5 - 100, z = float(i / 40) * 5 - 60;
            const bool down = i % 2 == 0;
            auto hit = down ? physics.raycast({x, 10, z}, {0, -1, 0}, 20)
                            : physics.raycast({x, 0.5f, z}, {1, 0, 0.3f}, 50);
            hits += hit ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_1000Raycasts)->Unit(benchmark::kMicrosecond);

}  // namespace
