// The car on real physics: pedals, brakes, steering, jumps, crashes, fuel and nitro.
#include <cmath>
#include <vector>

#include "tests/vehicle/car_fixture.h"

namespace cc::testing {
namespace {

// Each test spawns cars through the fixture, holds an input, steps the physics and then checks the
// motion or the car's reported state. An input stays in force until it is replaced or released, so
// a test sets it once and runs on. Most checks are bounds rather than exact values, because the
// motion comes from simulated tyres and contacts. Several tests also register hooks with the
// manager or a component and record what these are told.
constexpr DriveInput kFull{1, 0, 0, 0, 0};
// The five values are used here as throttle, steering, brake, handbrake and nitro, in that order.
constexpr DriveInput kBrake{0, 0, 1, 0, 0};

// Degrees between the car's heading and its direction of travel, on the ground plane.
float slipAngle(const CarController& car) {
    Vec3 v = car.rigidbody()->velocity(), f = car.transform().forward();
    // Leaves out climbing and falling, so a car on a slope or in the air does not seem to slip
    // sideways.
    v.y = f.y = 0;
    // Near standstill the direction of travel means little, and normalising a zero vector would
    // give NaN.
    if (glm::length(v) < 1) return 0;
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN,
    // hence the clamp. The angle has no sign: heading (0, 0, 1) and velocity (1, 0, 1) give about
    // 0.707, or 45 degrees, on either side.
    return glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(v), glm::normalize(f)), -1.0f, 1.0f)));
}

TEST_F(CarTest, FullThrottleForSixSecondsPassesEightyAndBrakingStopsIt) {
    CarController& car = spawn();
    run(1);
    EXPECT_EQ(car.groundedWheels(), 4);
    EXPECT_NEAR(car.transform().position().y, 0.0f, 0.05f) << "stands on its wheels";
    EXPECT_LT(car.speed(), 0.1f) << "a car at rest reads no speed";

    car.holdInput(kFull);
    run(6);
    EXPECT_GT(car.speed(), 80.0f);
    EXPECT_GT(car.gear(), 1) << "the gearbox shifted up";
    EXPECT_NEAR(car.transform().position().x, 0.0f, 0.2f) << "runs straight";
    EXPECT_GT(car.transform().position().z, 50.0f) << "forward is +Z";

    car.holdInput(kBrake);
    EXPECT_GT(runUntil(6, [&] { return car.speed() < 1; }), 0);
    // The same pedal backs the car up when pressed at a standstill. These extra seconds check that
    // a press begun while moving does not turn into reverse.
    run(2);
    EXPECT_LT(car.speed(), 1.0f) << "a brake held through the stop keeps it stopped";
}

TEST_F(CarTest, BrakePressedAtAStandstillBacksUp) {
    CarController& car = spawn();
    run(0.5f);
    car.holdInput(kBrake);
    run(2);
    EXPECT_EQ(car.gear(), -1);
    EXPECT_LT(car.forwardSpeed(), -2.0f);
    EXPECT_LT(car.transform().position().z, -1.0f);
    // Throttle while backing up stops the car first, then drives it forward.
    car.holdInput(kFull);
    EXPECT_GT(runUntil(4, [&] { return car.forwardSpeed() > 1; }), 0);
    EXPECT_EQ(car.gear(), 1);
}

TEST_F(CarTest, SteeringRightTurnsRightWithLessLockAtSpeed) {
    CarController& car = spawn();
    run(0.5f);
    // Full lock with light throttle keeps the speed low, so the angle read a second later can
    // serve as the reference for the fast car.
    car.holdInput({0.4f, 1, 0, 0, 0});
    run(1);
    const float lowSpeedLock = car.steerAngle();
    run(2);
    EXPECT_GT(car.transform().position().x, 1.0f) << "positive steering goes right";
    EXPECT_GT(car.transform().eulerAngles().y, 20.0f);

    // Spawned 30 to the side, because the first car is still in the world and still holds its
    // input.
    CarController& fast = spawn("Fast", {30, 0, 0});
    fast.holdInput(kFull);
    run(6);
    fast.holdInput({1, 1, 0, 0, 0});
    run(0.5f);
    EXPECT_LT(fast.steerAngle(), lowSpeedLock * 0.6f) << lowSpeedLock;
}

TEST_F(CarTest, HandbrakeLocksTheRearAxleOnly) {
    CarController& car = spawn();
    car.holdInput(kFull);
    run(3);
    car.holdInput({0, 0, 0, 1, 0});
    run(0.1f);
    // Axle 0 is the front and axle 1 the rear, the order the hook tests rely on too.
    const CarAxle& front = car.axles[0];
    const CarAxle& rear = car.axles[1];
    EXPECT_GT(rear.leftWheel->brakeForce, 1000.0f);
    EXPECT_GT(rear.rightWheel->brakeForce, 1000.0f);
    EXPECT_LT(front.leftWheel->brakeForce, 100.0f) << "rolling resistance at most";
    EXPECT_LT(rear.leftWheel->gripScale, front.leftWheel->gripScale) << "the rear lets go";
    EXPECT_GT(runUntil(8, [&] { return car.speed() < 1; }), 0);
}

