// The fortune wheel: the target and prize rules, the layout that puts the
// drawn target under the pointer, the ticks, the countdown and its stamps.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "content/frontend/fortune_wheel_ui.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/physics2d.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "rewards/FortuneWheel.h"
#include "rewards/FortuneWheelConfig.h"
#include "rewards/TimerForSpin.h"

namespace cc {
namespace {

// Each draw is fed back as the last target for the next one, so the no-repeat rule is checked
// along a chain of 2000 draws. The set then shows that the rule does not starve any of the eleven
// values.
TEST(FortuneWheelRules, ATargetNeverRepeatsTheLastAndIsNeverEleven) {
    std::mt19937 rng(7);
    // The upper bound is exclusive, while uniform_int_distribution includes both ends, hence hi -
    // 1: a call with 0 and 11 yields 0 to 10.
    auto range = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi - 1)(rng);
    };
    std::set<int> seen;
    int last = 2;
    for (int i = 0; i < 2000; ++i) {
        const int t = drawTarget(last, range);
        ASSERT_NE(t, last);
        ASSERT_GE(t, 0);
        ASSERT_LE(t, 10);
        seen.insert(t);
        last = t;
    }
    EXPECT_EQ(seen.size(), 11u) << "every target 0 to 10 comes up";
}

// The arguments are degrees per segment, target and whole turns. Target 5 at 30 degrees is 150,
// and three turns add 1080, giving 1230. Target 0 adds nothing, so one turn is exactly 360.
TEST(FortuneWheelRules, TheFinalAngleIsTheTargetsSegmentPlusWholeTurns) {
    EXPECT_FLOAT_EQ(finalAngle(30, 5, 3), 3 * 360 + 150);
    EXPECT_FLOAT_EQ(finalAngle(30, 0, 1), 360);
}

// Texts are compared letter for letter, so a change of wording in the prize table must be made
// here too. In the two coin rows doublingCoins is half the amount named in the text: 500 for 1000
// and 100 for 200. Segments 4 and 10 give the same free spin and differ only in the double button.
TEST(FortuneWheelRules, TheSegmentTableSaysAndGivesWhatItShould) {
    struct Case {
        int segment;
        const char* reveal;
        bool doubleButton;
        int nitro, spins, doublingCoins;
        const char* doubled;
    };
    const Case cases[] = {
        {0, "YOU HAVE RECEIVE NOS", true, 1, 0, 0, "YOU HAVE RECEIVE FREE NOS"},
        {4, "YOU HAVE RECEIVE FREE SPIN", false, 0, 1, 0, "YOU HAVE RECEIVE FREE SPIN"},
        {5, "YOU HAVE RECEIVE 1000", true, 0, 0, 500, "YOU HAVE RECEIVE 1000"},
        {7, "TRY AGAIN", false, 0, 0, 0, "TRY AGAIN"},
        {10, "YOU HAVE RECEIVE FREE SPIN", true, 0, 1, 0, "YOU HAVE RECEIVE FREE SPIN"},
        {11, "YOU HAVE RECEIVE 200", true, 0, 0, 100, "YOU HAVE RECEIVE 200"},
    };
    for (const Case& c : cases) {
        const SegmentPrize* p = segmentPrize(c.segment);
        // An assertion rather than an expectation, because the lines below read through the
        // pointer.
        ASSERT_TRUE(p) << c.segment;
        EXPECT_STREQ(p->reveal, c.reveal) << c.segment;
        EXPECT_EQ(p->doubleButton, c.doubleButton) << c.segment;
        EXPECT_EQ(p->nitro, c.nitro) << c.segment;
        EXPECT_EQ(p->spins, c.spins) << c.segment;
        EXPECT_EQ(p->doublingCoins, c.doublingCoins) << c.segment;
        EXPECT_STREQ(p->doubled, c.doubled) << c.segment;
    }
    // Segments run from 0 to 11; an index just outside either end gives null, which a caller has
    // to check for.
    EXPECT_EQ(segmentPrize(12), nullptr);
    EXPECT_EQ(segmentPrize(-1), nullptr);
}

