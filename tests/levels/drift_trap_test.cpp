// Drift scoring and speed traps: what counts as a drift, how a chain is
// banked and paid, and how a trap measures cars, bikes and the helicopter.
#include <cmath>

#include <gtest/gtest.h>

#include "content/prefabs/bike_prefab.h"
#include "content/prefabs/helicopter_prefab.h"
#include "levels/CheckSpeed.h"
#include "levels/ScoreManager.h"
#include "platform/bike.h"
#include "platform/helicopter.h"
#include "platform/ui.h"
#include "tests/levels/levels_fixture.h"

namespace cc::testing {
namespace {

Text& label(World& w, const std::string& name) {
    return w.createObject(name).addComponent<Text>();
}

// Wires a ScoreManager to its own labels, panel and coin burst, and drives it by setting the car's
// velocity. slide() scores with time stopped; stop() lets time run so that the cooling-off period
// can pass.
class DriftTest : public LevelsTest {
  protected:
    DriftTest() {
        scorer = &world.createObject("ScoreManager").addComponent<ScoreManager>();
        scorer->ScoreText = &label(world, "ScoreText");
        scorer->TotalScoreText = &label(world, "TotalScoreText");
        scorer->ScoreMultiplierText = &label(world, "ScoreMultiplierText");
        scorer->ScoreBG = &panel("ScoreBG");
        scorer->cash = &world.createObject("Cash").addComponent<UIParticleBurst>();
        car = &playerCar({0, 0, 0});
        seconds(1);  // settled on its wheels, facing +Z
        scorer->ScoreCounterTimeout = scorer->TimeoutThreshold + 1;  // nothing waiting to bank
    }

    // At time scale 0 no physics step runs: the velocity set stays, and each
    // frame is one scoring frame at exactly this slide.
    void slide(float degrees, float kmh, int frameCount = 1) {
        world.setTimeScale(0);
        // Turns the velocity away from +Z while the car keeps facing it, so the slip angle equals
        // `degrees`. For 40 degrees at 100 km/h, v is 27.78 m/s and the velocity about (17.86, 0,
        // 21.28).
        const float h = glm::radians(degrees), v = kmh / 3.6f;
        car->rigidbody()->setVelocity({v * std::sin(h), 0, v * std::cos(h)});
        frames(frameCount);
    }
    // Runs no frame itself, so the scorer still holds the state of the last slide. The time scale
    // has to return to 1 here, or later seconds() calls would advance no game time.
    void stop() {
        car->rigidbody()->setVelocity(Vec3(0.0f));
        world.setTimeScale(1);
    }

