#pragma once
// A wide flat world to drive the package's car in.
#include <string>

#include <gtest/gtest.h>

#include "content/prefabs/car_prefab.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace cc::testing {

inline constexpr float kStep = 0.02f;  // one physics step per tick

class CarTest : public ::testing::Test {
  protected:
    CarTest() {
        // Wide on purpose: ray tests against big boxes are where precision goes.
        staticBox("Ground", {0, -0.5f, 0}, {2000, 1, 2000});
    }

    CarController& spawn(const std::string& name = "Car", Vec3 position = {0, 0, 0},
                         const prefabs::CarOptions& options = {}) {
        return prefabs::spawnCar(world, name, position, Quat(1, 0, 0, 0), nullptr, options);
    }
    void run(float seconds) {
        for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) world.tick(kStep);
    }
    // Ticks until `done` holds or the time is up; returns the seconds it took, or -1.
    template <class Fn>
    float runUntil(float seconds, Fn&& done) {
        for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) {
            world.tick(kStep);
            if (done()) return float(i + 1) * kStep;
        }
        return -1;
    }
    GameObject& staticBox(const std::string& name, Vec3 position, Vec3 size,
                          Quat rotation = Quat(1, 0, 0, 0)) {
        GameObject& o = world.createObject(name);
        o.transform().setPositionAndRotation(position, rotation);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    // A slab rising toward +Z by `degrees`, its low end on the ground at z = `start`.
    GameObject& ramp(float start, float length = 12, float degrees = 15) {
        const float a = glm::radians(degrees), thick = 0.4f;
        const Vec3 centre{0, length * 0.5f * std::sin(a) - thick * 0.5f * std::cos(a),
                          start + length * 0.5f * std::cos(a)};
        return staticBox("Ramp", centre, {6, thick, length}, eulerDegrees({-degrees, 0, 0}));
    }
    VehicleSceneManager& manager() { return VehicleSceneManager::of(world); }

    World world;
};

}  // namespace cc::testing