// The minus sign does not count as a digit, so -1500 gets one comma and no comma follows the sign.
TEST(FortuneWheelRules, ValuesAreGroupedByThousands) {
    EXPECT_EQ(GetValueFormated(0), "0");
    EXPECT_EQ(GetValueFormated(999), "999");
    EXPECT_EQ(GetValueFormated(1000), "1,000");
    EXPECT_EQ(GetValueFormated(1234567), "1,234,567");
    EXPECT_EQ(GetValueFormated(-1500), "-1,500");
}

// Hours are not carried over into days, so a full day reads 24:00:00. The first case is 3909
// seconds: one hour, five minutes and nine seconds.
TEST(SpinCountdown, HoursTakeOneDigitMinutesAndSecondsTwo) {
    EXPECT_EQ(countdownText(std::chrono::seconds(3600 + 5 * 60 + 9)), "Next Free Spin: 1:05:09");
    EXPECT_EQ(countdownText(std::chrono::seconds(24 * 3600)), "Next Free Spin: 24:00:00");
    EXPECT_EQ(countdownText(std::chrono::seconds(59)), "Next Free Spin: 0:00:59");
}

// The countdown over a device clock the test moves.
class SpinCountdownTest : public ::testing::Test {
  protected:
    SpinCountdownTest() {
        auto d = std::make_unique<FakeDevice>();
        // The raw pointer is taken before the device moves into the world, so that tests can still
        // shift its clock.
        device = d.get();
        world.setDevice(std::move(d));
        // The builder runs at each load and points timer and text at the new objects, so a test
        // must read them through these members after open() and not keep older copies.
        world.registerScene("Timer", [this](World& w, Scene&) {
            GameObject& o = w.createObject("TimerForSpin");
            timer = &o.addComponent<TimerForSpin>();
            GameObject& label = w.createObject("timerText", &o.transform());
            text = &label.addComponent<Text>();
            timer->timerText = Ref<Text>(*text);
        });
        world.registerScene("Empty", [](World& w, Scene&) { w.createObject("Nothing"); });
    }
    void open() {
        world.loadSceneNow("Timer");
        world.tick(1.0f / 60.0f);
    }
    int spins() { return world.prefs().getInt("SpinAvail", 0); }

    World world;
    FakeDevice* device = nullptr;
    TimerForSpin* timer = nullptr;
    Text* text = nullptr;
};

TEST_F(SpinCountdownTest, ADayAfterTheStampOneSpinIsPaidAndTheNextDayStarts) {
    open();
    EXPECT_EQ(text->text, "Next Free Spin: 24:00:00");
    // The two shifts add up to exactly one day. The first stops 3909 seconds short of it, the same
    // 1:05:09 as in the text test above.
    device->clockShift += std::chrono::seconds(24 * 3600 - 3909);
    world.tick(1.0f / 60.0f);
    EXPECT_EQ(text->text, "Next Free Spin: 1:05:09");
    device->clockShift += std::chrono::seconds(3909);
    world.tick(1.0f / 60.0f);
    EXPECT_EQ(text->text, "One Free Spin Available");
    EXPECT_EQ(spins(), 1);
    // The countdown switches its object off after paying but does not destroy it, so its text can
    // still be read.
    EXPECT_FALSE(timer->gameObject().activeSelf());
    open();  // reopened at once: a new day, nothing more
    EXPECT_EQ(text->text, "Next Free Spin: 24:00:00");
    EXPECT_EQ(spins(), 1);
}

