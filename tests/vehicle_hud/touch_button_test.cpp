// The car HUD's driving buttons: smoothed pedals read by the on-screen input
// reader, locked buttons, the nitro charges and the nitro cycle, the front
// wheels grown by a nitro, and the scene wiring the buttons ask for.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "character/PlayerStats.h"
#include "content/prefabs/car_prefab.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "profile/PrefKeys.h"
#include "tests/test_names.h"
#include "vehicle_hud/TouchButtonController.h"

namespace cc::testing {
namespace {

// Each frame therefore moves a pedal by 0.1, and the frame counts in the tests below are worked
// out from that.
constexpr float kStep = 0.02f;  // 10 frames take a held button from 0 to 1

// The car HUD: six buttons under a canvas read by a MobileInputReader, wired
// as the gameplay scene wires them, and a nitro gauge the test sets by hand.
class HudTest : public ::testing::Test {
  protected:
    // Runs after the member initialisers below have built the canvas, buttons, gauge and reader,
    // so only the wiring is left. The brake and steering buttons get no references of their own,
    // as they take no part in the nitro.
    HudTest() {
        canvas.addComponent<Canvas>();
        throttle.RaceBtn = &throttle.gameObject();
        throttle.NosButtn = &nitro.gameObject();
        nitro.NosBtn = true;
        nitro.RaceBtn = &throttle.gameObject();
        nitro.NosButtn = &nitro.gameObject();
        nitro.NosFill = &gauge;
        // The listener is found by its method name, so renaming the method means changing this
        // string too.
        nitroButton().onClick.addListener(nitro, "ClickNosOneTime");
        reader.throttle = &throttle;
        reader.brake = &brake;
        reader.left = &left;
        reader.right = &right;
        reader.handbrake = &handbrake;
        reader.nitro = &nitro;
    }

    // Nothing here sets the controller's button reference, which buttonOf reads; the controller
    // has to pick up the Button itself, so the Button is added first.
    TouchButtonController& button(const std::string& name) {
        GameObject& o = world.createObject(name, &canvas.transform());
        o.addComponent<Button>();
        return o.addComponent<TouchButtonController>();
    }
    static Button& buttonOf(TouchButtonController& c) { return *c.button; }
    Button& nitroButton() { return buttonOf(nitro); }

    void frames(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) world.tick(dt);
    }
    int charges() { return world.prefs().getInt(PrefKeys::NOS, 0); }
    void setCharges(int n) { world.prefs().setInt(PrefKeys::NOS, n); }
    // Counts from the start of the world, so tests compare running totals. The cast relies on the
    // world's analytics being the recorder.
    int nosPressedEvents() {
        const auto& events = static_cast<AnalyticsRecorder&>(world.analytics()).events();
        return int(std::count_if(events.begin(), events.end(),
                                 [](const auto& e) { return e.name == "Nos_Pressed"; }));
    }

