// The ads fixture scene driven by the console scripts in scripts/ads_*.txt, in
// process, with the shipped settings, as the game binary runs them.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "content/game_scenes.h"
#include "platform/analytics.h"
#include "runtime/ads/ads_config.h"
#include "runtime/console/console.h"
#include "tests/e2e/binary_runner.h"
#include "tests/platform/temp_dir.h"

namespace cc {
namespace {

// Builds the world in the constructor and leaves the scene loading to the scripts. Console results
// are exit codes, with 0 meaning that every command and expectation in the script held; the
// console output is attached to failures to show which one did not.
class AdsScriptsTest : public ::testing::Test {
  protected:
    AdsScriptsTest() {
        auto recorder = std::make_unique<AnalyticsRecorder>();
        // The console gets a plain pointer while the world takes ownership, so the pointer has to
        // be handed over before the move empties recorder.
        console.setEventRecorder(recorder.get());
        world.setAnalytics(std::move(recorder));
        registerGameScenes(world);
        std::string error;
        const auto config = loadAdsConfig(defaultAdsConfigPath(), error);
        EXPECT_TRUE(config) << error;
        // The temporary directory is where the simulated services write impressions.jsonl, which
        // the revenue test reads back. Without a valid config nothing is installed, and the failed
        // expectation above gives the cause.
        if (config) installSimulatedServices(world, dir.path(), *config);
    }

    int runFile(const std::string& name) {
        std::ifstream in(test::scriptPath(name));
        EXPECT_TRUE(in) << name;
        return console.run(in);
    }
    int run(const std::string& text) { return console.runText(text); }

    // Declaration order matters: the console is built from world and out, so it comes after both
    // and is destroyed before them. The directory comes first and so outlives the world that
    // writes into it.
    cc::testing::TempDir dir;
    World world;
    std::ostringstream out;
    Console console{world, out};
};

TEST_F(AdsScriptsTest, RewardedVideosPayOnlyAfterTheRewardReport) {
    EXPECT_EQ(runFile("ads_reward.txt"), 0) << out.str();
}

TEST_F(AdsScriptsTest, FailedLoadsBackOff) {
    EXPECT_EQ(runFile("ads_retry.txt"), 0) << out.str();
}

TEST_F(AdsScriptsTest, ConsentFormOnlyWhileRequired) {
    EXPECT_EQ(runFile("ads_consent.txt"), 0) << out.str();
}

TEST_F(AdsScriptsTest, RevenueReachesBothServicesAndTheImpressionLog) {
    // An assertion, because the log checks below mean nothing if the script itself failed.
    ASSERT_EQ(runFile("ads_revenue.txt"), 0) << out.str();
    std::ifstream log(dir / "impressions.jsonl");
    // ordered_json keeps the keys as written, which lets the test compare the order of the fields;
    // plain json would sort them.
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::string> fields;
    for (auto& [key, value] : lines[0].items()) fields.push_back(key);
    EXPECT_EQ(fields,
              (std::vector<std::string>{"ad_platform", "mediation_platform", "ad_appid", "ad_id",
                                        "ad_type", "ad_ecpm", "currency_type", "is_rendered",
                                        "customProperties", "checkId", "timestamp"}));
    EXPECT_EQ(lines[0]["ad_platform"], "Google AdMob ");
    EXPECT_DOUBLE_EQ(lines[0]["ad_ecpm"].get<double>(), 20.0);
    EXPECT_EQ(lines[0]["ad_type"], 1);
    EXPECT_EQ(lines[1]["ad_platform"], "AppLovin");
}

// In these cases a malformed command gives 2 and an expectation that does not hold gives 1. All
// cases share one world, and only the last loads a scene, so the earlier expectations find no
// loads and no impressions.
TEST_F(AdsScriptsTest, CommandsCheckTheirArguments) {
    struct Case {
        const char* script;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"ads fill maybe\n", 2, "usage: ads fill on|off|RATE"},
        {"ads next skip\n", 2, "usage: ads next reward|close|fail"},
        {"ads network\n", 2, "usage: ads fill"},
        {"ads revenue -1\n", 2, "usage: ads revenue VALUE"},
        {"consent 7\n", 2, "usage: consent STATUS"},
        {"expect ads loads 3\n", 1, "expected ads loads 3, got 0"},
        {"expect impression AppLovin 0.01\n", 1, "got none"},
        {"load AdsFixture\nexpect events impressionCall\n", 1, "expected events impressionCall"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so a message from an earlier one cannot satisfy the search.
        out.str("");
        EXPECT_EQ(run(c.script), c.code) << c.script;
        EXPECT_NE(out.str().find(c.message), std::string::npos) << c.script << out.str();
    }
}

// Stands outside the fixture because the fixture installs the very services that must be absent
// here.
TEST(AdsCommandsTest, WithoutSimulatedServicesTheCommandsSaySo) {
    World world;
    std::ostringstream out;
    Console console(world, out);
    EXPECT_EQ(console.runText("ads fill off\n"), 2);
    EXPECT_NE(out.str().find("no simulated ad SDK in this run"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace cc
