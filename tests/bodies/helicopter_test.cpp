// The helicopter: lift from the engine force, the collective's climb rate,
// cyclic and pedals, and settling on its skids with the engine off.
#include "content/prefabs/helicopter_prefab.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "tests/bodies/bodies_fixture.h"

namespace cc::testing {
namespace {

class HeliTest : public BodiesTest {
  protected:
    HelicopterController& heli = prefabs::spawnHelicopter(world, "Helicopter", {0, 0, 0});
    Rigidbody& body = *heli.rigidBody;

    void hold(float throttle, float steer = 0, float brake = 0) {
        DriveInput in;
        in.throttle = throttle;
        in.steer = steer;
        in.brake = brake;
        heli.holdInput(in);
    }
    // Hovering at about `height`, held level by a neutral collective.
    void hoverAt(float height) {
        body.setPosition({0, height, 0});
        heli.engineForce = heli.hoverForce();
        hold(0);
        run(1);
    }
};

struct Lift {
    const char* name;
    float ofWeight;          // engine force as a share of the weight
    float minRise, maxRise;  // metres over 3 s
};

void PrintTo(const Lift& c, std::ostream* out) {
    *out << c.name;
}

class HeliLift : public HeliTest, public ::testing::WithParamInterface<Lift> {};

TEST_P(HeliLift, EngineForceAgainstItsWeight) {
    // Nobody at the controls: the engine force stays as set.
    heli.canControl = false;
    body.setPosition({0, 40, 0});
    heli.engineForce = GetParam().ofWeight * heli.hoverForce();
    run(3);
    const float rise = heli.transform().position().y - 40;
    EXPECT_GE(rise, GetParam().minRise);
    EXPECT_LE(rise, GetParam().maxRise);
    EXPECT_GT(heli.transform().up().y, 0.999f);  // the rotor keeps it level
}

INSTANTIATE_TEST_SUITE_P(Helicopter, HeliLift,
                         ::testing::Values(Lift{"Climbs", 1.25f, 5, 40},
                                           Lift{"HoversAtBalance", 1.0f, -0.05f, 0.05f},
                                           Lift{"Sinks", 0.8f, -40, -3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeliTest, CollectiveClimbsFromTheGroundThenHoldsItsHeight) {
    heli.engineForce = 0;
    run(0.5f);
    EXPECT_EQ(heli.groundedWheels(), 2);
    hold(1);
    run(6);
    EXPECT_GT(heli.transform().position().y, 20);
    EXPECT_NEAR(heli.verticalSpeed(), heli.tuning.maxClimbRate, 0.5f);
    EXPECT_GT(heli.engineForce, heli.hoverForce());
    EXPECT_EQ(heli.groundedWheels(), 0);

    hold(0);
    run(5);
    const float height = heli.transform().position().y;
    EXPECT_NEAR(heli.verticalSpeed(), 0, 0.2f);
    EXPECT_NEAR(heli.engineForce, heli.hoverForce(), 0.03f * heli.hoverForce());
    run(2);
    EXPECT_NEAR(heli.transform().position().y, height, 0.3f);

    hold(0, 0, 1);  // collective down
    run(2);
    EXPECT_LT(heli.verticalSpeed(), -0.5f * heli.tuning.maxDescentRate);
}

TEST_F(HeliTest, CyclicTiltsItIntoForwardFlightAndPedalsYawIt) {
    hoverAt(30);
    world.input().setAxis("Vertical", 1);
    run(4);
    const float pitch = glm::degrees(std::asin(-heli.transform().forward().y));
    EXPECT_NEAR(pitch, heli.tuning.maxTilt, 3);  // nose down
    EXPECT_GT(body.velocity().z, 10);
    EXPECT_NEAR(heli.verticalSpeed(), 0, 0.5f);

    world.input().setAxis("Vertical", 0);
    const float before = headingDegrees(heli.transform());
    hold(0, 1);
    run(1);
    const float turned = std::remainder(headingDegrees(heli.transform()) - before, 360.0f);
    EXPECT_GT(turned, 0.6f * heli.tuning.maxYawRate);  // right pedal turns right
    EXPECT_LT(turned, 1.1f * heli.tuning.maxYawRate);
}

TEST_F(HeliTest, WithTheEngineOffItSettlesOnItsSkidsAndSleeps) {
    hoverAt(6);
    heli.releaseInput();
    heli.canControl = false;  // as when the pilot gets out
    heli.engineForce = 0;
    run(3);
    EXPECT_EQ(heli.groundedWheels(), 2);
    EXPECT_LT(heli.speedKmh(), 1);
    EXPECT_GT(heli.transform().up().y, 0.99f);
    run(3);
    EXPECT_TRUE(body.isSleeping());
}

TEST_F(HeliTest, ParkedKinematicItIgnoresItsControls) {
    body.setIsKinematic(true);
    hold(1, 1);
    run(2);
    EXPECT_NEAR(heli.transform().position().y, 0, 1e-4f);
    EXPECT_EQ(heli.engineForce, 0);
}

}  // namespace
}  // namespace cc::testing
