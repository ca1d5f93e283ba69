// The bike's and the helicopter's moving parts: the rider leans with the
// bike and further, the bars steer, the wheels roll; the rotors spin up with
// the engine and run down without it.
#include <cmath>

#include "content/prefabs/bike_prefab.h"
#include "content/prefabs/helicopter_prefab.h"
#include "platform/physics.h"
#include "tests/bodies/bodies_fixture.h"

namespace cc::testing {
namespace {

// Roll of `t` about the bike's forward axis, degrees, right positive.
float rollRight(const Transform& t, const Transform& bike) {
    const Vec3 up = t.up(), fwd = bike.forward();
    const Vec3 flat = glm::normalize(up - fwd * glm::dot(up, fwd));
    const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), fwd));
    return glm::degrees(std::asin(glm::clamp(glm::dot(flat, right), -1.0f, 1.0f)));
}

class BikeRigTest : public BodiesTest {
  protected:
    BikeController& bike = prefabs::spawnBike(world, "Bike", {0, 0, 0});
    BikeRig& rig = *bike.gameObject().getComponent<BikeRig>();
};

TEST_F(BikeRigTest, TheRiderLeansIntoTheTurnBeyondTheBike) {
    bike.rider->setActive(true);  // ridden
    run(0.5f);
    DriveInput in;
    in.throttle = 1;
    bike.holdInput(in);
    for (int i = 0; i < steps(15) && bike.speedKmh() < 45; ++i) world.tick(kStep);
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        in.throttle = 0.4f;
        in.steer = steer;
        bike.holdInput(in);
        run(2.5f);
        const float bikeLean = bike.leanAngle();
        ASSERT_GT(bikeLean * steer, 8) << "the bike leans into the turn";
        const float riderLean = rollRight(*rig.rider, bike.transform());
        EXPECT_GT(riderLean * steer, bikeLean * steer + 2) << "the rider leans further";
        EXPECT_NEAR(riderLean, bikeLean * (1 + rig.riderLean), 4);
        // The bars point where the bike steers.
        const Vec3 bars = glm::inverse(bike.transform().rotation()) * rig.fork->forward();
        EXPECT_NEAR(glm::degrees(std::atan2(bars.x, bars.z)), bike.steerAngle(), 0.5f);
    }
}

TEST_F(BikeRigTest, WheelsRollWithTheSpeedAndStandStillParked) {
    run(1);
    const float parked = rig.wheelAngle();
    run(0.5f);
    EXPECT_NEAR(rig.wheelAngle(), parked, 1e-3f);
    DriveInput in;
    in.throttle = 1;
    bike.holdInput(in);
    run(2);
    const Vec3 before = rig.rearWheel->rotation() * Vec3(1, 0, 0);
    world.tick(kStep);
    const Vec3 after = rig.rearWheel->rotation() * Vec3(1, 0, 0);
    // One step at this speed turns the wheel by speed * dt / radius.
    const float expected = bike.forwardSpeed() * kStep / bike.tuning.wheelRadius;
    EXPECT_NEAR(std::acos(glm::clamp(glm::dot(before, after), -1.0f, 1.0f)), expected, 0.05f);
}

class RotorTest : public BodiesTest {
  protected:
    HelicopterController& heli = prefabs::spawnHelicopter(world, "Helicopter", {0, 0, 0});
    HeliRotors& rotors = *heli.gameObject().getComponent<HeliRotors>();

    // Main rotor's blade direction in the airframe.
    Vec3 blade() const {
        return glm::inverse(heli.transform().rotation()) * (rotors.mainRotor->rotation() * kRight);
    }
    Quat tail() const { return rotors.tailRotor->localRotation(); }
};

TEST_F(RotorTest, SpinUpWithTheEngineAndRunDownWithout) {
    run(1);
    EXPECT_EQ(rotors.speedShare(), 0);
    const Vec3 still = blade();
    run(1);
    EXPECT_LT(glm::length(blade() - still), 1e-5f) << "parked with the engine off";

    heli.engineForce = 0.5f * heli.hoverForce();  // running, not yet lifting off
    run(1);
    EXPECT_GT(rotors.speedShare(), 0.2f);
    EXPECT_LT(rotors.speedShare(), 0.5f) << "spins up, not at once";
    run(rotors.spinUpTime);
    EXPECT_EQ(rotors.speedShare(), 1);
    const Vec3 a = blade();
    const Quat t0 = tail();
    world.tick(kStep);
    EXPECT_LT(glm::dot(a, blade()), 0.99f) << "the main rotor turns";
    EXPECT_LT(std::abs(glm::dot(t0, tail())), 0.999f) << "so does the tail rotor";
    EXPECT_NEAR(blade().y, 0, 1e-4f) << "in the rotor disc";

    heli.engineForce = 0;
    run(1);
    EXPECT_GT(rotors.speedShare(), 0.5f) << "runs down slowly";
    run(rotors.runDownTime);
    EXPECT_EQ(rotors.speedShare(), 0);
    const Vec3 stopped = blade();
    run(0.5f);
    EXPECT_LT(glm::length(blade() - stopped), 1e-5f) << "and stops";
}

}  // namespace
}  // namespace cc::testing