// An unreadable stamp pays one spin at the first opening. The second opening pays nothing and
// shows a full day, so the first must have left a readable stamp behind. 2026-02-30 has the right
// form but names a day that does not exist.
TEST_F(SpinCountdownTest, AGarbledOrFutureStampNeverPaysTwice) {
    struct Case {
        const char* stamp;
        int paid;  // spins paid on opening
    };
    const Case cases[] = {{"yesterday-ish", 1},
                          {"2026-02-30T00:00:00Z", 1},
                          {"", 1},
                          {"9999-01-01T00:00:00Z", 0}};  // ahead of the clock: a day from now
    for (const Case& c : cases) {
        // With no countdown open: an open one stores its own stamp as it closes.
        world.loadSceneNow("Empty");
        // The cases share one store, so the spins are put back to zero before each.
        world.prefs().setInt("SpinAvail", 0);
        world.prefs().setString("TIMER_KEY", c.stamp);
        open();
        EXPECT_EQ(spins(), c.paid) << c.stamp;
        open();
        EXPECT_EQ(spins(), c.paid) << c.stamp << ": opened again";
        EXPECT_EQ(text->text, "Next Free Spin: 24:00:00") << c.stamp;
    }
}

// Runs on the wheel that the real UI builder makes, with its pins and physics. The parts are
// filled in while the scene loads, so wheel() is usable only after that.
class WheelTest : public ::testing::Test {
  protected:
    WheelTest() {
        world.registerScene("Wheel", [this](World& w, Scene&) {
            FortuneWheelOptions o;
            o.active = true;
            parts = buildFortuneWheel(w, o);
        });
        world.loadSceneNow("Wheel");
        world.tick(1.0f / 60.0f);
    }
    FortuneWheel& wheel() { return *parts.wheel; }
    void turnTo(float degrees) {
        wheel().wheelToRotate->setLocalEulerAngles({0, degrees, 0});
        // Setting the angle only moves the wheel; the tick lets the physics and the pins respond
        // to it.
        world.tick(1.0f / 60.0f);
    }

    World world;
    FortuneWheelParts parts;
};

TEST_F(WheelTest, EveryTargetStopsUnderThePointer) {
    // Each spin sweeps forward from where the last stopped, one or more turns.
    for (int turns : {1, 3})
        for (int target = 0; target < 12; ++target) {
            // Adding a turn before fmod brings a negative angle into 0 to 360: -30 becomes 330.
            float at = std::fmod(wheel().wheelToRotate->localEulerAngles().y + 360.0f, 360.0f);
            // The goal counts from zero, not from the present angle. From 150, target 6 with one
            // turn has its goal at 540: steps of 25 lead to 525, and the last move covers the
            // remaining 15. A step is smaller than one of the twelve segments, so none is jumped
            // over.
            const float goal = finalAngle(wheel().anglePerReward, target, turns);
            while (at + 25 < goal) turnTo(at += 25);
            turnTo(goal);
            EXPECT_EQ(wheel().SelectedReward(), target) << "turns " << turns;
        }
}

// Eleven hits in a row outnumber the sources. The pool must stay at five, all of them playing,
// instead of growing with each hit.
TEST_F(WheelTest, PinsTickAtMostFiveAtOnce) {
    for (int i = 0; i < 11; ++i) wheel().PlayHitClip();
    int playing = 0;
    for (const auto& s : wheel().audSource) playing += s->isPlaying() ? 1 : 0;
    EXPECT_EQ(wheel().audSource.size(), 5u);
    EXPECT_EQ(playing, 5);
}

TEST_F(WheelTest, ASweepPastThePinsTicksThem) {
    // Building the wheel and its first tick may already have reported contacts, so only the
    // increase counts.
    const int before = parts.root->getComponentInChildren<Physics2DSpace>()->contactsReported();
    // Ten positions, 0 to 360, and so ten ticks. More than twelve new contacts from them means
    // that at least one tick reported several pins.
    for (int a = 0; a <= 360; a += 40) turnTo(float(a));
    int playing = 0;
    for (const auto& s : wheel().audSource) playing += s->isPlaying() ? 1 : 0;
    EXPECT_GT(parts.root->getComponentInChildren<Physics2DSpace>()->contactsReported(),
              before + 12);
    EXPECT_GT(playing, 0);
}

}  // namespace
}  // namespace cc
