// The race finish line: the first to cross decides, once per scene load.
#include <string>

#include <gmock/gmock.h>

#include "levels/RaceLevelComp.h"
#include "tests/levels/levels_fixture.h"
#include "tests/platform/log_capture.h"

namespace cc::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Resumes one character past each hit, so overlapping matches count as well: "aa" occurs twice in
// "aaa".
int occurrences(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

// The two racers come from member initializers, so they already exist when the constructor body
// places the finish line and runs the first frame.
class RaceFinishTest : public LevelsTest {
  protected:
    RaceFinishTest() {
        finish = &triggerBox("FinishLine", {0, 1, 0}).addComponent<RaceLevelComp>();
        track = &world.createObject("RacingTrack");
        finish->RacingTrack = track;
        // Starting from mode 1 gives the later checks for mode 0 something to detect; with 0 from
        // the start a missing reset would go unnoticed.
        world.prefs().setInt(PrefKeys::Mode, 1);
        frames(1);
    }
    // Leaves the racer standing on the line. To cross a second time it must first be moved away
    // for a frame.
    void cross(GameObject& o) {
        moveTo(o, {0, 1, 0});
        frames(1);
    }

    LogCapture log;
    RaceLevelComp* finish = nullptr;
    GameObject* track = nullptr;
    GameObject& player = mover("Player", {30, 1, 0});
    GameObject& opponent = mover("AI", {-30, 1, 0});
};

TEST_F(RaceFinishTest, PlayerFirstWinsThenPaysAndShowsThePanel) {
    const int before = coins();
    cross(player);
    EXPECT_TRUE(finish->levelEnded);
    EXPECT_THAT(log.text(), HasSubstr("Player entered first. Level won."));
    EXPECT_THAT(log.text(), HasSubstr("Level won!"));

    // The two waits bracket the payout, which falls between 1.4 and 1.6 s after the crossing. The
    // panel follows between 4.4 and 4.6 s.
    seconds(1.4);
    EXPECT_EQ(coins(), before);
    seconds(0.2);
    EXPECT_EQ(coins(), before + 400);
    EXPECT_FALSE(shown(gc->ParkComple));

    seconds(2.8);
    EXPECT_FALSE(shown(gc->ParkComple));
    seconds(0.2);
    EXPECT_TRUE(shown(gc->ParkComple));
    EXPECT_FALSE(track->activeSelf());
    EXPECT_EQ(mode(), 0) << "the level was reset";
    EXPECT_TRUE(shown(gc->StarterTriggers));

    // An opponent crossing afterwards only logs.
    cross(opponent);
    EXPECT_THAT(log.text(), HasSubstr("AI entered after Player. Level failed."));
    // Longer than the roughly 4.7 s by which the losing test sees both failure displays, so a
    // failure started by the late opponent would show here.
    seconds(5);
    EXPECT_FALSE(shown(gc->Game_Elements.levelFailedText));
    EXPECT_FALSE(shown(gc->Game_Elements.LevelFailed));
    EXPECT_EQ(coins(), before + 400);
}

TEST_F(RaceFinishTest, OpponentFirstThenPlayerFailsOnce) {
    const int before = coins();
    cross(opponent);
    EXPECT_THAT(log.text(), HasSubstr("AI entered first. Waiting for player."));
    // An opponent alone settles nothing; the level ends only when the player arrives.
    EXPECT_FALSE(finish->levelEnded);

    cross(player);
    EXPECT_THAT(log.text(), HasSubstr("Player entered after AI. Level failed."));
    EXPECT_THAT(log.text(), HasSubstr("Level failed!"));
    EXPECT_THAT(log.text(), Not(HasSubstr("Level won!")));

    seconds(1.4);
    EXPECT_FALSE(shown(gc->Game_Elements.levelFailedText));
    seconds(0.2);
    EXPECT_TRUE(shown(gc->Game_Elements.levelFailedText)) << "GameController's waterfail";
    EXPECT_EQ(mode(), 0) << "and the level reset";

    // Crossing again decides nothing more.
    moveTo(player, {30, 1, 0});
    // This frame lets the exit register, so the next move counts as a new entry.
    frames(1);
    cross(player);
    // The log is never cleared, so one occurrence covers both crossings.
    EXPECT_EQ(occurrences(log.text(), "Level failed!"), 1);
    seconds(3.1);
    EXPECT_TRUE(shown(gc->Game_Elements.LevelFailed));
    EXPECT_FLOAT_EQ(timeScale(), 0);
    EXPECT_EQ(coins(), before);
}

TEST_F(RaceFinishTest, OtherCollidersAreNotRacers) {
    // The tag decides who is a racer: "Character" sets neither of the two entry flags.
    cross(mover("Character", {30, 1, 5}));
    EXPECT_FALSE(finish->playerEntered);
    EXPECT_FALSE(finish->aiEntered);
}

}  // namespace
}  // namespace cc::testing