    ScoreManager* scorer = nullptr;
    CarController* car = nullptr;
};

TEST_F(DriftTest, ASlideCountsAboveTheAngleAtOrAboveTheSpeedAndOnlyOnTheGround) {
    // The borders are taken at the exact readings of the slide, so they test
    // the comparisons and not float rounding.
    slide(40, 100);
    const float angle =
        ScoreManager::slipAngle(car->transform().forward(), car->rigidbody()->velocity());
    const float speed = car->speed();
    EXPECT_NEAR(angle, 40, 0.01f);
    stop();
    struct Case {
        const char* name;
        float angleOffset, driftSpeed;
        bool inAir, scores;
    };
    // The angle must be greater than the offset, so equality fails and the next float below the
    // reading passes. The speed may equal the minimum, so equality passes and the next float above
    // the reading fails.
    for (const Case c :
         {Case{"well inside", 30, 80, false, true},
          Case{"angle exactly at the offset", angle, 80, false, false},
          Case{"angle just above the offset", std::nextafter(angle, 0.0f), 80, false, true},
          Case{"speed exactly at the minimum", 30, speed, false, true},
          Case{"speed just below the minimum", 30, std::nextafter(speed, 1e9f), false, false},
          Case{"airborne", 30, 80, true, false}}) {
        SCOPED_TRACE(c.name);
        scorer->DriftAngleOffset = c.angleOffset;
        scorer->DriftSpeed = c.driftSpeed;
        gc->isInAir = c.inAir;
        scorer->ScoreCounter = 0;
        slide(40, 100);
        EXPECT_EQ(scorer->isDrifting, c.scores);
        EXPECT_EQ(scorer->ScoreCounter > 0, c.scores);
        EXPECT_EQ(shown(scorer->ScoreBG), c.scores);
        stop();
        // stop() runs no frame, so a background opened by one case would still be up when the next
        // one checks that it stays hidden.
        scorer->ScoreBG->setActive(false);
    }
    gc->isInAir = false;
    // A zero velocity has no direction to measure; the result must be a plain 0 and not a NaN.
    EXPECT_EQ(ScoreManager::slipAngle({0, 0, 1}, Vec3(0.0f)), 0) << "standing still";
}

TEST_F(DriftTest, TheScoreGrowsByATenthOfTheSpeedEachFrameTruncated) {
    // The counter is cut to a whole number after each addition: 12, 24, 36, 48, 60. Adding the
    // five frames first and cutting once would give 63.
    slide(45, 127.28f, 5);  // 12.73 a frame, the fraction lost each time
    EXPECT_EQ(scorer->ScoreCounter, 60);
    EXPECT_EQ(scorer->ScoreText->text, "60 M");
    EXPECT_EQ(scorer->ScoreMultiplierText->text, "");
    scorer->IncreaseMultiplier();
    scorer->IncreaseMultiplier();
    slide(45, 127.28f);
    EXPECT_EQ(scorer->ScoreMultiplierText->text, "X3");
}

TEST_F(DriftTest, ThreeSecondsAfterTheSlideTheChainIsBankedWithHalfItsPointsInCoins) {
    struct Case {
        int score, multiplier, coins, bursts;
    };
    int total = 0;
    // Coins are half the raw score in whole numbers, so 101 gives 50. The burst needs a raw score
    // above 100: 100 gives none, and neither does 60 with multiplier 3, although it adds 180 to
    // the total. The total runs 101, 201, 381.
    for (const Case c : {Case{101, 1, 50, 1}, Case{100, 1, 50, 0}, Case{60, 3, 30, 0}}) {
        SCOPED_TRACE(c.score);
        slide(45, 100);  // a drifting frame starts the chain
        // Replaces the 10 points the frame just earned; the slide comes first so that the chain is
        // already open.
        scorer->ScoreCounter = c.score;
        scorer->ScoreMultiplier = c.multiplier;
        const int coinsBefore = coins(), burstsBefore = scorer->cash->burstCount();
        stop();
        // Stops just short of the three-second limit; the 0.2 below carries the wait to 3.1, so
        // the payout must fall between the two checks.
        seconds(2.9);
        EXPECT_EQ(coins(), coinsBefore);
        EXPECT_TRUE(shown(scorer->ScoreBG));
        seconds(0.2);
        total += c.score * c.multiplier;
        EXPECT_EQ(coins() - coinsBefore, c.coins) << "the multiplier raises the total only";
        EXPECT_EQ(scorer->cash->burstCount() - burstsBefore, c.bursts);
        EXPECT_EQ(scorer->TotalScoreCounter, total);
        EXPECT_EQ(scorer->TotalScoreText->text, std::to_string(total));
        EXPECT_EQ(scorer->ScoreCounter, 0);
        EXPECT_EQ(scorer->ScoreMultiplier, 1);
        EXPECT_FALSE(shown(scorer->ScoreBG));
        // Banked once: nothing more until the next slide.
        seconds(4);
        EXPECT_EQ(coins() - coinsBefore, c.coins);
    }
}

TEST_F(DriftTest, ASlideWhileCoolingKeepsTheChainAndEndCountingBanksWithoutCoins) {
    slide(45, 127.28f, 2);
    stop();
    seconds(2);
    // Two seconds are below the limit of three, so the count goes on from 24 to 48 instead of
    // starting anew, and the timeout returns to 0.
    slide(45, 127.28f, 2);
    EXPECT_EQ(scorer->ScoreCounter, 48);
    EXPECT_EQ(scorer->ScoreCounterTimeout, 0);
    // Banks at once, without waiting for the timeout: 48 at multiplier 1 goes to the total. The
    // four seconds that follow outlast the limit and show that no coins come later either.
    scorer->EndCounting();
    EXPECT_EQ(scorer->TotalScoreCounter, 48);
    EXPECT_EQ(scorer->ScoreCounter, 0);
    stop();
    seconds(4);
    EXPECT_EQ(coins(), 0);
}

TEST_F(DriftTest, ASecondScorerRemovesItself) {
    GameObject& other = world.createObject("Other");
    other.addComponent<ScoreManager>();
    // After one frame the newcomer's whole object is gone, not just the component, and the first
    // scorer is still the shared instance.
    frames(1);
    EXPECT_EQ(ScoreManager::instance, scorer);
    EXPECT_EQ(world.find("Other"), nullptr);
}

// ---- speed traps --------------------------------------------------------------------------

class TrapTest : public LevelsTest {
  protected:
    // Gives the controller the panels and labels that both outcomes write to. The trap's box spans
    // z 48.5 to 51.5 and x -6 to 6, so a body placed at z 44 has to cross the near face.
    TrapTest() {
        gc->CaptureSpeedPanel = &panel("CaptureSpeedPanel");
        gc->CapturedSpeed = &label(world, "CapturedSpeed");
        gc->RequireSpeed = &label(world, "RequireSpeed");
        gc->SlowSpeedBar = &panel("SlowSpeedBar");
        gc->CapSlowSpeed = &label(world, "CapSlowSpeed");
        gc->Req = &label(world, "Req");
        gc->ScreenShotFlash = &panel("ScreenShotFlash");
        Text& coinsLabel = label(world, "CoinAnimatnTxt");
        coinsLabel.gameObject().setActive(false);
        gc->CoinAnimatnTxt = &coinsLabel;
        gc->Cashparticle = &world.createObject("Cashparticle").addComponent<UIParticleBurst>();
        trap = &triggerBox("SpeedTrap", {0, 2, 50}, {12, 4, 3}).addComponent<CheckSpeed>();
        trap->ReqSpeed = 150;
        trap->Reward = 300;
    }

