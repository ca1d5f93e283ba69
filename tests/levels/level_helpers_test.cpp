// GameController members reached by name: what exists is read and written
// through the controller's field list, what does not reads as empty.
#include "levels/level_helpers.h"
#include "tests/levels/levels_fixture.h"

namespace cc::testing {
namespace {

using LevelHelpersTest = LevelsTest;

TEST_F(LevelHelpersTest, GameControllerMembersByName) {
    gc->PlayingMission = true;
    EXPECT_TRUE(levels::gameControllerFlag("PlayingMission"));
    gc->PlayingMission = false;
    EXPECT_FALSE(levels::gameControllerFlag("PlayingMission"));
    gc->inCar = true;
    EXPECT_TRUE(levels::gameControllerFlag("inCar"));
    // A shown value is read while it is visited, not through a stale pointer.
    EXPECT_TRUE(levels::gameControllerFlag("instance"));
    // Members of a nested record are not the controller's own.
    EXPECT_EQ(levels::gameControllerRef("LevelComplete"), nullptr);
    EXPECT_FALSE(levels::gameControllerFlag("NoSuchFlag"));
    EXPECT_EQ(levels::gameControllerRef("NoSuchObject"), nullptr);

    GameObject& cam = world.createObject("Cam");
    EXPECT_TRUE(levels::setGameControllerObject("TpsCam", &cam));
    EXPECT_EQ(gc->TpsCam.get(), &cam);
    EXPECT_EQ(levels::gameControllerRef("TpsCam"), &cam);
    EXPECT_FALSE(levels::setGameControllerObject("NoSuchObject", &cam));

    world.destroy(gc->gameObject());
    frames(1);
    EXPECT_FALSE(levels::gameControllerFlag("inCar"));
    EXPECT_EQ(levels::gameControllerRef("TpsCam"), nullptr);
}

}  // namespace
}  // namespace cc::testing
