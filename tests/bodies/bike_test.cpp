// The bike: drives, brakes and backs up, balances through hard turns, and
// takes its controls only while ridden.
#include <algorithm>

#include "content/prefabs/bike_prefab.h"
#include "tests/bodies/bodies_fixture.h"

namespace cc::testing {
namespace {

// The base constructor has already laid the ground when `bike` is spawned on it. The bike's rider
// starts inactive, which decides which kind of input reaches it.
class BikeTest : public BodiesTest {
  protected:
    BikeController& bike = prefabs::spawnBike(world, "Bike", {0, 0, 0});

    // `holdInput` drives the bike with nobody riding, unlike `setInput`, which has no effect until
    // the rider is active. Each call replaces the whole input, so an argument left out returns to
    // 0.
    void hold(float throttle, float steer = 0, float brake = 0) {
        DriveInput in;
        in.throttle = throttle;
        in.steer = steer;
        in.brake = brake;
        bike.holdInput(in);
    }
    // Full throttle for at most 15 s, or 750 steps, stopping as soon as the speed is reached. The
    // throttle is still held on return.
    void reach(float kmh) {
        hold(1);
        for (int i = 0; i < steps(15) && bike.speedKmh() < kmh; ++i) world.tick(kStep);
        ASSERT_GE(bike.speedKmh(), kmh);
    }
};

TEST_F(BikeTest, AcceleratesBrakesToAStopAndBacksUp) {
    run(0.5f);
    EXPECT_EQ(bike.groundedWheels(), 2);
    hold(1);
    run(5);
    EXPECT_GT(bike.speedKmh(), 60);
    EXPECT_GT(bike.forwardSpeed(), 0);

    hold(0, 0, 1);
    run(6);
    EXPECT_LT(bike.speedKmh(), 0.5f);  // held through the stop, it stays stopped

    // Pressed again at a standstill, the brake backs it up, slowly.
    hold(0);
    // Five steps with the brake released. Reversing needs a new press, as the check above has just
    // shown that a brake held through the stop keeps the bike standing.
    run(0.1f);
    hold(0, 0, 1);
    run(3);
    EXPECT_LT(bike.forwardSpeed(), -2);
    EXPECT_LE(bike.speedKmh(), bike.tuning.reverseSpeedKmh + 0.5f);
    EXPECT_EQ(bike.groundedWheels(), 2);
}

struct Turn {
    const char* name;
    // 1 is full lock to the right and -1 to the left. The checks multiply by it, so one set of
    // limits serves both sides.
    float steer;
};

// GoogleTest finds this by argument type and prints the case's name in messages in place of its
// raw bytes.
void PrintTo(const Turn& c, std::ostream* out) {
    *out << c.name;
}

class BikeTurn : public BikeTest, public ::testing::WithParamInterface<Turn> {};

TEST_P(BikeTurn, StaysUprightLeaningIntoAFullLockTurnAtSpeed) {
    const float steer = GetParam().steer;
    reach(60);
    const float startHeading = headingDegrees(bike.transform());
    float maxLean = 0, turned = 0, lastHeading = startHeading;
    int airborne = 0, leaningIn = 0;
    hold(0.5f, steer);
    run(5, [&] {
        maxLean = std::max(maxLean, std::abs(bike.leanAngle()));
        // The product is positive when lean and steer share a sign: a lean of -15 in a left turn
        // gives 15 and counts, while 15 gives -15 and does not.
        if (bike.leanAngle() * steer > 10) ++leaningIn;
        if (bike.groundedWheels() < 2) ++airborne;
        const float h = headingDegrees(bike.transform());
        // Headings jump at ±180 degrees. Going from 179 to -179 gives -358, which `remainder`
        // turns into the true step of 2, so `turned` can add up past a half circle.
        turned += std::remainder(h - lastHeading, 360.0f);
        lastHeading = h;
    });
    EXPECT_LT(maxLean, 30);
    // At least 4 of the 5 seconds, which leaves up to a second for tipping into the turn.
    EXPECT_GT(leaningIn, steps(4));  // leans toward the inside, not away
    EXPECT_GT(turned * steer, 180);  // steering right turns right
    EXPECT_EQ(airborne, 0);

    hold(0.5f, 0);
    // The throttle stays on, so the bike has to right itself while moving and not by coming to
    // rest.
    run(3);
    EXPECT_LT(std::abs(bike.leanAngle()), 3);
    EXPECT_GT(bike.transform().up().y, 0.99f);
    EXPECT_EQ(bike.groundedWheels(), 2);
    EXPECT_GT(bike.speedKmh(), 30);
}

INSTANTIATE_TEST_SUITE_P(Bike, BikeTurn,
                         ::testing::Values(Turn{"Right", 1.0f}, Turn{"Left", -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BikeTest, TakesItsControlsOnlyWhileRidden) {
    ASSERT_TRUE(bike.rider);
    DriveInput full;
    full.throttle = 1;
    // The same full throttle is given throughout; only the rider's state changes between the two
    // halves of the test.
    bike.setInput(full);
    run(3);
    EXPECT_FALSE(bike.isControlled());
    EXPECT_LT(bike.speedKmh(), 1);
    // Parked and still, it is left to sleep.
    EXPECT_TRUE(bike.body()->isSleeping());

    bike.rider->setActive(true);
    run(2);
    EXPECT_TRUE(bike.isControlled());
    EXPECT_GT(bike.speedKmh(), 15);

    // The rider is still active here, so this shows that `canControl` alone is enough to take the
    // controls away.
    bike.canControl = false;
    bike.setInput({});
    run(4);
    EXPECT_LT(bike.speedKmh(), 1);
}

TEST_F(BikeTest, OnScreenButtonsDriveItAndLetGoWhenHidden) {
    GameObject& hud = world.createObject("BikeCanvas");
    // Both buttons are children of the canvas, so hiding `hud` takes them out of the active
    // hierarchy too.
    auto& throttle = world.createObject("Throttle", &hud.transform()).addComponent<Button>();
    auto& right = world.createObject("Right", &hud.transform()).addComponent<Button>();
    auto& controls = hud.addComponent<BikeControls>();
    controls.bike = &bike;
    controls.throttle = &throttle;
    controls.right = &right;
    bike.rider->setActive(true);

    throttle.pointerDown();
    right.pointerDown();
    run(2);
    EXPECT_GT(bike.speedKmh(), 15);
    EXPECT_GT(bike.steerAngle(), 0);

    hud.setActive(false);  // buttons still "held": hiding the HUD lets go
    // Read after hiding but before another step, so it is the speed at the moment of letting go.
    const float before = bike.speedKmh();
    run(1);
    EXPECT_LT(bike.speedKmh(), before);
    EXPECT_NEAR(bike.steerAngle(), 0, 0.1f);
}

}  // namespace
}  // namespace cc::testing
