// The ad settings file: the shipped one loads, bad ones are refused with the
// file and the entry named and without echoing a key.
#include <gtest/gtest.h>

#include "runtime/ads/ads_config.h"

namespace cc {
namespace {

// BadEntriesAreNamed cuts its broken variants out of this text, so its wording and its line layout
// both matter: one case there expects an exact line and column.
const std::string kValid = R"({
  "sdkKey": "secret-sdk-key-123456",
  "rewardedAdUnitId": "unit-1",
  "secondAnalyticsAppKey": "00112233aabbccdd",
  "adPlatform": "Vendor",
  "mediationPlatform": "med",
  "simulation": {"ads": {"fillRate": 0.5, "networks": ["Google AdMob ", "X"],
                         "outcome": "close"},
                 "consent": {"status": 2}}
})";

// Guards the real settings file, not a sample: the ad unit must be filled in and the analytics key
// must have the accepted form.
TEST(AdsConfigTest, TheShippedFileLoads) {
    std::string error;
    const auto config = loadAdsConfig(defaultAdsConfigPath(), error);
    ASSERT_TRUE(config) << error;
    EXPECT_FALSE(config->game.rewardedAdUnitId.empty());
    EXPECT_TRUE(isSecondAnalyticsAppKey(config->game.secondAnalyticsAppKey));
}

// The trailing space in "Google AdMob " must survive parsing, because network names are later
// compared exactly. The numeric status 2 becomes Required, and loadDelay, absent from the text,
// keeps its default.
TEST(AdsConfigTest, ReadsEveryPartKeepingNetworkNamesExactly) {
    std::string error;
    const auto c = parseAdsConfig(kValid, "ads.json", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->game.sdkKey, "secret-sdk-key-123456");
    EXPECT_EQ(c->game.mediationPlatform, "med");
    EXPECT_EQ(c->ads.fillRate, 0.5);
    EXPECT_EQ(c->ads.networks, (std::vector<std::string>{"Google AdMob ", "X"}));
    EXPECT_EQ(c->ads.outcome, AdOutcome::Close);
    EXPECT_EQ(c->consent.status, ConsentStatus::Required);
    EXPECT_EQ(c->ads.loadDelay, SimulatedAdsSettings{}.loadDelay) << "absent entries keep defaults";
}

TEST(AdsConfigTest, BadEntriesAreNamed) {
    // Replaces the first occurrence only. If the fragment no longer occurs in kValid, replace
    // throws std::out_of_range, so an outdated case fails and does not quietly test the valid
    // text.
    auto edit = [](const std::string& from, const std::string& to) {
        std::string s = kValid;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        std::string text;
        std::string message;
    };
    // The two huge status values, 4294967297 and -4294967295, both turn into 1 if cut to 32 bits,
    // so the range has to be checked before narrowing. 5e4967297 is refused earlier, by the JSON
    // parser itself. In the last case column 42 is the closing brace right after the stray comma.
    const Case cases[] = {
        {"{", "ads.json: not valid JSON"},
        {"[]", "entry \"(top level)\" must be an object"},
        {edit("\"sdkKey\": \"secret-sdk-key-123456\",", ""), "entry \"sdkKey\" is missing"},
        {edit("\"unit-1\"", "\"\""), "entry \"rewardedAdUnitId\" must be a non-empty text"},
        {edit("00112233aabbccdd", "00112233AABBCCDD"),
         "entry \"secondAnalyticsAppKey\" must be 16 lower-case hexadecimal digits"},
        {edit("00112233aabbccdd", "00112233aabbccd"), "entry \"secondAnalyticsAppKey\""},
        {edit("\"fillRate\": 0.5", "\"fillRate\": 2"),
         "entry \"simulation.ads.fillRate\" must be a number from 0 to 1"},
        {edit("\"fillRate\"", "\"fillrate\""), "entry \"simulation.ads.fillrate\" is not a known"},
        {edit("[\"Google AdMob \", \"X\"]", "[]"), "entry \"simulation.ads.networks\""},
        {edit("\"X\"", "3"), "entry \"simulation.ads.networks[1]\" must be a non-empty text"},
        {edit("\"close\"", "\"skip\""), "entry \"simulation.ads.outcome\""},
        {edit("\"status\": 2", "\"status\": 4"), "entry \"simulation.consent.status\""},
        {edit("\"status\": 2", "\"status\": 4294967297"), "entry \"simulation.consent.status\""},
        {edit("\"status\": 2", "\"status\": -4294967295"), "entry \"simulation.consent.status\""},
        {edit("\"fillRate\": 0.5", "\"fillRate\": 5e4967297"),
         "ads.json: not valid JSON: number overflow"},
        {edit("\"status\": 2", "\"status\": 2,"),
         "ads.json: not valid JSON at line 9, column 42: syntax error"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseAdsConfig(c.text, "ads.json", error)) << c.message;
        // Messages are matched as fragments, so a case may give just the entry's name and leave
        // the rest of the wording open.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Only the case with the upper-case key contains this text, so that is where an echoed key
        // would show.
        EXPECT_EQ(error.find("AABBCCDD"), std::string::npos) << "keys are not echoed: " << error;
    }
}

}  // namespace
}  // namespace cc