TEST_F(CarTest, ParkedCarHoldsOnASlopeAndSleeps) {
    // A 6 degree slope; the car is put down across nothing but its wheels.
    staticBox("Hill", {0, 2, 0}, {20, 1, 40}, eulerDegrees({-6, 0, 0}));
    prefabs::CarOptions parked;
    parked.parked = true;
    // The top of the hill is at about 2 + 0.5 / cos 6° = 2.5 here, so the car drops some 0.7
    // before it settles.
    CarController& car = spawn("Parked", {0, 3.2f, 0}, parked);
    run(2);
    // Taken only after two seconds, so that settling on the suspension does not count as creeping.
    const Vec3 settled = car.transform().position();
    EXPECT_EQ(car.groundedWheels(), 4);
    EXPECT_TRUE(car.rigidbody()->isSleeping());
    run(5);
    EXPECT_LT(glm::distance(car.transform().position(), settled), 0.02f);

    // A car on the same slope that nobody brakes rolls away.
    CarController& loose = spawn("Loose", {8, 3.2f, 0});
    loose.canControl = true;
    // Engine braking would also hold the car back, so it is set to zero and the engine is switched
    // off, leaving the slope to move it.
    loose.tuning.engineBrakeForce = 0;
    loose.killEngine();
    run(4);
    EXPECT_GT(loose.speed(), 5.0f);
}

TEST_F(CarTest, OffARampEveryWheelLeavesTheGroundAndTheAxleHookSeesIt) {
    ramp(45);
    CarController& car = spawn();
    std::vector<std::pair<int, bool>> seen;  // axle index, airborne
    GameObject& owner = world.createObject("HookOwner");
    // The hook hears of every car, so the callback filters by address. It refers to seen and car,
    // locals that must outlive its last call.
    manager().onAxleUpdate.add(owner, [&](CarController& c, const CarAxle& axle) {
        if (&c == &car) seen.push_back({&axle == &c.axles[0] ? 0 : 1, axle.airborne()});
    });
    car.holdInput(kFull);
    EXPECT_GT(runUntil(10, [&] { return car.transform().position().z > 50; }), 0);
    // Ends up in the air beyond the ramp.
    bool allUp = false, bothAxles = false;
    for (int i = 0; i < 100 && !allUp; ++i) {
        // Cleared before each step, so seen holds the reports of a single step: two entries, one
        // for each axle.
        seen.clear();
        world.tick(kStep);
        allUp = car.groundedWheels() == 0;
        // Read in the same step as allUp, and the loop ends once that is true, so both results
        // describe the same moment.
        bothAxles = seen.size() == 2 && seen[0].second && seen[1].second;
    }
    EXPECT_TRUE(allUp);
    EXPECT_TRUE(bothAxles);
    EXPECT_TRUE(car.gameObject().getComponent<Aerodynamics>()->inAir());
    // And lands on its wheels.
    EXPECT_GT(runUntil(5, [&] { return car.groundedWheels() == 4; }), 0);
    run(1);
    EXPECT_GT(car.transform().up().y, 0.9f);
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(seen.back().second);
    // Hooks die with their owner.
    world.destroy(owner);
    run(0.1f);
    // Drops whatever was recorded while the owner was being destroyed; only calls made after this
    // point count against the test.
    seen.clear();
    run(0.1f);
    EXPECT_TRUE(seen.empty());
}

// The game's ground probe runs as the down-force hook, every physics step, and
// its ground flag decides whether the car is steadied in the air.
TEST_F(CarTest, DownForceHookRunsEachStepAndItsGroundFlagSteadiesTheCarInTheAir) {
    int calls[2] = {0, 0};
    CarController* cars[2];
    for (int i = 0; i < 2; ++i) {
        // Started 30 up, the cars fall only about 6 in the 1.1 seconds of the test, so neither
        // gets near the height of the ground.
        cars[i] = &spawn("Car" + std::to_string(i), {float(i) * 20, 30, 0});
        auto& aero = *cars[i]->gameObject().getComponent<Aerodynamics>();
        const bool groundBelow = i == 0;
        // The component and its counter are captured by reference and outlast the runs. The flag
        // is local to one pass of the loop, so it has to be captured by value.
        aero.onDownForce.add(*cars[i], [&aero, &count = calls[i], groundBelow] {
            ++count;
            aero.groundFlag = groundBelow;
        });
    }
    run(0.1f);
    // Both cars get the same spin, so the ground flag is the only difference that matters below.
    for (CarController* c : cars) c->rigidbody()->setAngularVelocity({0, 0, 2});
    run(1);
    for (int i = 0; i < 2; ++i) {
        // The two runs last 1.1 seconds together, which at 50 steps a second makes 5 + 50 = 55
        // calls.
        EXPECT_EQ(calls[i], 55);
        EXPECT_TRUE(cars[i]->gameObject().getComponent<Aerodynamics>()->inAir());
    }
    EXPECT_LT(std::abs(cars[0]->rigidbody()->angularVelocity().z), 1.2f) << "steadied";
    EXPECT_GT(std::abs(cars[1]->rigidbody()->angularVelocity().z), 1.7f) << "no ground below";
}

