// Level selection: which buttons open, and how they are ordered and wired.
#include <gtest/gtest.h>

#include "content/frontend/level_selection_scene.h"
#include "frontend/LevelSelection.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "profile/SaveData.h"

namespace cc {
namespace {

// Checks which level buttons open and what a press on one stores. A table drives levelOpen on its
// own; the fixture tests then build a small scene and tick it once before they look at the buttons
// that LevelSelection gathered. The scene function reads the fixture's numbers as the scene loads,
// so a test that wants others sets them before open(). Presses go through object names, and their
// result is read from CurrentLevel in the world's SaveData.
TEST(LevelSelectionLocks, OpenUpToTheProgressAndNeverBeyondThePlayable) {
    struct Case {
        bool locked;
        int stored, playable;
        int openCount;  // positions 0 .. openCount-1 open
    };
    // Stored 10 with playable 6 opens positions 0 to 5 and keeps 6 to 11 shut; the loop runs to 12
    // to reach past both limits.
    const Case cases[] = {
        {true, 1, 6, 1},                      // a fresh profile
        {true, 4, 6, 4},   {true, 10, 6, 6},  // progress beyond the playable count
        {true, 0, 6, 0},   {false, 1, 6, 6},  // no progress locking: the playable count alone
        {false, 10, 3, 3},
    };
    for (const Case& c : cases)
        for (int position = 0; position < 12; ++position)
            EXPECT_EQ(levelOpen(position, c.locked, c.stored, c.playable), position < c.openCount)
                << "locked " << c.locked << ", stored " << c.stored << ", playable " << c.playable
                << ", position " << position;
}

class LevelSelectionTest : public ::testing::Test {
  protected:
    LevelSelectionTest() {
        world.registerScene("Levels", [this](World& w, Scene&) {
            GameObject& root = w.createObject("LevelSelection");
            select = &root.addComponent<LevelSelection>();
            GameObject& canvas = w.createObject("Canvas");
            canvas.addComponent<Canvas>();
            GameObject& panel = w.createObject("LevelsPanel", &canvas.transform());
            levelButtons(w, panel, numbers, {});
            GameObject& loading = w.createObject("LoadingScreen");
            select->LevelsPanel = Ref<GameObject>(panel);
            select->LoadingScreen = Ref<GameObject>(loading);
            select->ModeSelection = Ref<GameObject>(w.createObject("Modes"));
            select->LevelSelections = Ref<GameObject>(w.createObject("Grid"));
        });
    }
    void open() {
        world.loadSceneNow("Levels");
        world.tick(1.0f / 60.0f);
    }
    // Looks under the Canvas of the "Levels" scene and dereferences without a check, so the name
    // must be one from numbers.
    Button& button(const std::string& name) {
        return *world.resolve("Canvas/LevelsPanel/" + name)->getComponent<Button>();
    }

    World world;
    // Neither order is given away here: sorted as text these would be 1, 10, 2, sorted as numbers
    // 1, 2, 10.
    std::vector<int> numbers{10, 2, 1};
    LevelSelection* select = nullptr;
};

TEST_F(LevelSelectionTest, ButtonsAreOrderedByTheNumberInTheirNameAndPlayTheirPosition) {
    open();
    ASSERT_EQ(select->LevelButtons.size(), 3u);
    EXPECT_EQ(select->LevelButtons[0]->gameObject().name, "1");
    EXPECT_EQ(select->LevelButtons[1]->gameObject().name, "2");
    EXPECT_EQ(select->LevelButtons[2]->gameObject().name, "10");
    SaveData& save = SaveData::of(world);
    EXPECT_EQ(save.CurrentLevel, 1) << "before any press";
    // A fresh profile opens position 0 only, so locking goes off and LevelsInit runs again before
    // the third button is pressed.
    select->Locked = false;
    select->LevelsInit();
    button("10").click();
    // The button named 10 stands third, so it stores position 2 and not its number.
    EXPECT_EQ(save.CurrentLevel, 2);
    button("1").click();
    EXPECT_EQ(save.CurrentLevel, 0);
    EXPECT_EQ(world.prefs().hasKey("CurrentLevel"), false) << "kept in memory only";
}

TEST_F(LevelSelectionTest, AFreshProfileOpensTheFirstLevelOnlyAndShowsTheOtherLocks) {
    numbers = {1, 2, 3};
    open();
    EXPECT_TRUE(button("1").interactable);
    EXPECT_FALSE(button("2").interactable);
    EXPECT_FALSE(button("3").interactable);
    // Child 1 of a button is its lock mark: hidden on the open button, shown on a shut one.
    EXPECT_FALSE(button("1").transform().child(1)->gameObject().activeSelf());
    EXPECT_TRUE(button("3").transform().child(1)->gameObject().activeSelf());
    EXPECT_FALSE(select->LevelSelections->activeSelf()) << "the scene opens on the modes";
}

TEST_F(LevelSelectionTest, AButtonNotNamedByANumberIsLeftOut) {
    world.registerScene("Levels2", [this](World& w, Scene&) {
        GameObject& root = w.createObject("LevelSelection");
        select = &root.addComponent<LevelSelection>();
        GameObject& panel = w.createObject("LevelsPanel");
        levelButtons(w, panel, {3, 1}, {});
        GameObject& odd = w.createObject("Extra", &panel.transform());
        odd.addComponent<Button>();
        select->LevelsPanel = Ref<GameObject>(panel);
    });
    world.loadSceneNow("Levels2");
    world.tick(1.0f / 60.0f);
    ASSERT_EQ(select->LevelButtons.size(), 2u);
    EXPECT_EQ(select->LevelButtons[0]->gameObject().name, "1");
}

}  // namespace
}  // namespace cc
