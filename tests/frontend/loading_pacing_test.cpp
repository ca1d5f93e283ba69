// The pacing of the two loading screens of the front end: the scene-change
// screen (LoadScene) and the main menu's short panel (FakeLoadForAD).
#include <gtest/gtest.h>

#include "frontend/FakeLoadForAD.h"
#include "frontend/LoadScene.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace cc {
namespace {

constexpr float kStep = 0.02f;  // a frame: 50 a second

class LoadingPacingTest : public ::testing::Test {
  protected:
    LoadingPacingTest() {
        world.registerScene("From", [this](World& w, Scene&) {
            GameObject& screen = w.createObject("LoadingScreen");
            fill = &w.createObject("Fill", &screen.transform()).addComponent<Image>();
            percent = &w.createObject("Percent", &screen.transform()).addComponent<Text>();
            auto& loader = screen.addComponent<LoadScene>();
            loader.FillImage = Ref<Image>(*fill);
            loader.ProgressText = Ref<Text>(*percent);
            screen.setActive(false);
            this->screen = &screen;
        });
        world.registerScene("To", [](World& w, Scene&) { w.createObject("ToRoot"); });
        world.loadSceneNow("From");
        world.tick(kStep);
    }
    World world;
    GameObject* screen = nullptr;
    Image* fill = nullptr;
    Text* percent = nullptr;
};

// What the screen shows at a moment, for a load that takes `loadSeconds`.
struct Shown {
    float at;
    const char* percent;
    const char* scene;
};
struct PacingCase {
    float loadSeconds;
    std::vector<Shown> shown;
};

TEST_F(LoadingPacingTest, ShowsAtLeastFiveSecondsCountingToAHundredThenWaitsForTheLoad) {
    const PacingCase cases[] = {
        // A fast load still shows five seconds, counting 0 % to 100 %.
        {1.0f,
         {{0.0f, "0%", "From"}, {2.5f, "50%", "From"}, {4.9f, "98%", "From"}, {5.1f, "", "To"}}},
        // A slow load stays at 100 % from second five until it is ready.
        {8.0f,
         {{2.5f, "50%", "From"}, {5.5f, "100%", "From"}, {7.9f, "100%", "From"}, {8.1f, "", "To"}}},
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(c.loadSeconds);
        world.loadSceneNow("From");
        world.tick(kStep);
        world.setLoadFrames(int(c.loadSeconds / kStep));
        world.setTimeScale(0);  // left over from a paused game: the screen starts it again
        LoadScene::SceneName = "To";
        screen->setActive(true);
        world.tick(kStep);  // its first frame: the load starts
        EXPECT_EQ(world.timeScale(), 1.0f);
        float t = 0;
        for (const Shown& s : c.shown) {
            while (t + kStep / 2 < s.at) world.tick(kStep), t += kStep;
            EXPECT_EQ(world.activeSceneName(), s.scene) << "at " << s.at;
            if (*s.percent) {
                EXPECT_EQ(percent->text, s.percent) << "at " << s.at;
            }
        }
    }
}

TEST_F(LoadingPacingTest, GameTimeDrivesItSoAStoppedGameHoldsTheScreen) {
    LoadScene::SceneName = "To";
    screen->setActive(true);
    world.tick(kStep);
    for (int i = 0; i < 100; ++i) world.tick(kStep);  // 2 s
    world.setTimeScale(0);                            // the network went
    for (int i = 0; i < 500; ++i) world.tick(kStep);
    EXPECT_EQ(world.activeSceneName(), "From");
    EXPECT_EQ(percent->text, "40%");
    world.setTimeScale(1);
    for (int i = 0; i < 160; ++i) world.tick(kStep);
    EXPECT_EQ(world.activeSceneName(), "To");
}

TEST_F(LoadingPacingTest, TheShortPanelCountsFiveSecondsThenClosesAndStartsAgainFromZero) {
    GameObject& panel = world.createObject("FakeLoadingScreen");
    panel.setActive(false);
    Image& bar = world.createObject("Fill", &panel.transform()).addComponent<Image>();
    Text& text = world.createObject("Percent", &panel.transform()).addComponent<Text>();
    auto& fake = panel.addComponent<FakeLoadForAD>();
    fake.FillImage = Ref<Image>(bar);
    fake.ProgressText = Ref<Text>(text);
    fake.Panel = Ref<GameObject>(panel);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        panel.setActive(true);
        for (int i = 0; i < 125; ++i) world.tick(kStep);
        EXPECT_EQ(text.text, "50%");
        EXPECT_NEAR(bar.fillAmount(), 0.5f, 0.01f);
        for (int i = 0; i < 124; ++i) world.tick(kStep);
        EXPECT_TRUE(panel.activeSelf()) << "not before five seconds";
        world.tick(kStep);
        world.tick(kStep);
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_EQ(fake.elapsedTime, 0.0f);
        EXPECT_EQ(bar.fillAmount(), 0.0f);
    }
}

}  // namespace
}  // namespace cc
