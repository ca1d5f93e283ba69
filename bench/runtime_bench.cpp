/*
 * Times one world tick of 1/60 s over 1000 objects, each with a single behaviour whose Update only
 * adds the frame time to a float.
 */
#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace {

class Spinner : public cc::Behaviour {
    CC_COMPONENT(Spinner)
  public:
    float angle = 0;
    void Update() override { angle += world().time().deltaTime; }
};

// A frame of the bare runtime: 1000 behaviours updating.
void BM_FrameWith1000Behaviours(benchmark::State& state) {
    cc::World world;
    for (int i = 0; i < 1000; ++i) world.createObject("o").addComponent<Spinner>();
    // One untimed tick first keeps first-tick work out of the measurement.
    world.tick(1.0f / 60);
    for (auto _ : state) world.tick(1.0f / 60);
}
BENCHMARK(BM_FrameWith1000Behaviours);

}  // namespace
