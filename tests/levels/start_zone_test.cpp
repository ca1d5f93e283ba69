// Start zones: slow motion and the prompt while the player's car is inside,
// the label's countdown, leaving and declining, and the wooden-ramp zone
// starting its mode by itself.
#include <string>
#include <vector>

#include "levels/Level_Play.h"
#include "levels/Level_Play_MegaRamp.h"
#include "levels/Level_Play_Race.h"
#include "levels/Level_Play_WoodenRamp.h"
#include "tests/levels/levels_fixture.h"

namespace cc::testing {
namespace {

// The members are public because the case table below, outside the class, takes the address of
// make.
class StartZoneTest : public LevelsTest {
  public:
    // Attaches the label before the caller runs a frame, so the zone has it from its first update.
    // Each call uses the same position, so two zones made in one test overlap.
    template <class Zone>
    Zone& zone() {
        GameObject& o = triggerBox("Zone", {0, 1, 0});
        Zone& z = o.addComponent<Zone>();
        z.Timer = &world.createObject("Label").addComponent<Text>();
        return z;
    }
    // Wraps the member template in a static function, giving the case table one pointer type for
    // all zone classes, with the result seen as the StartZone base.
    template <class Zone>
    static StartZone& make(StartZoneTest& t) {
        return t.zone<Zone>();
    }
    bool anyPromptShown() const {
        return shown(gc->Game_Elements.objectivePanel) ||
               shown(gc->Game_Elements.objectivePanel_Woodramp);
    }
};

struct ZoneCase {
    const char* name;
    StartZone& (*make)(StartZoneTest&);
    // A pointer to member can be written in the table before any GameController exists; the test
    // applies it to its own controller later.
    Ref<GameObject> Game_Dialogues::*prompt;  // null: no GameController panel
};

void PrintTo(const ZoneCase& c, std::ostream* out) {
    *out << c.name;
}

class CountingZoneTest : public StartZoneTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(CountingZoneTest, PlayerCarSlowsTheGameAndTheLabelCyclesWhileItStays) {
    const ZoneCase& c = GetParam();
    StartZone& z = c.make(*this);
    GameObject& car = mover("Player", {30, 1, 0});
    frames(2);
    EXPECT_EQ(z.Timer->text, "5") << "at rest the label shows the full count";

    moveTo(car, {0, 1, 0});
    frames(1);
    ASSERT_TRUE(z.TimerReset);
    EXPECT_FLOAT_EQ(timeScale(), 0.1f);
    if (c.prompt)
        EXPECT_TRUE(shown(gc->Game_Elements.*c.prompt));
    else
        EXPECT_FALSE(anyPromptShown());

