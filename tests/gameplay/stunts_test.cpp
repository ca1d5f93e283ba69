// GameController's stunts and boosts: air-time coins, the nitro and jump
// counters, the car jump, the portable ramp and the speed-trap panels.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/analytics.h"
#include "platform/ui.h"
#include "tests/levels/levels_fixture.h"
#include "tests/platform/log_capture.h"

namespace cc {
namespace {

// Checks the stunts and boosts by wiring GameController's fields to labels, panels and buttons
// made in the constructor, then calling the controller's methods and reading back coins, stored
// counts, texts and events. Tests of the air-time pay step the clock themselves through
// airborneFor, between a start and a stop call. Tests of real jumps, falls and ramps use a settled
// player car and let the physics frames start and end the phases. Coins and game time carry on
// within a test, so repeated cases compare differences instead of totals.
class StuntsTest : public testing::LevelsTest {
  protected:
    StuntsTest() {
        gc->AirTimeTxt = &label("AirTimeTxt");
        gc->AirTimeTxtOBj = &panel("AirTimeTxtOBj");
        gc->NOSValue = &label("NOSValue");
        gc->JUMPValue = &label("JUMPValue");
        gc->JumpPurBtn = &panel("JumpPurBtn");
        // JumpBtn holds the Button itself, while rampBtn below holds the object, so rampUnlocked
        // has to look the Button up on it.
        gc->JumpBtn = &world.createObject("JumpBtn").addComponent<Button>();
        GameObject& rampButton = world.createObject("rampBtn");
        rampButton.addComponent<Button>();
        gc->rampBtn = &rampButton;
        gc->RampBtnText = &label("RampBtnText");
        gc->RampFillImage = &world.createObject("RampFillImage").addComponent<Image>();
        gc->RewardVideobtn = &panel("RewardVideobtn");
        // RampButtonClick needs this template; one test clears the field to see the click refused.
        gc->newRamp = &world.createTemplate("Ramp");
        gc->CaptureSpeedPanel = &panel("CaptureSpeedPanel");
        gc->CapturedSpeed = &label("CapturedSpeed");
        gc->RequireSpeed = &label("RequireSpeed");
        gc->SlowSpeedBar = &panel("SlowSpeedBar");
        gc->CapSlowSpeed = &label("CapSlowSpeed");
        gc->Req = &label("Req");
        // Half a second is two steps of 0.25 s, so a test can land exactly on the threshold.
        gc->minAirTimeThreshold = 0.5f;
    }

