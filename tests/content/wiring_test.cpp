// Every scene the game registers, loaded on its own, leaves no reference
// empty that its class says the scene must set.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/game_scenes.h"
#include "platform/engine.h"
#include "platform/platform_services.h"
#include "runtime/ads/ads_config.h"
#include "tests/platform/temp_dir.h"

namespace cc {
namespace {

// The game's scenes, then the developer scenes.
const std::vector<std::string> kScenes{"Splash",         "MainMenu",   "PlayerSelection",
                                       "LevelSelection", "Gameplay",   "RuntimeFixture",
                                       "TestTrack",      "AdsFixture", "CityPreview",
                                       "WheelPreview", "WheelSpinPreview", "LevelGridPreview", "GarageLockedPreview",
                                       "LevelOrderFixture"};

// A world set up as the game binary sets it up, with every scene registered.
class GameWorld {
  public:
    GameWorld() {
        std::string error;
        const auto config = loadAdsConfig(defaultAdsConfigPath(), error);
        EXPECT_TRUE(config) << error;
        if (config) installSimulatedServices(world, dir.path(), *config);
        EXPECT_TRUE(registerGameScenes(world, &error)) << error;
    }
    ~GameWorld() {
        world.loadSceneNow("Splash");
    }

    cc::testing::TempDir dir;
    World world;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

class SceneWiringTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneWiringTest, LeavesNoRequiredReferenceUnset) {
    GameWorld game;
    game.world.loadSceneNow(GetParam());
    const std::vector<std::string> unset = unsetRequiredReferences(game.world);
    EXPECT_TRUE(unset.empty()) << GetParam() << " leaves unset:" << joined(unset);
    // Start-up (the first frames) must not empty them either.
    for (int i = 0; i < 3; ++i) game.world.tick(1.0f / 60);
    const std::vector<std::string> later = unsetRequiredReferences(game.world);
    EXPECT_TRUE(later.empty()) << GetParam() << " after start-up leaves unset:" << joined(later);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneWiringTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

TEST(SceneWiringCoverageTest, EveryRegisteredSceneIsChecked) {
    GameWorld game;
    std::vector<std::string> registered = game.world.sceneNames();
    std::vector<std::string> checked = kScenes;
    std::sort(registered.begin(), registered.end());
    std::sort(checked.begin(), checked.end());
    EXPECT_EQ(registered, checked) << "a new scene needs a case in kScenes";
}

}  // namespace
}  // namespace cc