    // 0.7 units per real second (the entering frame still ran at full speed):
    // the label runs 4..0, wraps every 7.1 s or so and goes round again for as
    // long as the car stays.
    std::vector<std::string> labels;
    std::vector<int> wraps;
    // 15 s at 0.7 units per second is 10.5 units: two full counts of 5 and half a unit more. That
    // is why the expected list ends with "4" just after the second wrap.
    for (int frame = 1; frame <= 60 * 15; ++frame) {
        world.tick(1.0f / 60.0f);
        const std::string& text = z.Timer->text;
        // Stores a label only when it changes, so the list holds the sequence and not 900 entries.
        if (labels.empty() || labels.back() != text) {
            labels.push_back(text);
            // While counting, the label shows "5" only as the count starts over, so it marks the
            // wrap frames.
            if (text == "5") wraps.push_back(frame);
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"4", "3", "2", "1", "0", "5", "4", "3", "2", "1",
                                                "0", "5", "4"}));
    ASSERT_EQ(wraps.size(), 2u);
    // One round takes 5 / 0.7, about 7.14 s. The tolerance of 0.05 s is three frames.
    EXPECT_NEAR((wraps[1] - wraps[0]) / 60.0, 5 / 0.7, 0.05);
    EXPECT_FLOAT_EQ(timeScale(), 0.1f) << "still waiting for an answer";
    EXPECT_TRUE(z.TimerReset);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, CountingZoneTest,
    ::testing::Values(
        ZoneCase{"Level_Play", &StartZoneTest::make<Level_Play>, &Game_Dialogues::objectivePanel},
        ZoneCase{"Level_Play_Race", &StartZoneTest::make<Level_Play_Race>, nullptr},
        ZoneCase{"Level_Play_MegaRamp", &StartZoneTest::make<Level_Play_MegaRamp>, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartZoneTest, OnlyThePlayerStartsItButAnythingLeavingEndsIt) {
    Level_Play& z = zone<Level_Play>();
    GameObject& car = mover("Player", {30, 1, 0});
    // Stands in the zone before the car arrives, so its later exit is the only event at that
    // moment.
    GameObject& dog = mover("Pet", {0, 1, 0});  // inside from the start
    frames(3);
    EXPECT_FALSE(z.TimerReset) << "a collider without the Player tag changes nothing";
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FALSE(anyPromptShown());

    moveTo(car, {0, 1, 0});
    frames(1);
    ASSERT_TRUE(z.TimerReset);
    realSeconds(2);
    // Two real seconds take off about 1.4 units, leaving roughly 3.6.
    EXPECT_LT(z.TimeRem, 4);

    moveTo(dog, {-30, 1, 0});  // the dog wanders off; the car is still inside
    // Entering starts the zone and merely staying does not: the car is inside for this whole half
    // second and the count remains at 5.
    realSeconds(0.5);
    EXPECT_FALSE(z.TimerReset);
    EXPECT_FLOAT_EQ(z.TimeRem, 5);
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FALSE(shown(gc->Game_Elements.objectivePanel));
    EXPECT_EQ(z.Timer->text, "5");

    // Declining from the prompt does the same as leaving.
    moveTo(car, {30, 1, 0});
    // After the dog's exit the car must leave and come back, since only a new entry starts the
    // prompt again.
    frames(2);
    moveTo(car, {0, 1, 0});
    frames(2);
    ASSERT_TRUE(z.TimerReset);
    ASSERT_TRUE(shown(gc->Game_Elements.objectivePanel));
    EXPECT_EQ(z.call("declin"), "");
    EXPECT_FALSE(z.TimerReset);
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FALSE(shown(gc->Game_Elements.objectivePanel));
}

TEST_F(StartZoneTest, EachClassKeepsItsOwnInstance) {
    zone<Level_Play>();
    Level_Play_Race& race = zone<Level_Play_Race>();
    Level_Play& b = zone<Level_Play>();
    frames(1);
    // Starting the second Level_Play replaces the first as Instance, while the race zone keeps its
    // own.
    EXPECT_EQ(Level_Play::Instance, &b) << "the last one to start";
    EXPECT_EQ(Level_Play_Race::Instance, &race);
    EXPECT_EQ(Level_Play_WoodenRamp::Instance, nullptr);
    world.destroy(b.gameObject());
    frames(1);
    // The first Level_Play zone is still alive, but it does not take the place back.
    EXPECT_EQ(Level_Play::Instance, nullptr) << "not left dangling";
}

class WoodenRampExpiryTest : public StartZoneTest, public ::testing::WithParamInterface<bool> {};

// Both runs reach the end of the count. Unaccepted, the zone starts its mode and restores normal
// speed; accepted, it only starts counting again, still in slow motion.
TEST_P(WoodenRampExpiryTest, StartsItsLevelWhenTheCountRunsOutUnlessAccepted) {
    const bool accepted = GetParam();
    auto& z = zone<Level_Play_WoodenRamp>();
    z.accepted = accepted;
    // A text the zone would not write itself, so any early write to the label is noticed.
    z.Timer->text = "ready";
    GameObject& car = mover("Player", {30, 1, 0});
    frames(2);
    EXPECT_EQ(z.Timer->text, "ready") << "the label only changes while counting";

    moveTo(car, {0, 1, 0});
    frames(1);
    ASSERT_TRUE(z.TimerReset);
    EXPECT_TRUE(shown(gc->Game_Elements.objectivePanel_Woodramp));
    // 6.8 s uses up 4.76 of the 5 units. With the 0.4 s below it comes to 5.04, just past the end.
    realSeconds(6.8);
    EXPECT_EQ(mode(), 0) << "not before about 7 real seconds";
    realSeconds(0.4);
    if (!accepted) {
        EXPECT_EQ(mode(), int(GameMode::WoodenRamp));
        EXPECT_FLOAT_EQ(timeScale(), 1);
        EXPECT_FALSE(shown(gc->Game_Elements.objectivePanel_Woodramp));
        // The event must be the latest one recorded, so anything logged after it would break this
        // check.
        EXPECT_EQ(ads.events->events().back().name, "Accept_Mission_Wooden_Ramp");
    } else {
        EXPECT_EQ(mode(), 0);
        EXPECT_FLOAT_EQ(timeScale(), 0.1f);
        EXPECT_GT(z.TimeRem, 4) << "it just restarted from 5";
    }
}

INSTANTIATE_TEST_SUITE_P(Accepted, WoodenRampExpiryTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Accepted" : "Open"; });

TEST_F(StartZoneTest, DecliningTheWoodenRampThroughTheControllerResetsTheZone) {
    auto& z = zone<Level_Play_WoodenRamp>();
    GameObject& car = mover("Player", {30, 1, 0});
    frames(1);
    moveTo(car, {0, 1, 0});
    frames(1);
    ASSERT_TRUE(z.TimerReset);
    // Lets the count fall to about 4.3, so that finding 5 again proves a reset.
    realSeconds(1);
    gc->DeclineMissionWoodRamp();
    EXPECT_FALSE(z.TimerReset);
    EXPECT_FLOAT_EQ(z.TimeRem, 5);
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FALSE(shown(gc->Game_Elements.objectivePanel_Woodramp));
    EXPECT_EQ(mode(), 0);
}

}  // namespace
}  // namespace cc::testing
