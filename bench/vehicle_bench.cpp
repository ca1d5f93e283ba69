// What one car costs per physics step: driven cars (raycast vehicle awake) and
// parked ones (asleep on their wheels). items_per_second counts car-steps, so
// its inverse is the cost of one car for one step.
#include <benchmark/benchmark.h>

#include "content/prefabs/car_prefab.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace {

using namespace cc;

constexpr float kStep = 0.02f;

// Holds its car on a circle at about 40 km/h, so the cost stays the same however long it runs.
class Cruise : public Behaviour {
    CC_COMPONENT(Cruise)
  public:
    void FixedUpdate() override {
        auto* car = gameObject().getComponent<CarController>();
        car->holdInput({car->speed() < 40 ? 0.5f : 0.0f, 0.5f, 0, 0, 0});
    }
};

struct Lot {
    World world;
    std::vector<CarController*> cars;

    Lot(int count, bool parked) {
        GameObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({2000, 1, 2000});
        prefabs::CarOptions options;
        options.parked = parked;
        for (int i = 0; i < count; ++i) {
            // 30 m apart: room for the circles they drive.
            const Vec3 at{float(i % 8) * 30 - 105, 0, float(i / 8) * 30 - 60};
            cars.push_back(&prefabs::spawnCar(world, "Car" + std::to_string(i), at,
                                              Quat(1, 0, 0, 0), nullptr, options));
        }
        if (!parked)
            for (CarController* c : cars) c->gameObject().addComponent<Cruise>();
        // Drivers up to speed, parked cars asleep.
        for (int i = 0; i < 200; ++i) world.tick(kStep);
    }
};

void DrivenCarsStep(benchmark::State& state) {
    Lot lot(int(state.range(0)), false);
    for (auto _ : state) lot.world.tick(kStep);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    float kmh = 0;
    for (CarController* c : lot.cars) kmh += c->speed();
    state.counters["mean_kmh"] = kmh / float(lot.cars.size());
}
BENCHMARK(DrivenCarsStep)->Arg(1)->Arg(10)->Arg(30);

void ParkedCarsStep(benchmark::State& state) {
    Lot lot(int(state.range(0)), true);
    int asleep = 0;
    for (CarController* c : lot.cars) asleep += c->rigidbody()->isSleeping();
    for (auto _ : state) lot.world.tick(kStep);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["asleep"] = asleep;
}
BENCHMARK(ParkedCarsStep)->Arg(40);

}  // namespace
