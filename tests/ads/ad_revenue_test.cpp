// Ad revenue reports: each paid rewarded impression goes first to the primary
// analytics service ("impressionCall", then "ad_impression", halved for one
// network) and then, whole and × 1000, to the second service.
#include <gtest/gtest.h>

#include "ads/MaxSDK_Handler.h"
#include "tests/ads/ads_world.h"
#include "tests/platform/log_capture.h"

namespace cc {
namespace {

// Both services write into one trace, so their relative order shows.
struct Trace {
    std::vector<std::string> calls;
    std::vector<AnalyticsParameter> lastParams;
    AdImpressionRecord lastRecord;
};

class TracingAnalytics final : public Analytics {
  public:
    explicit TracingAnalytics(Trace& t) : trace(t) {}
    void logEvent(std::string_view name) override { trace.calls.emplace_back(name); }
    void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) override {
        trace.calls.emplace_back(name);
        trace.lastParams = params;
    }
    // Answers at once with 0, the status that the start-up tests treat as dependencies present.
    void checkDependencies(std::function<void(int)> done) override { done(0); }
    void setCollectionEnabled(bool) override {}
    Trace& trace;
};

class TracingSecondAnalytics final : public SecondAnalytics {
  public:
    explicit TracingSecondAnalytics(Trace& t) : trace(t) {}
    void preInitialize(std::string_view) override {}
    void initialize(std::string_view, const SecondAnalyticsConfig&,
                    const RemoteConfigSetting&) override {}
    // Adds a fixed marker to the shared trace, so the record's place among the primary service's
    // event names can be compared, and keeps the record itself for field checks.
    void trackAdImpression(const AdImpressionRecord& record) override {
        trace.calls.push_back("record");
        trace.lastRecord = record;
    }
    void dispatch(double) override {}
    Trace& trace;
};

class AdRevenueTest : public ::testing::Test {
  protected:
    AdRevenueTest() {
        // Takes the place of the recorder that AdsWorld installed, so events land in trace and not
        // in w.events. Both doubles go in before the scene loads, so the handler meets them from
        // its first frame.
        w.world.setAnalytics(std::make_unique<TracingAnalytics>(trace));
        w.services->secondAnalytics = std::make_shared<TracingSecondAnalytics>(trace);
        w.world.registerScene("Shop", [](World& world, Scene&) {
            world.createObject("Ads")
                .addComponent<MaxSDK_Handler>()
                .AndroidAdmob_ID.RewardadUnitId = "unit-rewarded";
        });
        w.world.loadSceneNow("Shop");
        // 42 frames: 0.1 s for the SDK to initialise and 0.5 s for the first ad to load, as set in
        // testAdsConfig, plus a margin.
        w.seconds(0.7);
        handler = MaxSDK_Handler::Instance;
    }
    // One paid impression from `network`; returns once the next ad is loaded.
    void impression(const std::string& network, double revenue) {
        w.ads->settings().networks = {network};
        w.ads->settings().revenue = revenue;
        // Only the call list is reset; lastParams and lastRecord keep the previous impression's
        // data until new calls overwrite them. That is why the tests check the calls as well as
        // the values.
        trace.calls.clear();
        handler->ShowRewardedAd([] {});
        // 1.0 s for the ad to play, then 0.5 s for the next one to load, with 0.1 s to spare.
        // Without the reload time a second call would find no ad ready.
        w.seconds(1.0 + 0.6);
    }
    // Returns -1 when the last parameters hold no "value" entry, which no expected value here
    // equals.
    double reportedValue() const {
        for (const auto& p : trace.lastParams)
            if (p.name == "value") return std::get<double>(p.value);
        return -1;
    }

    testing::AdsWorld w;
    Trace trace;
    MaxSDK_Handler* handler = nullptr;
};

TEST_F(AdRevenueTest, PrimaryEventThenImpressionThenSecondRecordWithEveryField) {
    ASSERT_NE(handler, nullptr);
    impression("Unity Ads", 0.0125);
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"impressionCall", "ad_impression", "record"}));
    const std::vector<AnalyticsParameter> params{
        {"ad_platform", std::string("AppLovin")},
        {"ad_source", std::string("Unity Ads")},
        {"ad_unit_name", std::string("unit-rewarded")},
        {"ad_format", std::string("REWARDED")},
        {"value", 0.0125},
        {"currency", std::string("USD")},
    };
    EXPECT_EQ(trace.lastParams, params);
    // The whole record is compared, so fields left unset here must also still have their defaults
    // in the reported one. The eCPM is the revenue per thousand: 0.0125 × 1000 = 12.5.
    AdImpressionRecord record;
    record.ad_platform = "Unity Ads";
    record.mediation_platform = "max";
    record.ad_id = "unit-rewarded";
    record.ad_type = 1;
    record.ad_ecpm = 12.5;
    record.currency_type = "USD";
    record.is_rendered = true;
    EXPECT_EQ(trace.lastRecord, record);
}

// Matching is exact in case and spacing: "Google AdMob" counts with or without a trailing space,
// but "AdMob" only without one. For a revenue of 0.04 a halved network reports 0.02 to the primary
// service, while the second service gets 0.04 × 1000 = 40 either way.
TEST_F(AdRevenueTest, OnlyTheExactAdMobNamesAreHalvedAndTheSecondServiceNeverIs) {
    struct Case {
        const char* network;
        bool halved;
    };
    const Case cases[] = {
        {"Google AdMob", true},  {"Google AdMob ", true},  {"AdMob", true},
        {"google admob", false}, {"GOOGLE ADMOB ", false}, {"AdMob ", false},
        {"admob", false},        {"AppLovin", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.network + "\"");
        impression(c.network, 0.04);
        // Stops here if a report is absent, since the values below would then be left over from
        // the case before.
        ASSERT_EQ(trace.calls.size(), 3u);
        EXPECT_DOUBLE_EQ(reportedValue(), c.halved ? 0.02 : 0.04);
        EXPECT_DOUBLE_EQ(trace.lastRecord.ad_ecpm, 40.0);
        EXPECT_EQ(trace.lastRecord.ad_platform, c.network);
    }
}

// The running count is appended directly to the log text, so the two impressions end in
// "impression1" and "impression2".
TEST_F(AdRevenueTest, EachImpressionIsCountedAndLogged) {
    testing::LogCapture log;
    impression("AppLovin", 0.01);
    impression("AppLovin", 0.01);
    EXPECT_EQ(handler->rewarded_imppCount, 2);
    const std::string text = log.text();
    EXPECT_NE(text.find("Rewarded ad revenue paid"), std::string::npos);
    EXPECT_NE(text.find("Rewarded ad record an impression1"), std::string::npos);
    EXPECT_NE(text.find("Rewarded ad record an impression2"), std::string::npos);
}

}  // namespace
}  // namespace cc