    Text& label(const std::string& name) { return world.createObject(name).addComponent<Text>(); }
    // Game time moves by exactly `s` (quarter seconds are exact in binary), with
    // the air-time update of each frame, as the axle hook runs it while airborne.
    void airborneFor(double s) {
        // Full quarter steps first, then the rest as one shorter step: 0.625 s runs as 0.25, 0.25
        // and 0.125. The 1e-9 margin keeps a rounding remainder from adding one more, almost empty
        // frame.
        while (s > 1e-9) {
            const double dt = std::min(s, 0.25);
            // The clock moves before the update, so the measured time includes this step.
            world.tick(float(dt));
            gc->UpdateAirTime();
            s -= dt;
        }
    }
    // A player car at rest on the ground.
    CarController& settledCar(Vec3 at = {0, 0, 0}, float yaw = 0) {
        CarController& car = playerCar(at);
        // playerCar gets only a position, so the yaw comes from transport. The wait lets the car
        // come to rest before a test measures heights or expects isInAir to be false.
        car.transport(at, eulerDegrees({0, yaw, 0}), false);
        seconds(1.5);
        return car;
    }
    int eventCount(std::string_view name) const {
        int n = 0;
        for (const auto& e : ads.events->events()) n += e.name == name;
        return n;
    }
    bool jumpUnlocked() const { return gc->JumpBtn->interactable; }
    bool rampUnlocked() const { return gc->rampBtn->getComponent<Button>()->interactable; }
    // The fallback of -99 is a count no test expects, so a key that was never written cannot pass
    // for a real value such as 0 or -1.
    int stored(std::string_view key) { return world.prefs().getInt(key, -99); }
    // Start-up on a frame of a quarter second, so game time stays exact.
    void startExact() { world.tick(0.25f); }
};

TEST_F(StuntsTest, TimedAirPhasesPayTwoCoinsPerWholeSecondAboveOne) {
    startExact();
    struct Case {
        double seconds;
        int coins;
    };
    // Whole-second borders first, while game time is still exact.
    for (const Case c :
         {Case{3.0, 6}, Case{1.0, 0}, Case{0.75, 0}, Case{5.5, 10}, Case{2.99, 4}, Case{1.01, 2}}) {
        // The pay is twice the whole seconds, but only for times strictly above 1 s: 5.5 s gives 2
        // × 5 = 10, 2.99 s gives 4, 1.01 s gives 2, and exactly 1 s gives nothing.
        SCOPED_TRACE(c.seconds);
        const int before = coins();
        gc->StartAirTimeCalculation();
        airborneFor(c.seconds);
        gc->StopAirTimeCalculation();
        EXPECT_EQ(coins() - before, c.coins);
        // A stop ends the timing and hides the readout in each case, whether or not the phase
        // paid.
        EXPECT_FALSE(gc->isCalculatingAirTime);
        EXPECT_FALSE(shown(gc->AirTimeTxtOBj));
    }
}

TEST_F(StuntsTest, WholeSecondsOfFramesAreExactWhereverTheyStart) {
    // Game time is not exact in a float: a second of 60 frames must still read
    // 1 s, which pays nothing, and three seconds 6 coins, from any frame on.
    struct Case {
        int frames;
        int coins;
    };
    // One round runs 1 + 60 + 180 + 179 = 420 frames, about 7 s, so each round starts its phases
    // at a later game time, where a float clock rounds differently.
    for (int start = 0; start < 12; ++start) {
        world.tick(1.0f / 60);
        // 179 frames are about 2.98 s and must pay 4. Whatever tolerance makes 60 and 180 frames
        // come out whole must therefore stay smaller than one frame.
        for (const Case c : {Case{60, 0}, Case{180, 6}, Case{179, 4}}) {
            SCOPED_TRACE(::testing::Message() << c.frames << " frames from frame " << start);
            const int before = coins();
            gc->StartAirTimeCalculation();
            for (int i = 0; i < c.frames; ++i) {
                world.tick(1.0f / 60);
                gc->UpdateAirTime();
            }
            gc->StopAirTimeCalculation();
            EXPECT_EQ(coins() - before, c.coins);
        }
    }
}

TEST_F(StuntsTest, ReadoutAppearsAtTheThresholdWithTwoDecimalsRoundedHalfToEven) {
    startExact();
    gc->StartAirTimeCalculation();
    // Half the threshold: the phase has started, but nothing is timed or shown yet and the
    // duration is still 0.
    airborneFor(0.25);
    EXPECT_FALSE(gc->isCalculatingAirTime);
    EXPECT_FALSE(shown(gc->AirTimeTxtOBj));
    EXPECT_EQ(gc->airTimeDuration, 0);
    airborneFor(0.25);  // exactly the threshold
    EXPECT_TRUE(gc->isCalculatingAirTime);
    EXPECT_TRUE(shown(gc->AirTimeTxtOBj));
    // Two decimals are the maximum, not a fixed width: a trailing zero is dropped.
    EXPECT_EQ(gc->AirTimeTxt->text, "0.5");
    airborneFor(0.625);  // 1.125 s: the half goes to the even neighbour
    EXPECT_EQ(gc->AirTimeTxt->text, "1.12");
    // 1.125 + 0.2123 = 1.3373 s, which rounds to 1.34.
    airborneFor(0.2123);
    EXPECT_EQ(gc->AirTimeTxt->text, "1.34");
}

TEST_F(StuntsTest, ShortHopAfterATimedJumpPaysThatJumpAgainOncePerPhase) {
    startExact();
    gc->StartAirTimeCalculation();
    airborneFor(2.5);
    gc->StopAirTimeCalculation();
    EXPECT_EQ(coins(), 4);
    gc->StopAirTimeCalculation();  // a second stop in the same phase pays nothing
    EXPECT_EQ(coins(), 4);

    // Starting a phase allows one more payment but leaves airTimeDuration alone until the
    // threshold is reached. The stop after this hop therefore pays 2 × 2 = 4 for the old 2.5 s,
    // making 8.
    gc->StartAirTimeCalculation();
    airborneFor(0.25);  // never timed: the 2.5 s stand
    gc->StopAirTimeCalculation();
    EXPECT_EQ(coins(), 8);
    EXPECT_FLOAT_EQ(gc->airTimeDuration, 2.5f);
}

TEST_F(StuntsTest, NitroAndJumpCountersReadTheStoreAndSayAdWhenEmpty) {
    // Stored before the first frame, because start-up is what copies the counts to the labels.
    world.prefs().setInt(PrefKeys::NOS, 4);
    world.prefs().setInt(PrefKeys::JumpCar, 0);
    frames(1);  // start-up refreshes both
    EXPECT_EQ(gc->NOSValue->text, "4");
    EXPECT_EQ(gc->JUMPValue->text, "AD");
    EXPECT_TRUE(shown(gc->JumpPurBtn));

    struct Case {
        int stored;
        const char* label;
    };
    for (const Case c : {Case{0, "AD"}, Case{-2, "AD"}, Case{1, "1"}, Case{12, "12"}}) {
        SCOPED_TRACE(c.stored);
        world.prefs().setInt(PrefKeys::NOS, c.stored);
        world.prefs().setInt(PrefKeys::JumpCar, c.stored);
        // call() runs an operation by its name and returns an error text, so an empty string means
        // it went through.
        ASSERT_EQ(gc->call("ChangeNosValue"), "");
        ASSERT_EQ(gc->call("CarJumpValue"), "");
        EXPECT_EQ(gc->NOSValue->text, c.label);
        EXPECT_EQ(gc->JUMPValue->text, c.label);
        // The purchase button follows the same border as the "AD" text: zero and below show it,
        // one and above hide it.
        EXPECT_EQ(shown(gc->JumpPurBtn), c.stored <= 0);
    }
}

TEST_F(StuntsTest, JumpThrowsTheCarUpSpendsAChargeLocksTheButtonAndTimesTheAirPhase) {
    world.prefs().setInt(PrefKeys::JumpCar, 2);
    CarController& car = settledCar();
    // The car must be seen on the ground first, or the air phase found later might not come from
    // the jump.
    ASSERT_FALSE(gc->isInAir);
    const int before = coins();
    const float groundY = car.transform().position().y;

    ASSERT_EQ(gc->call("CarJump"), "");
    EXPECT_EQ(stored(PrefKeys::JumpCar), 1);
    EXPECT_EQ(gc->JUMPValue->text, "1");
    EXPECT_EQ(eventCount("GP_Car_Jump"), 1);
    EXPECT_FALSE(jumpUnlocked());

    float highest = groundY;
    bool wasInAir = false;
    // Height and air state are sampled on each frame because the car is nearly down again when the
    // loop ends. The lock lasts about 2 s: it still holds after these 1.9 s and is gone 0.2 s
    // later.
    for (int i = 0; i < int(1.9 / kStep); ++i) {
        frames(1);
        highest = std::max(highest, car.transform().position().y);
        wasInAir = wasInAir || gc->isInAir;
    }
    EXPECT_FALSE(jumpUnlocked());
    seconds(0.2);
    EXPECT_TRUE(jumpUnlocked());
    seconds(2);  // landed and settled

    // 12000 N·s on 1200 kg is 10 m/s up: about 5 m and 2 s in the air.
    EXPECT_GT(highest - groundY, 3.5f);
    EXPECT_TRUE(wasInAir);
    EXPECT_FALSE(gc->isInAir);
    EXPECT_GT(gc->airTimeDuration, 1.5f);
    EXPECT_LT(gc->airTimeDuration, 2.5f);
    // The flight time comes out of the physics, so the expected pay is worked out from the
    // measured time: 1.9 s would give 2 coins, 2.1 s would give 4.
    EXPECT_EQ(coins() - before, 2 * int(gc->airTimeDuration));
}

TEST_F(StuntsTest, JumpWithoutChargesGrantsThreeInsteadAndStillLocksTheButton) {
    world.prefs().setInt(PrefKeys::JumpCar, 0);
    CarController& car = settledCar();
    const float groundY = car.transform().position().y;

    // With no charge stored, the press writes 3 to the store and leaves the car on the ground. The
    // event and the 2 s lock are the same as for a real jump.
    gc->CarJump();
    EXPECT_EQ(stored(PrefKeys::JumpCar), 3);
    EXPECT_EQ(gc->JUMPValue->text, "3");
    EXPECT_FALSE(shown(gc->JumpPurBtn));
    EXPECT_EQ(eventCount("GP_Car_Jump"), 1);
    seconds(1.9);
    EXPECT_FALSE(jumpUnlocked());
    // A car thrown up at 10 m/s would still be about 1 m high after 1.9 s, so a margin of 0.1 m
    // tells the two outcomes apart.
    EXPECT_NEAR(car.transform().position().y, groundY, 0.1f);
    EXPECT_FALSE(gc->isInAir);
    seconds(0.2);
    EXPECT_TRUE(jumpUnlocked());
}

TEST_F(StuntsTest, OnlyTheActivePlayerCarRightSideUpCountsAsAirborne) {
    CarController& player = settledCar();
    // A parked car falling from 6 m is not the player's.
    prefabs::spawnCar(world, "Parked", {10, 6, 0});
    // Half a second is a fall of only about 1.2 m, so the parked car is still in the air when the
    // flag is read.
    seconds(0.5);
    EXPECT_FALSE(gc->isInAir);

    // The car is dropped level, so it is the flag alone that keeps this fall from counting.
    gc->VehicleUpsideDown = true;
    player.transport({0, 6, 0}, Quat(1, 0, 0, 0), false);
    seconds(0.5);
    EXPECT_FALSE(gc->isInAir);

    gc->VehicleUpsideDown = false;
    // The same drop with the flag cleared counts within two frames, which shows that the refusal
    // above was not due to the height or the car.
    player.transport({0, 6, 0}, Quat(1, 0, 0, 0), false);
    frames(2);
    EXPECT_TRUE(gc->isInAir);
}

TEST_F(StuntsTest, OneAxleOffTheGroundIsNotInTheAir) {
    CarController& car = settledCar();
    // A paid jump of 2.5 s is left behind on purpose: any phase started later, however short,
    // would pay its 4 coins again and show up in the total.
    startExact();
    gc->StartAirTimeCalculation();
    airborneFor(2.5);
    gc->StopAirTimeCalculation();
    ASSERT_EQ(coins(), 4);

    // A ledge 2 m up ending just past the car's middle: the front axle hangs
    // over it, the rear one stands.
    GameObject& ledge = world.createObject("Ledge");
    // The box is 10 m long around z = 15.9, so it ends at z = 20.9, 0.9 m ahead of the car's
    // position. It is 2 m high around y = 1, so its top is at 2 and the car is set down 0.05 m
    // above it.
    ledge.transform().setPosition({0, 1, 20 - 4.1f});
    ledge.addComponent<BoxCollider>().setSize({10, 2, 10});
    car.transport({0, 2.05f, 20}, Quat(1, 0, 0, 0), false);
    seconds(2);
    // These two confirm the pose itself; if the car had slid off or stood on both axles, the
    // checks after them would prove nothing.
    ASSERT_TRUE(car.axles[0].airborne());
    ASSERT_FALSE(car.axles[1].airborne());
    EXPECT_FALSE(gc->isInAir);
    EXPECT_FALSE(shown(gc->AirTimeTxtOBj));
    EXPECT_EQ(coins(), 4) << "no phase, so no short hop paying the last jump again";
}

TEST_F(StuntsTest, NoseFirstLandingPaysTheJumpOnce) {
    CarController& car = settledCar();
    // Pitched nose down from 8 m: about 1.3 s up, the front axle down first.
    car.transport({0, 8, 0}, eulerDegrees({12, 0, 0}), false);
    // Becomes true on a frame with the front axle down and the rear still up, the moment at which
    // a phase could end twice.
    bool staggered = false;
    for (int i = 0; i < int(3 / kStep); ++i) {
        frames(1);
        staggered = staggered || (!car.axles[0].airborne() && car.axles[1].airborne());
    }
    ASSERT_TRUE(staggered) << "the front axle should land before the rear one";
    EXPECT_FALSE(gc->isInAir);
    // About 1.3 s holds one whole second, so one payment is 2 coins; paying again when the rear
    // axle lands would make it 4.
    EXPECT_EQ(coins(), 2);
}

TEST_F(StuntsTest, RampStandsTwentyAheadFacingTheCarForFiveSecondsWhileTheButtonIsLocked) {
    // Turned away from +Z, so a ramp placed along a world axis instead of the car's own forward
    // would miss the expected spot.
    CarController& car = settledCar({0, 0, 0}, 90);  // facing +X
    const Transform& t = car.transform();
    const Vec3 p = t.position();
    const Vec3 f = t.forward();
    ASSERT_GT(f.x, 0.95f);

    gc->RampButtonClick();
    GameObject* ramp = gc->InstantiatedRamp.get();
    ASSERT_NE(ramp, nullptr);
    EXPECT_TRUE(ramp->activeSelf());
    EXPECT_NEAR(glm::length(ramp->transform().position() - (p + 20.0f * f)), 0, 1e-3f);
    EXPECT_NEAR(glm::dot(ramp->transform().forward(), f), -1, 1e-3f);  // faces the car
    EXPECT_NEAR(ramp->transform().up().y, 1, 1e-3f);
    EXPECT_FALSE(rampUnlocked());
    EXPECT_LT(gc->RampFillImage->fillAmount(), 0.05f);
    EXPECT_EQ(eventCount("RampButtonClick"), 1);

    // The fill grows from 0 to 1 over the 5 s, so 2.5 s reads 2.5 / 5 = 0.5. At 4.9 s the ramp
    // still stands and the button is locked; at 5.1 s both have ended.
    seconds(2.5);
    EXPECT_NEAR(gc->RampFillImage->fillAmount(), 0.5f, 0.05f);
    EXPECT_TRUE(ramp->activeSelf());
    seconds(2.4);
    EXPECT_TRUE(ramp->activeSelf());
    EXPECT_FALSE(rampUnlocked());
    seconds(0.2);
    EXPECT_FALSE(ramp->activeSelf());
    EXPECT_TRUE(rampUnlocked());
    EXPECT_EQ(gc->RampFillImage->fillAmount(), 1);

    // The next placement moves the same ramp.
    car.transport({30, 0, 0}, eulerDegrees({0, 0, 0}), false);
    frames(1);
    gc->RampButtonClick();
    // The same pointer as before: the hidden ramp is used again, and no second one is created.
    EXPECT_EQ(gc->InstantiatedRamp.get(), ramp);
    EXPECT_TRUE(ramp->activeSelf());
    EXPECT_NEAR(ramp->transform().position().z - car.transform().position().z, 20, 0.05f);
}

TEST_F(StuntsTest, ThreePlacementsEmptyTheCountShowTheRefillAndAFourthGoesBelowZero) {
    settledCar();
    struct Step {
        int left;
        bool refillShown;
    };
    // The count starts at 3 without being set here, so the four clicks leave 2, 1, 0 and -1. The
    // refill button appears on reaching 0 and stays below it.
    for (const Step s : {Step{2, false}, Step{1, false}, Step{0, true}, Step{-1, true}}) {
        SCOPED_TRACE(s.left);
        gc->RampButtonClick();
        EXPECT_EQ(gc->RampValue, s.left);
        EXPECT_EQ(stored(PrefKeys::RampValue), s.left);
        EXPECT_EQ(gc->RampBtnText->text, std::to_string(s.left));
        EXPECT_EQ(shown(gc->RewardVideobtn), s.refillShown);
        // Outlasts the 5 s a ramp stands, so each click starts with a hidden ramp and an unlocked
        // button.
        seconds(5.2);
    }
    EXPECT_EQ(eventCount("RampButtonClick"), 4);

    // The refill sets the count to 3; adding 3 to the -1 left above would give 2.
    ASSERT_EQ(gc->call("RampAd"), "");
    EXPECT_EQ(gc->RampValue, 3);
    EXPECT_EQ(stored(PrefKeys::RampValue), 3);
    EXPECT_EQ(gc->RampBtnText->text, "3");
    EXPECT_FALSE(shown(gc->RewardVideobtn));
}

TEST_F(StuntsTest, RampNeedsACarAndATemplateAndCostsNothingWithout) {
    frames(1);
    {
        testing::LogCapture log;
        gc->RampButtonClick();  // on foot
        EXPECT_NE(log.text().find("[error]"), std::string::npos);
    }
    settledCar();
    gc->newRamp = Ref<GameObject>();
    {
        // A capture of its own for this block, so the error found here cannot be the one logged on
        // foot.
        testing::LogCapture log;
        gc->RampButtonClick();
        EXPECT_NE(log.text().find("[error]"), std::string::npos);
    }
    // Both refusals come before any effect: no charge is spent, no ramp made, no lock started and
    // no event sent.
    EXPECT_EQ(gc->RampValue, 3);
    EXPECT_FALSE(gc->InstantiatedRamp);
    EXPECT_TRUE(rampUnlocked());
    EXPECT_EQ(eventCount("RampButtonClick"), 0);
}

TEST_F(StuntsTest, SpeedCapturePanelsShowMeasuredOverRequiredAndOkHidesOnlyTheCapture) {
    frames(1);
    // The operation takes both numbers in one string, measured first and required second, while
    // CaptureSlowSpeedShow takes them as two arguments.
    ASSERT_EQ(gc->call("CaptureSpeedShow", std::string("132 120")), "");
    EXPECT_TRUE(shown(gc->CaptureSpeedPanel));
    EXPECT_EQ(gc->CapturedSpeed->text, "132");
    EXPECT_EQ(gc->RequireSpeed->text, "/120");
    gc->CaptureSlowSpeedShow(87, 100);
    EXPECT_TRUE(shown(gc->SlowSpeedBar));
    EXPECT_EQ(gc->CapSlowSpeed->text, "87");
    EXPECT_EQ(gc->Req->text, "/100");

    // Slowed down first, so that the return to 1 is visibly the work of CaptureOKAD.
    world.setTimeScale(0.1f);
    gc->CaptureOKAD();
    EXPECT_EQ(world.timeScale(), 1);
    EXPECT_FALSE(shown(gc->CaptureSpeedPanel));
    EXPECT_TRUE(shown(gc->SlowSpeedBar));

    // Each of these must come back with an error text: no argument, a bare number, one number in a
    // string, a word in second place, and a third number.
    for (OperationArg bad :
         {OperationArg{}, OperationArg{132}, OperationArg{std::string("132")},
          OperationArg{std::string("132 fast")}, OperationArg{std::string("1 2 3")}})
        EXPECT_NE(gc->call("CaptureSpeedShow", bad), "");
}

}  // namespace
}  // namespace cc
