#pragma once
// A world with flat ground, stepped at the fixed rate, for the bike,
// helicopter and character packages.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/physics.h"

namespace cc::testing {

class BodiesTest : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;  // one physics step per tick

    BodiesTest() {
        // Large on purpose: ground rays must land on the surface of a big box.
        GameObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({2000, 1, 2000});
    }

    int steps(float seconds) const { return int(std::lround(seconds / kStep)); }
    void run(float seconds) {
        for (int i = steps(seconds); i > 0; --i) world.tick(kStep);
    }
    // Runs, calling `each` after every step.
    template <class Fn>
    void run(float seconds, Fn&& each) {
        for (int i = steps(seconds); i > 0; --i) {
            world.tick(kStep);
            each();
        }
    }
    static float headingDegrees(const Transform& t) {
        const Vec3 f = t.forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    World world;
};

}  // namespace cc::testing