    // Puts a body just short of the trap, moving toward it at `kmh`, and lets it in.
    void runIn(Rigidbody& body, float kmh, float height = 0.5f) {
        body.setPosition({0, height, 44});
        body.setVelocity({0, 0, kmh / 3.6f});
        // At time scale 1 this is 0.3 seconds: 60 km/h covers 5 metres, from z 44 to 49, inside
        // the box. At the 0.1 a capture leaves behind it would be half a metre, hence reset()
        // between runs.
        frames(15);
    }
    bool captured() { return shown(gc->CaptureSpeedPanel); }
    bool tooSlow() { return shown(gc->SlowSpeedBar); }
    // Undoes what a reading leaves behind. A set Onetime makes the trap ignore the next body, so
    // it must be cleared before another run.
    void reset() {
        gc->CaptureSpeedPanel->setActive(false);
        gc->SlowSpeedBar->setActive(false);
        trap->Onetime = false;
        world.setTimeScale(1);
    }

    CheckSpeed* trap = nullptr;
};

TEST_F(TrapTest, AReadingAtOrAboveTheThresholdCapturesAndIsShownRoundedHalfToEven) {
    struct Case {
        float value, threshold;
        bool captures;
        const char* shownValue;
    };
    // The raw value is compared and the rounded one is only shown. 149.5 rounds to the even 150
    // yet is too slow, 148.5 goes down to 148, and 59.99 reads as 60 but misses a threshold of 60.
    for (const Case c : {Case{149.5f, 150, false, "150"}, Case{150, 150, true, "150"},
                         Case{148.5f, 150, false, "148"}, Case{122.6f, 100, true, "123"},
                         Case{59.99f, 60, false, "60"}}) {
        SCOPED_TRACE(c.value);
        trap->measure(c.value, c.threshold);
        EXPECT_EQ(captured(), c.captures);
        EXPECT_EQ(tooSlow(), !c.captures);
        EXPECT_EQ((c.captures ? gc->CapturedSpeed : gc->CapSlowSpeed)->text, c.shownValue);
        EXPECT_EQ((c.captures ? gc->RequireSpeed : gc->Req)->text, "/150")
            << "the figure required is ReqSpeed, whatever the threshold";
        EXPECT_FLOAT_EQ(timeScale(), c.captures ? 0.1f : 1.0f);
        EXPECT_EQ(trap->Onetime, c.captures);
        reset();
    }
}

TEST_F(TrapTest, BikesAndTheHelicopterNeedTwoAndAHalfTimesLessAndAHoveringHelicopterIsTooSlow) {
    BikeController& bike = prefabs::spawnBike(world, "Bike", {30, 0, 0});
    bike.holdInput(DriveInput{});  // rolling free, no parking brake
    runIn(*bike.body(), 61);       // the threshold is 150 / 2.5 = 60
    EXPECT_TRUE(captured());
    EXPECT_EQ(gc->RequireSpeed->text, "/150");
    reset();
    world.destroy(bike.gameObject());

    // The helicopter is measured by its engine force.
    trap->ReqSpeed = 100;
    HelicopterController& heli = prefabs::spawnHelicopter(world, "Helicopter", {-30, 0, 0});
    heli.canControl = false;
    // ReqSpeed 100 gives a threshold of 40. Both runs move the body at 60 km/h, which would pass
    // if velocity were measured; the engine force is what differs, so the two results show that it
    // is the value read.
    heli.engineForce = heli.hoverForce();
    runIn(*heli.rigidBody, 60, 1);
    EXPECT_TRUE(tooSlow()) << "hovering: " << heli.engineForce;
    EXPECT_FALSE(captured());
    reset();
    heli.engineForce = heli.tuning.maxEngineForce;
    runIn(*heli.rigidBody, 60, 1);
    EXPECT_TRUE(captured()) << "at full lift: " << heli.engineForce;
}

TEST_F(TrapTest, ACaptureFlashesPaysASecondLaterAndReArmsAfterThree) {
    CarController& car = playerCar({30, 0, 0});
    seconds(1);
    car.transport({0, 0.5f, 44}, Quat(1, 0, 0, 0), false);
    car.rigidbody()->setVelocity({0, 0, 160 / 3.6f});
    frames(15);
    ASSERT_TRUE(captured());
    EXPECT_TRUE(shown(gc->ScreenShotFlash));
    EXPECT_FLOAT_EQ(timeScale(), 0.1f);
    EXPECT_TRUE(trap->Onetime);
    gc->CaptureOKAD();  // back to normal speed at once
    car.rigidbody()->setVelocity(Vec3(0.0f));

    // A second car into the disarmed trap is ignored, also by the too-slow bar.
    CarController& other = prefabs::spawnCar(world, "Other", {-30, 0, 0});
    other.transport({4, 0.5f, 44}, Quat(1, 0, 0, 0), false);
    // 36 km/h is far below 150, so an armed trap would raise the too-slow bar. In 0.6 seconds the
    // car can travel 6 metres, enough to reach the box, and x 4 is within its width.
    other.rigidbody()->setVelocity({0, 0, 10});
    seconds(0.6);
    EXPECT_FALSE(tooSlow());
    EXPECT_EQ(coins(), 0);
    seconds(0.4);
    EXPECT_EQ(coins(), 300);
    EXPECT_TRUE(gc->CoinAnimatnTxt->gameObject().activeSelf());
    EXPECT_EQ(gc->CoinAnimatnTxt->text, "300");
    EXPECT_EQ(gc->Cashparticle->burstCount(), 1);
    // This makes 2.8 seconds since CaptureOKAD(), still disarmed; the next 0.3 pass the
    // three-second mark.
    seconds(1.8);
    EXPECT_TRUE(trap->Onetime);
    seconds(0.3);
    EXPECT_FALSE(trap->Onetime);
}

}  // namespace
}  // namespace cc::testing
