// Scene registration, background loads with held activation, and what survives a load.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/random.h"

namespace cc {
namespace {

// Checks how the world swaps scenes: numbering by registration, immediate and requested loads,
// background loads held before activation, and objects that outlive a load. The fixture registers
// two scenes whose builders create one root each, and a Tracker on the first root counts its
// destruction in a static counter, so the count can be read after the behaviour is gone. The last
// test uses a Tracker merely as a source of seeded random numbers.
class Tracker : public Behaviour {
    CC_COMPONENT(Tracker)
  public:
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class ScenesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The counter is static and would otherwise carry over from one test to the next.
        Tracker::destroyed = 0;
        world.registerScene(
            "First", [](World& w, Scene&) { w.createObject("FirstRoot").addComponent<Tracker>(); });
        world.registerScene("Second", [](World& w, Scene&) { w.createObject("SecondRoot"); });
    }
    World world;
};

TEST_F(ScenesTest, BuildIndexFollowsRegistration) {
    world.loadSceneNow("Second");
    EXPECT_EQ(world.activeSceneName(), "Second");
    // Indexes start at 0 and follow registration, so Second has 1 even though it is the first
    // scene loaded.
    EXPECT_EQ(world.activeScene()->buildIndex(), 1);
    EXPECT_EQ(world.sceneNames(), (std::vector<std::string>{"First", "Second"}));
}

TEST_F(ScenesTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    world.loadSceneNow("First");
    // Loading fills the first 0.9 of the progress in four equal parts: 0.225, 0.45, 0.675, 0.9.
    // The other four of the eight ticks stay at 0.9, because activation is held.
    world.setLoadFrames(4);
    auto load = world.loadSceneAsync("Second");
    load->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 8; ++i) {
        world.tick(1.0f / 60);
        progress.push_back(load->progress());
    }
    EXPECT_FLOAT_EQ(progress[0], 0.225f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world.activeSceneName(), "First");
    EXPECT_EQ(Tracker::destroyed, 0);

    load->allowSceneActivation = true;
    world.tick(1.0f / 60);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(world.activeSceneName(), "Second");
    EXPECT_EQ(Tracker::destroyed, 1) << "the old scene's behaviours were destroyed";
    EXPECT_EQ(world.find("FirstRoot"), nullptr);
    EXPECT_NE(world.find("SecondRoot"), nullptr);
}

TEST_F(ScenesTest, PersistentObjectsSurviveLoadsOthersDoNot) {
    world.loadSceneNow("First");
    GameObject& keeper = world.createObject("Keeper");
    world.dontDestroyOnLoad(keeper);
    // The references are taken before the load, since they read as empty once their object is
    // destroyed, where a raw pointer would dangle.
    Ref<GameObject> keep(keeper), first(world.find("FirstRoot"));
    world.loadScene("Second");
    EXPECT_TRUE(first) << "a requested load waits for the end of the frame";
    world.tick(1.0f / 60);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(first);
    EXPECT_EQ(world.find("Keeper"), &keeper);
}

TEST_F(ScenesTest, UnknownSceneLoadsNothing) {
    world.loadSceneNow("First");
    world.loadScene("Nowhere");
    auto load = world.loadSceneAsync("Nowhere");
    for (int i = 0; i < 20; ++i) world.tick(1.0f / 60);
    EXPECT_EQ(world.activeSceneName(), "First");
    EXPECT_FALSE(load->isDone());
}

TEST_F(ScenesTest, SeededRandomRepeatsAndStaysInItsHalfOpenRange) {
    auto draws = [](std::uint32_t seed) {
        // Each run gets a world of its own, so equal results can come only from the seed.
        World w;
        w.seedRandom(seed);
        auto& b = w.createObject("R").addComponent<Tracker>();
        std::vector<int> out;
        for (int i = 0; i < 200; ++i) out.push_back(b.randomRange(3, 7));
        return out;
    };
    const auto a = draws(42), b = draws(42), c = draws(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (int v : a) {
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
    }
    // 6 is the highest value allowed; its absence from 200 draws would point to a range cut one
    // short.
    EXPECT_NE(std::find(a.begin(), a.end(), 6), a.end());
}

}  // namespace
}  // namespace cc