TEST_F(CarTest, HittingAWallReportsTheImpactSpeedToTheCollisionHook) {
    GameObject& wall = staticBox("Wall", {0, 1.5f, 40}, {10, 3, 1});
    CarController& car = spawn();
    std::vector<float> impacts;
    // The wall is the hook's owner here, and the callback receives the car together with what it
    // hit.
    manager().onCollision.add(wall, [&](CarController& c, const Collision& hit) {
        EXPECT_EQ(&c, &car);
        EXPECT_EQ(hit.gameObject, &wall);
        impacts.push_back(glm::length(hit.relativeVelocity));
    });
    car.holdInput(kFull);
    EXPECT_GT(runUntil(8, [&] { return !impacts.empty(); }), 0);
    ASSERT_FALSE(impacts.empty());
    // Only the first impact is judged, since the car may touch the wall again at lower speed while
    // the throttle is held.
    EXPECT_GT(impacts[0], 5.0f);
    EXPECT_LT(car.transform().position().z, 40.0f) << "the wall holds";
}

TEST_F(CarTest, AnUpwardImpulseOf12000LiftsTheCar) {
    CarController& car = spawn();
    run(1);
    Rigidbody& rb = *car.rigidbody();
    ASSERT_NEAR(rb.mass(), 1200.0f, 1.0f);
    const float before = rb.velocity().y;
    // An impulse changes the velocity at once by impulse over mass, 12000 / 1200 = 10, so the next
    // check needs no step in between.
    rb.addForce({0, 12000, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().y - before, 10.0f, 1e-3f);
    const float top = [&] {
        float y = 0;
        // 100 steps are two seconds, and the car reaches its peak after about v/g = 1 second, so
        // the highest point falls inside the loop.
        for (int i = 0; i < 100; ++i)
            world.tick(kStep), y = std::max(y, car.transform().position().y);
        return y;
    }();
    EXPECT_GT(top, 4.0f);  // v²/2g is 5.1 m
    EXPECT_LT(top, 5.5f);
}

TEST_F(CarTest, AnEmptyTankStopsTheEngine) {
    prefabs::CarOptions options;
    options.fuel = 0.2f;
    CarController& car = spawn("Car", {0, 0, 0}, options);
    FuelTank& tank = *car.gameObject().getComponent<FuelTank>();
    car.holdInput(kFull);
    run(1);
    EXPECT_TRUE(car.engineRunning);
    EXPECT_LT(tank.fillRatio(), 1.0f);
    EXPECT_GT(runUntil(10, [&] { return !car.engineRunning; }), 0);
    EXPECT_TRUE(tank.empty());
    EXPECT_EQ(tank.fillRatio(), 0.0f);
    // The engine has just stopped, so the loss over the next three seconds is due to drag and not
    // to any remaining drive.
    const float speed = car.speed();
    run(3);
    EXPECT_LT(car.speed(), speed - 8) << "no drive, and the dead engine drags";
    car.startEngine();
    // The result is read after a few steps rather than straight after startEngine(), so the tank
    // has had its say.
    run(0.1f);
    EXPECT_FALSE(car.engineRunning) << "an empty tank will not run";

    // Refills may take the tank past the amount it started with; the ratio stays in 0..1.
    tank.fuel = 100;
    car.startEngine();
    run(0.1f);
    EXPECT_TRUE(car.engineRunning);
    // The ratio is measured against the starting 0.2, so 100 would be 500 times full and is held
    // at 1. Below, 0.1 / 0.2 gives 0.5.
    EXPECT_EQ(tank.fillRatio(), 1.0f);
    tank.fuel = 0.1f;
    EXPECT_NEAR(tank.fillRatio(), 0.5f, 1e-4f);
}

TEST_F(CarTest, NitroPushesHarderWhileTheGaugeLastsAndRefillsSlowly) {
    CarController& plain = spawn("Plain", {-10, 0, 0});
    CarController& boosted = spawn("Boosted", {10, 0, 0});
    plain.holdInput(kFull);
    boosted.holdInput({0, 0, 0, 0, 1});  // nitro alone counts as full throttle
    run(3);
    EXPECT_TRUE(boosted.nitroBurning());
    EXPECT_GT(boosted.speed(), plain.speed() + 5);
    // The gauge starts at 1 and loses nitroDrain a second, so three seconds take three times that.
    EXPECT_NEAR(boosted.nitroFill(), 1 - 3 * boosted.tuning.nitroDrain, 0.02f);
    run(3);
    // Compared exactly: the gauge stops at 0 and does not go below it.
    EXPECT_EQ(boosted.nitroFill(), 0.0f);
    EXPECT_FALSE(boosted.nitroBurning()) << "an empty gauge burns nothing";
    boosted.holdInput(kFull);
    run(2);
    // Full throttle without nitro lets the gauge refill from 0, so two seconds give twice
    // nitroRefill.
    EXPECT_NEAR(boosted.nitroFill(), 2 * boosted.tuning.nitroRefill, 0.02f);
}

// The same run up, then full throttle and full lock, under each preset: the
// drift preset lets the tail out much further than the grip preset.
TEST_F(CarTest, GripAndDriftPresetsHandleMeasurablyDifferently) {
    auto maxSlip = [&](int preset, float x) {
        // Set before the car is spawned, so the whole run up already uses the preset being
        // measured.
        manager().setHandlingPreset(preset);
        CarController& car = spawn("Car" + std::to_string(preset), {x, 0, 0});
        car.holdInput(kFull);
        // Both presets start the turn from about the same speed, or the slip angles could not be
        // compared.
        runUntil(8, [&] { return car.speed() > 70; });
        car.holdInput({1, 1, 0, 0, 0});
        float most = 0;
        for (int i = 0; i < 75; ++i) world.tick(kStep), most = std::max(most, slipAngle(car));
        // Removed before the next call, so the second car runs without the first one still driving
        // about.
        world.destroy(car.gameObject());
        run(0.1f);
        return most;
    };
    // The two initialisers run from left to right, so the grip run is over before preset 3 is set.
    const float grip = maxSlip(1, -50), drift = maxSlip(3, 50);
    EXPECT_GT(drift, grip + 15) << "grip " << grip << " drift " << drift;
    EXPECT_FALSE(manager().setHandlingPreset(4));
    // The refused preset 4 left the current one in place.
    EXPECT_EQ(manager().handlingPreset(), 3);
}

TEST_F(CarTest, ScaledWheelsGrowAndTheCarStillStands) {
    CarController& car = spawn();
    run(1);
    const float before = car.transform().position().y;
    WheelCollider& fl = *car.axles[0].leftWheel;
    WheelCollider& fr = *car.axles[0].rightWheel;
    // Only the front wheels grow, which is why the nose rises instead of the whole car lifting
    // level.
    for (WheelCollider* w : {&fl, &fr}) w->transform().setLocalScale(Vec3(2.0f));
    run(1);
    EXPECT_FLOAT_EQ(fl.effectiveRadius(), 2 * fl.radius);
    EXPECT_EQ(car.groundedWheels(), 4);
    // Angles are read as 0 to 360, so a small negative pitch, which means nose up, appears just
    // below 360.
    EXPECT_GT(car.transform().eulerAngles().x, 180.0f) << "nose up";
    EXPECT_GT(car.transform().position().y, before + 0.1f);
    // The wheel mesh sits on the ground at its new size.
    EXPECT_NEAR(fl.visual->position().y, fl.effectiveRadius(), 0.03f);
    car.holdInput(kFull);
    run(2);
    EXPECT_GT(car.speed(), 20.0f);
}

TEST_F(CarTest, TransportKeepsOrStopsTheCar) {
    CarController& car = spawn();
    car.holdInput(kFull);
    run(2);
    const float speed = car.speed();
    const Quat turned = eulerDegrees({0, 90, 0});
    // The last argument decides whether the speed survives the move: true keeps it, false stops
    // the car.
    car.transport({100, 0.5f, 0}, turned, true);
    EXPECT_NEAR(glm::distance(car.transform().position(), Vec3(100, 0.5f, 0)), 0, 1e-4f);
    EXPECT_NEAR(car.speed(), speed, 0.5f);
    car.transport({200, 0.5f, 0}, turned, false);
    EXPECT_LT(car.speed(), 0.01f);
    // Full throttle is still held from the start of the test and the car now faces +X, so without
    // this it would drive away from x = 200 during the next second.
    car.releaseInput();
    run(1);
    EXPECT_NEAR(car.transform().position().x, 200, 0.5f);
    EXPECT_NEAR(car.transform().eulerAngles().y, 90, 1);
}

}  // namespace
}  // namespace cc::testing
