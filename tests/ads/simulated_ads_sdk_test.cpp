// The simulated ad SDK's own contract: reports only from dispatch(), after
// their delays, and partial fill drawn from the world's seeded random source.
#include <gtest/gtest.h>

#include "platform/random.h"
#include "runtime/ads/simulated_ads_sdk.h"

namespace cc {
namespace {

using Kind = SimulatedAdsSdk::Kind;

TEST(SimulatedAdsSdkTest, ReportsArriveOnlyFromDispatchOnceDue) {
    SimulatedAdsSettings s;
    s.initDelay = 0.5;
    s.loadDelay = 1.0;
    SimulatedAdsSdk sdk(s);
    // One list for all events, so the final comparison checks their order across kinds as well as
    // their number.
    std::vector<std::string> seen;
    sdk.onInitialized.addListener([&](const SdkConfiguration&) { seen.push_back("initialized"); });
    sdk.rewarded.onLoaded.addListener(
        [&](const std::string& unit, const AdInfo&) { seen.push_back("loaded " + unit); });
    sdk.rewarded.onLoadFailed.addListener(
        [&](const std::string& unit, const AdError&) { seen.push_back("failed " + unit); });
    sdk.rewarded.onDisplayFailed.addListener(
        [&](const std::string&, const AdError&, const AdInfo&) { seen.push_back("not shown"); });

    sdk.loadRewardedAd("early");  // before the start: fails
    sdk.initialize("key");
    EXPECT_TRUE(seen.empty()) << "nothing is reported from inside a call";
    sdk.dispatch(0.4);
    EXPECT_TRUE(seen.empty());
    // `dispatch` takes the current time, not the time passed since the last call: 0.5 here is the
    // moment the start falls due.
    sdk.dispatch(0.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"initialized"}));
    sdk.loadRewardedAd("u");
    sdk.showRewardedAd("u");  // still loading
    // The refused show is reported at the next dispatch, ahead of the "early" failure, although
    // that load was requested first.
    sdk.dispatch(0.6);
    sdk.dispatch(1.4);
    EXPECT_FALSE(sdk.isRewardedAdReady("u")) << "loads take their delay from the request";
    // "u" was requested when the clock stood at 0.5, so with a delay of 1.0 it is due at 1.5 and
    // still missing at 1.4.
    sdk.dispatch(1.5);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"initialized", "not shown", "failed early", "loaded u"}));
    EXPECT_TRUE(sdk.isRewardedAdReady("u"));
}

TEST(SimulatedAdsSdkTest, PartialFillReplaysFromTheSameSeed) {
    auto outcomes = [](std::uint32_t seed) {
        // Created inside the lambda, so each call draws from the beginning of its seed's sequence.
        SeededRandom random(seed);
        SimulatedAdsSettings s;
        s.initDelay = 0;
        s.loadDelay = 0;
        s.fillRate = 0.5;
        SimulatedAdsSdk sdk(s, [&](int lo, int hi) { return random.range(lo, hi); });
        sdk.initialize("key");
        sdk.dispatch(0);
        std::string fills;
        for (int i = 0; i < 40; ++i) {
            sdk.loadRewardedAd("u");
            sdk.dispatch(i + 1.0);
            fills += sdk.isRewardedAdReady("u") ? 'F' : '-';
            // An ad left unused would stay ready, and the next round would record 'F' whatever its
            // own load had drawn.
            if (sdk.isRewardedAdReady("u")) sdk.showRewardedAd("u");  // use it up
            sdk.dispatch(i + 1.5);
        }
        return fills;
    };
    const std::string first = outcomes(7);
    EXPECT_EQ(outcomes(7), first);
    // Both letters must occur. A rate of 0.5 treated as none or all would replay just as
    // faithfully and pass the comparison above.
    EXPECT_NE(first.find('F'), std::string::npos) << first;
    EXPECT_NE(first.find('-'), std::string::npos) << first;
}

}  // namespace
}  // namespace cc