    // The order of these members matters: each initialiser uses the ones above it, and button()
    // needs both the world and the canvas. The references point at objects the world owns.
    World world;
    GameObject& canvas = world.createObject("MyCanvas");
    TouchButtonController& throttle = button("RaceBtn");
    TouchButtonController& brake = button("BrakeBtn");
    TouchButtonController& left = button("LeftBtn");
    TouchButtonController& right = button("RightBtn");
    TouchButtonController& handbrake = button("HandBrakeBtn");
    TouchButtonController& nitro = button("NosBtn");
    Image& gauge = world.createObject("NosFill", &canvas.transform()).addComponent<Image>();
    MobileInputReader& reader = canvas.addComponent<MobileInputReader>();
};

// ---- smoothing ----------------------------------------------------------------

TEST_F(HudTest, HeldButtonRisesToOneInAFifthOfASecondAndFallsBackAsFast) {
    buttonOf(brake).pointerDown();
    frames(5);
    EXPECT_NEAR(brake.input, 0.5f, 1e-4f);
    frames(5);
    EXPECT_NEAR(brake.input, 1.0f, 1e-4f);
    frames(20);
    // Exact, unlike the check before it: ten steps of 0.1 may miss 1 by a rounding error, but
    // further frames must clamp to it.
    EXPECT_EQ(brake.input, 1.0f) << "held: stays at 1";

    buttonOf(brake).pointerUp();
    frames(5);
    EXPECT_NEAR(brake.input, 0.5f, 1e-4f);
    frames(5);
    EXPECT_NEAR(brake.input, 0.0f, 1e-4f);
    frames(20);
    EXPECT_EQ(brake.input, 0.0f) << "released: stays at 0";
}

TEST_F(HudTest, LongFramesKeepTheInputWithinZeroToOne) {
    // At 5 a second, a one-second frame would step the input to 5 without the clamp, and back down
    // below 0 on release.
    buttonOf(brake).pointerDown();
    frames(1, 1.0f);
    EXPECT_EQ(brake.input, 1.0f);
    buttonOf(brake).pointerUp();
    frames(1, 1.0f);
    EXPECT_EQ(brake.input, 0.0f);
}

// ---- the reader ---------------------------------------------------------------

struct PressCase {
    const char* name;
    // Object names under MyCanvas, pressed together before the frames run.
    std::vector<std::string> held;
    // Members a case does not name are 0, so each case also checks that its buttons leave the
    // other inputs alone.
    DriveInput want;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of PressCase.
// Without it, a failure would print the raw bytes.
void PrintTo(const PressCase& c, std::ostream* out) {
    *out << c.name;
}

class HudPressTest : public HudTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(HudPressTest, HeldButtonsReachTheInputReader) {
    for (const std::string& name : GetParam().held)
        world.find("MyCanvas/" + name)->getComponent<Button>()->pointerDown();
    frames(10);
    const DriveInput in = reader.read();
    const DriveInput& want = GetParam().want;
    EXPECT_NEAR(in.throttle, want.throttle, 1e-4f);
    EXPECT_NEAR(in.brake, want.brake, 1e-4f);
    EXPECT_NEAR(in.steer, want.steer, 1e-4f);
    EXPECT_NEAR(in.handbrake, want.handbrake, 1e-4f);
    EXPECT_NEAR(in.nitro, want.nitro, 1e-4f);

