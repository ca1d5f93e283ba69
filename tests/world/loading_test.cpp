// The loading-screen package: progress, the minimum time, hand-over.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/loading.h"
#include "platform/ui.h"

namespace cc::testing {
namespace {

// Checks how a loading screen paces a scene change: how long it stays, what its bar shows and
// which requests it turns down. Each test starts in Menu, asks for Garage through a screen or a
// scene loader, and ticks until the active scene changes. The change takes the screen away with
// the old scene, so whatever is needed afterwards has to be copied out or kept in the test
// beforehand.
constexpr float kStep = 0.02f;

// A game class on the package: counts the hooks into counters that outlive
// the screen, which goes with its scene.
struct HookCounts {
    int started = 0, activations = 0;
    std::string scene;
};
class CountingScreen : public LoadingScreenCanvas {
    CC_COMPONENT(CountingScreen)
  public:
    // Has to be set before a load starts, since both hooks write through it unchecked.
    HookCounts* counts = nullptr;

  protected:
    void onLoadStarted(const std::string& s) override {
        ++counts->started;
        counts->scene = s;
    }
    void onActivation() override { ++counts->activations; }
};

class LoadingTest : public ::testing::Test {
  protected:
    // The order of registration matters: it gives Menu number 0 and Garage number 1, which the
    // tests that load by number rely on.
    LoadingTest() {
        world.registerScene("Menu", [](World& w, Scene&) { w.createObject("MenuRoot"); });
        world.registerScene("Garage", [](World& w, Scene&) { w.createObject("GarageRoot"); });
        world.loadSceneNow("Menu");
    }
    // Ticks until the active scene changes or `limit` seconds pass; returns the seconds taken.
    float untilSceneChanges(float limit) {
        // A copy of the name, to compare against after the world has moved on.
        const std::string was = world.activeSceneName();
        float t = 0;
        // The limit ends the loop when a load never finishes; the result is then about `limit`,
        // and the scene name still has to be checked.
        while (world.activeSceneName() == was && t < limit) {
            world.tick(kStep);
            t += kStep;
        }
        return t;
    }
    World world;
};

TEST_F(LoadingTest, AFastLoadStillShowsTheScreenForTheMinimumTime) {
    LoadingScreenCanvas& screen = LoadingScreenCanvas::create(world);
    Image& bar = *screen.progressBar;
    Text& percent = *screen.progressText;
    ASSERT_TRUE(screen.LoadSceneByName("Garage"));
    EXPECT_TRUE(screen.panel->activeSelf());
    for (int i = 0; i < 125; ++i) world.tick(kStep);  // 2.5 s
    EXPECT_EQ(world.activeSceneName(), "Menu");
    // Half the bar after 2.5 s fits a minimum time of about 5 s.
    EXPECT_NEAR(bar.fillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(percent.text, "50%");
    const float minimum = screen.minimumDuration;  // the screen goes with the old scene
    // The time already ticked plus the rest of the wait must add up to the minimum, not start it
    // afresh.
    EXPECT_NEAR(2.5f + untilSceneChanges(10), minimum, 0.05f);
    EXPECT_EQ(world.activeSceneName(), "Garage");
    EXPECT_NE(world.find("GarageRoot"), nullptr);
}

TEST_F(LoadingTest, ASlowLoadHoldsTheBarUntilTheSceneIsReady) {
    world.setLoadFrames(400);  // 8 s at 50 frames a second
    LoadingScreenCanvas& screen = LoadingScreenCanvas::create(world);
    screen.LoadSceneByName("Garage");
    // 300 of 400 load frames are done, a share of 0.75, so the bounds below close in on the load's
    // own progress rather than on the elapsed time.
    for (int i = 0; i < 300; ++i) world.tick(kStep);  // 6 s
    EXPECT_EQ(world.activeSceneName(), "Menu");
    EXPECT_LT(screen.shownProgress(), 0.8f) << "not ahead of the load";
    EXPECT_GT(screen.shownProgress(), 0.7f);
    EXPECT_NEAR(6.0f + untilSceneChanges(10), 8.0f, 0.05f);
}

TEST_F(LoadingTest, LoadsByNumberAndRefusesWhatItCannotLoad) {
    world.setTimeScale(0);  // a paused game: the screen starts it again
    auto& screen = world.createObject("Loader").addComponent<CountingScreen>();
    HookCounts counts;
    screen.counts = &counts;
    screen.minimumDuration = 1;
    EXPECT_FALSE(screen.LoadSceneByName("Nowhere"));
    // Two scenes are registered, so the valid numbers are 0 and 1. A refused request must not
    // reach the start hook either.
    EXPECT_FALSE(screen.LoadSceneByNumber(7));
    EXPECT_EQ(counts.started, 0);
    EXPECT_TRUE(screen.LoadSceneByNumber(1));  // build order: Menu, Garage
    EXPECT_EQ(world.timeScale(), 1.0f);
    EXPECT_FALSE(screen.LoadSceneByName("Menu")) << "one load at a time";
    EXPECT_EQ(counts.started, 1);
    EXPECT_EQ(counts.scene, "Garage");
    // From here on `screen` must not be used; the counters are locals of the test and can still be
    // read.
    untilSceneChanges(5);
    EXPECT_EQ(world.activeSceneName(), "Garage");
    EXPECT_EQ(counts.activations, 1);
}

TEST_F(LoadingTest, SceneLoaderLoadsByNameOrNumberThroughTheScreen) {
    auto& loader = world.createObject("Gate").addComponent<SceneLoader>();
    loader.sceneName = "";
    loader.LoadScene();
    EXPECT_EQ(world.find("LoadingScreenCanvas/Panel"), nullptr) << "an empty name loads nothing";

    // Switches the loader from the name to the number; 1 is Garage.
    loader.byName = false;
    loader.sceneID = 1;
    EXPECT_EQ(loader.call("LoadScene"), "");
    // The test creates no screen itself, so this panel comes from the LoadScene call.
    EXPECT_NE(world.find("LoadingScreenCanvas/Panel"), nullptr) << "the package's own screen";
    untilSceneChanges(10);
    EXPECT_EQ(world.activeSceneName(), "Garage");
}

}  // namespace
}  // namespace cc::testing