    for (const std::string& name : GetParam().held)
        world.find("MyCanvas/" + name)->getComponent<Button>()->pointerUp();
    frames(10);
    const DriveInput idle = reader.read();
    // The four pedals cannot go negative, so a sum near 0 means that each of them is. Steering is
    // signed and is checked on its own.
    EXPECT_NEAR(idle.throttle + idle.brake + idle.handbrake + idle.nitro, 0, 1e-4f);
    EXPECT_NEAR(idle.steer, 0, 1e-4f);
}

// gtest allows no spaces in a parameter's name, so the readable case names go through testName
// first.
INSTANTIATE_TEST_SUITE_P(
    Buttons, HudPressTest,
    ::testing::Values(PressCase{"throttle", {"RaceBtn"}, {.throttle = 1}},
                      PressCase{"brake", {"BrakeBtn"}, {.brake = 1}},
                      PressCase{"handbrake", {"HandBrakeBtn"}, {.handbrake = 1}},
                      PressCase{"left", {"LeftBtn"}, {.steer = -1}},
                      PressCase{"right", {"RightBtn"}, {.steer = 1}},
                      PressCase{"both sides cancel", {"LeftBtn", "RightBtn"}, {}},
                      PressCase{
                          "gas and steer", {"RaceBtn", "RightBtn"}, {.throttle = 1, .steer = 1}},
                      // The nitro is held by its click alone.
                      PressCase{"finger on nitro", {"NosBtn"}, {}}),
    [](const auto& info) { return testName(info.param.name); });

TEST_F(HudTest, LockedDrivingButtonReadsZeroAtOnceWhateverTheFinger) {
    for (TouchButtonController* c : {&throttle, &brake}) {
        SCOPED_TRACE(c->gameObject().name);
        buttonOf(*c).pointerDown();
        frames(10);
        ASSERT_EQ(c->input, 1.0f);
        buttonOf(*c).interactable = false;
        // A single frame is enough: a lock drops the input from 1 straight to 0, where a release
        // would take ten frames to fade.
        frames(1);
        EXPECT_EQ(c->input, 0.0f);
        EXPECT_FALSE(c->isPressing);
        buttonOf(*c).pointerDown();  // a finger on a locked button
        frames(5);
        EXPECT_EQ(c->input, 0.0f);
        buttonOf(*c).pointerUp();
        // Unlocked again so that the last check reads a button that could be pressed; its input
        // has to be 0 because it was let go.
        buttonOf(*c).interactable = true;
    }
    EXPECT_EQ(reader.read().throttle, 0.0f);
}

// ---- nitro charges ------------------------------------------------------------

TEST_F(HudTest, PressWithNoChargesGrantsThreeWithoutStartingTheNitro) {
    setCharges(0);
    // With the count at 0, this click only fills it to 3. It is still logged as a press, so the
    // event count goes up on both clicks, while just the second one spends a charge and starts the
    // nitro.
    EXPECT_TRUE(nitroButton().click());
    EXPECT_EQ(charges(), 3);
    EXPECT_TRUE(nitroButton().interactable);
    frames(10);
    EXPECT_EQ(nitro.input, 0.0f);
    EXPECT_EQ(reader.read().throttle, 0.0f);
    EXPECT_EQ(nosPressedEvents(), 1);

    EXPECT_TRUE(nitroButton().click());
    EXPECT_EQ(charges(), 2);
    EXPECT_EQ(nosPressedEvents(), 2);
    frames(10);
    EXPECT_EQ(reader.read().nitro, 1.0f);
}

TEST_F(HudTest, RunningNitroHoldsTheThrottleAndLocksItsButtonUntilTheGaugeDrains) {
    setCharges(2);
    nitroButton().click();
    EXPECT_EQ(charges(), 1);
    EXPECT_TRUE(nitro.isPressing);
    EXPECT_TRUE(throttle.isPressing);
    EXPECT_FALSE(nitroButton().interactable);
    // The lock makes click() return false and the listener does not run, so the count stays at 1.
    EXPECT_FALSE(nitroButton().click()) << "a running nitro takes no second charge";
    EXPECT_EQ(charges(), 1);

    // Locked, the nitro button still rises; lifting a finger off the throttle
    // leaves it held by the nitro.
    buttonOf(throttle).pointerDown();
    // Ten frames with a finger on the throttle while the nitro holds it too. Lifting that finger
    // must not end the nitro's hold, or the car would lose its gas in the middle of a boost.
    frames(10);
    buttonOf(throttle).pointerUp();
    frames(1);
    EXPECT_EQ(nitro.input, 1.0f);
    EXPECT_TRUE(throttle.isPressing);
    EXPECT_EQ(reader.read().throttle, 1.0f);
    EXPECT_EQ(reader.read().nitro, 1.0f);

    gauge.setFillAmount(0.5f);
    frames(1);
    EXPECT_TRUE(nitro.isPressing) << "above 0.2 the nitro burns on";

    // Set to the limit itself, which shows that a gauge exactly at the limit already counts as
    // drained.
    gauge.setFillAmount(TouchButtonController::kDrainedFill);
    frames(1);
    EXPECT_FALSE(nitro.isPressing);
    EXPECT_FALSE(throttle.isPressing);
    EXPECT_TRUE(nitroButton().interactable);
    frames(10);
    EXPECT_EQ(reader.read().throttle, 0.0f);

    // Every frame the gauge stays low, the throttle is let go again.
    buttonOf(throttle).pointerDown();
    frames(1);
    EXPECT_FALSE(throttle.isPressing);
    buttonOf(throttle).pointerUp();

    // With the gauge refilled, the last charge works as usual and holds the throttle again, so the
    // drained state leaves nothing behind.
    gauge.setFillAmount(1);
    nitroButton().click();
    EXPECT_EQ(charges(), 0);
    EXPECT_TRUE(throttle.isPressing);
}

// At 0.1 the gauge is already under the limit when the nitro is clicked. The click takes the
// charge and presses the nitro but leaves the throttle alone, and the next frame sees the low
// gauge and lets go. The charge is not given back.
TEST_F(HudTest, PressOnALowGaugeSpendsAChargeButIsLetGoOnTheNextFrame) {
    setCharges(1);
    gauge.setFillAmount(0.1f);
    nitroButton().click();
    EXPECT_EQ(charges(), 0);
    EXPECT_TRUE(nitro.isPressing);
    EXPECT_FALSE(throttle.isPressing);
    frames(1);
    EXPECT_FALSE(nitro.isPressing);
    EXPECT_TRUE(nitroButton().interactable);
}

TEST_F(HudTest, HidingTheHudMidNitroLetsGoAndUnlocksTheNitroButton) {
    setCharges(2);
    nitroButton().click();
    frames(10);
    // No frame runs before the checks, so hiding the HUD does the reset itself. A hidden button
    // gets no update to do it later, and the nitro would come back still locked.
    canvas.setActive(false);  // the player gets out
    EXPECT_EQ(nitro.input, 0.0f);
    EXPECT_FALSE(nitro.isPressing);
    EXPECT_FALSE(throttle.isPressing);
    EXPECT_TRUE(nitroButton().interactable);

    canvas.setActive(true);
    // Showing the HUD again does not resume the old burn. The charge it took is spent: 2 became 1
    // at the first click, and the click below takes the last.
    frames(10);
    EXPECT_EQ(reader.read().nitro, 0.0f);
    EXPECT_TRUE(nitroButton().click());
    EXPECT_EQ(charges(), 0);
}

TEST_F(HudTest, WiringCheckAsksForTheGaugeAndNitroButtonWhereTheyAreUsed) {
    EXPECT_TRUE(unsetRequiredReferences(world).empty()) << "brake, steering: nothing to wire";
    nitro.NosFill.reset();
    throttle.NosButtn.reset();
    // The gauge is asked for on the nitro button alone, and NosButtn on the throttle. The list
    // follows the order in which the buttons were created, not the order of the resets above.
    EXPECT_EQ(unsetRequiredReferences(world),
              (std::vector<std::string>{"MyCanvas/RaceBtn: TouchButtonController.NosButtn",
                                        "MyCanvas/NosBtn: TouchButtonController.NosFill"}));
}

// A copy must have its references and its click listeners turned to its own buttons. Each half
// acts on one HUD and checks that the other does not react.
TEST_F(HudTest, CopiedHudListensToItsOwnButtons) {
    GameObject& copy = world.instantiate(canvas);
    auto* copyThrottle =
        copy.transform().find("RaceBtn")->gameObject().getComponent<TouchButtonController>();
    auto* copyNitro =
        copy.transform().find("NosBtn")->gameObject().getComponent<TouchButtonController>();
    ASSERT_TRUE(copyThrottle && copyNitro);
    EXPECT_EQ(copyThrottle->NosButtn.get(), &copyNitro->gameObject());

    copyThrottle->button->pointerDown();
    EXPECT_TRUE(copyThrottle->isPressing);
    EXPECT_FALSE(throttle.isPressing);
    buttonOf(throttle).pointerDown();
    buttonOf(throttle).pointerUp();
    EXPECT_TRUE(copyThrottle->isPressing) << "the original's release is not the copy's";
    copyThrottle->button->pointerUp();
    EXPECT_FALSE(copyThrottle->isPressing);

    // Charges live in the world's prefs, so both HUDs draw on the same count even though their
    // buttons are separate.
    setCharges(1);
    copyNitro->button->click();
    EXPECT_TRUE(copyNitro->isPressing);
    EXPECT_FALSE(nitro.isPressing);
    EXPECT_EQ(charges(), 0);
}

// ---- with a car ---------------------------------------------------------------

class HudCarTest : public HudTest {
  protected:
    // The car is spawned by the member initialiser below, before this body adds the ground. No
    // tick comes in between, so it does not fall; the ground's top is at y = 0.
    HudCarTest() {
        GameObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({2000, 1, 2000});
        car.gameObject().addComponent<PlayerStats>();
        VehicleSceneManager::of(world).registerPlayer(car);
    }
    CarController& car = prefabs::spawnCar(world, "Car", {0, 0, 0});
};

TEST_F(HudCarTest, NitroBurnsThroughTheReaderUntilTheGaugeDrains) {
    // Here the gauge follows the car's real nitro, so the burn ends by itself; the tests that set
    // the fill by hand leave this component out.
    gauge.gameObject().addComponent<NitroGauge>();
    setCharges(1);
    frames(25);  // the car settles on its wheels
    ASSERT_EQ(gauge.fillAmount(), 1.0f);
    nitroButton().click();
    frames(15);
    EXPECT_TRUE(car.nitroBurning());
    EXPECT_EQ(car.throttleInput(), 1.0f);

    // 0.8 of the gauge at 0.2 a second, from the click.
    int frame = 15;
    // Counting starts at 15 for the frames already run since the click. The cap of 400 frames, 8
    // s, makes a nitro that never ends fail the time check below instead of hanging.
    while (!nitroButton().interactable && frame < 400) {
        frames(1);
        ++frame;
    }
    // From a full gauge to the 0.2 limit at 0.2 a second is 4 s, or 200 frames, give or take 5.
    EXPECT_NEAR(frame * kStep, 4.0f, 0.1f);
    frames(15);
    EXPECT_FALSE(car.nitroBurning());
    EXPECT_EQ(car.nitroInput(), 0.0f);
    EXPECT_EQ(car.throttleInput(), 0.0f);
    EXPECT_EQ(charges(), 0);
}

// PlayerStats's front-wheel references, by their names in its field list:
// vehicle condition adds them, and the tests below wait for it.
struct WheelCase {
    const char* name;
    bool left, right;  // which references stay set
};

void PrintTo(const WheelCase& c, std::ostream* out) {
    *out << c.name;
}

class HudWheelTest : public HudCarTest, public ::testing::WithParamInterface<WheelCase> {
  protected:
    // Reads one axis to stand for the wheel's size.
    float scaleOf(GameObject& w) { return w.transform().localScale().y; }
};

TEST_P(HudWheelTest, NitroGrowsTheSetFrontWheelsAndTheyShrinkBackOnceDrained) {
    frames(1);  // PlayerStats takes its wheels on its first frame
    PlayerStats& stats = *car.gameObject().getComponent<PlayerStats>();
    ASSERT_TRUE(stats.wheelCollideL && stats.wheelCollideR) << "PlayerStats holds its two wheels";
    // Taken before the resets below, which would otherwise leave no way to reach a wheel whose
    // reference is cleared. Such a wheel must stay at scale 1 throughout.
    GameObject* wl = &stats.wheelCollideL->gameObject();
    GameObject* wr = &stats.wheelCollideR->gameObject();
    if (!GetParam().left) stats.wheelCollideL.reset();
    if (!GetParam().right) stats.wheelCollideR.reset();
    const float want = TouchButtonController::kNitroWheelScale;

    setCharges(1);
    nitroButton().click();
    frames(25);
    // Half a second in, the wheel is halfway from 1 to 2, so growing takes a second; the 25 frames
    // after this finish it.
    EXPECT_NEAR(scaleOf(*wl), GetParam().left ? 1.5f : 1.0f, 0.03f);
    frames(25);
    EXPECT_NEAR(scaleOf(*wl), GetParam().left ? want : 1.0f, 1e-4f);
    EXPECT_NEAR(scaleOf(*wr), GetParam().right ? want : 1.0f, 1e-4f);

    gauge.setFillAmount(0.1f);
    // 13 frames are 0.26 s of a half-second shrink, so the scale should be near 2 - 0.52 = 1.48.
    // The 13 after them bring the total to 0.52 s, just past the end.
    frames(13);
    if (GetParam().left) {
        EXPECT_NEAR(scaleOf(*wl), 1.5f, 0.05f);
    }
    frames(13);
    EXPECT_NEAR(scaleOf(*wl), 1.0f, 1e-4f) << "back at 1 in 0.5 s, for all the frames it ran";
    EXPECT_NEAR(scaleOf(*wr), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(References, HudWheelTest,
                         ::testing::Values(WheelCase{"both", true, true},
                                           WheelCase{"left only", true, false},
                                           WheelCase{"right only", false, true}),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(HudCarTest, WheelsOfACarLeftMidNitroShrinkBack) {
    frames(1);
    PlayerStats& stats = *car.gameObject().getComponent<PlayerStats>();
    ASSERT_TRUE(stats.wheelCollideL) << "PlayerStats holds its wheels";
    GameObject* wl = &stats.wheelCollideL->gameObject();
    setCharges(1);
    nitroButton().click();
    // One second, the full time the wheels need to grow, so the shrink starts from scale 2.
    frames(50);
    ASSERT_NEAR(wl->transform().localScale().y, 2.0f, 1e-4f);

    // Getting out: no active vehicle, then the car HUD goes.
    VehicleSceneManager::of(world).deRegisterPlayer();
    VehicleSceneManager::of(world).setActivePlayerVehicle(nullptr);
    // By now no active vehicle is left to find the wheels through, and the button itself is
    // hidden. The shrink has to reach the wheels that were grown and run on without the HUD, or
    // the car left behind would keep its big wheels.
    canvas.setActive(false);
    frames(26);
    EXPECT_NEAR(wl->transform().localScale().y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace cc::testing
