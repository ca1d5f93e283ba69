// Start-up of the two analytics services: the primary one's dependency check
// and collection switch, the second one's initialisation and its logged reports.
#include <gtest/gtest.h>

#include "ads/MyFirebase.h"
#include "ads/SolarEngineInit.h"
#include "tests/ads/ads_world.h"
#include "tests/platform/log_capture.h"

namespace cc {
namespace {

// Puts a single T into a scene of its own and runs one frame, so its start-up code has run on
// return. The builder refers to the local variable made, so "Boot" must not be loaded again after
// this call. The returned component belongs to the world and lives only as long as its scene.
template <class T>
T& startOne(testing::AdsWorld& w) {
    T* made = nullptr;
    w.world.registerScene("Boot", [&made](World& world, Scene&) {
        made = &world.createObject("Boot").addComponent<T>();
    });
    w.world.loadSceneNow("Boot");
    w.frames(1);
    return *made;
}

TEST(MyFirebaseTest, CollectionIsSwitchedOnOnlyWhenTheDependenciesAreThere) {
    // 0 means the dependencies are there; 2 stands for a failed check.
    for (int status : {0, 2}) {
        SCOPED_TRACE(status);
        testing::LogCapture log;
        testing::AdsWorld w;
        // Switched off first, so that finding it on afterwards can only be the component's doing.
        // The status also has to be set before startOne, whose single frame already performs the
        // check.
        w.events->setCollectionEnabled(false);
        w.events->setDependencyStatus(status);
        MyFirebase& f = startOne<MyFirebase>(w);
        EXPECT_EQ(w.events->dependencyChecks(), 1);
        EXPECT_EQ(f.isFirebaseInitialized, status == 0);
        EXPECT_EQ(f.app, status == 0 ? &w.world.analytics() : nullptr);
        EXPECT_EQ(w.events->collectionEnabled(), status == 0);
        if (status != 0) {
            EXPECT_NE(log.text().find("status 2"), std::string::npos);
        }
    }
}

TEST(SolarEngineInitTest, InitialisesWithTheAppKeyLoggingAndRemoteConfigOn) {
    testing::AdsWorld w;
    startOne<SolarEngineInit>(w);
    EXPECT_EQ(w.second->preInitCalls(), 1);
    // An assertion, since the config and key checks below need an initialisation to have taken
    // place.
    ASSERT_EQ(w.second->initCalls(), 1);
    EXPECT_TRUE(w.second->lastKeyMatchedPreInit());
    const SecondAnalyticsConfig& c = w.second->lastConfig();
    // Comparing with a default-constructed config, not with literal values, keeps the test valid
    // if the service's defaults change.
    const SecondAnalyticsConfig defaults;
    EXPECT_TRUE(c.logEnabled);
    EXPECT_TRUE(c.onInitCompleted);
    EXPECT_TRUE(c.onAttribution);
    // Everything else stays at the service's defaults.
    EXPECT_EQ(c.isDebugModel, defaults.isDebugModel);
    EXPECT_EQ(c.isGDPRArea, defaults.isGDPRArea);
    EXPECT_EQ(c.isCoppaEnabled, defaults.isCoppaEnabled);
    EXPECT_EQ(c.isKidsAppEnabled, defaults.isKidsAppEnabled);
    EXPECT_EQ(c.disableRecordLog, defaults.disableRecordLog);
    EXPECT_EQ(c.delayDeeplinkSeconds, defaults.delayDeeplinkSeconds);
    const RemoteConfigSetting& r = w.second->lastRemoteConfig();
    EXPECT_TRUE(r.enable);
    EXPECT_EQ(r.mergeType, RemoteConfigMergeType::Default);
    EXPECT_TRUE(r.customIDProperties.empty());
}

// The code is simply appended to the "Success" wording, even when it reports a failure: the
// upper-case key yields "Success: 101". Attribution code 0 logs the attribution data, while 5 logs
// the error code alone.
TEST(SolarEngineInitTest, ReportsAreLoggedWithTheSameWordsForAnyCode) {
    struct Case {
        const char* appKey;
        int attributionCode;
        std::vector<std::string> logged;
        std::vector<std::string> notLogged;
    };
    const Case cases[] = {
        {"0123456789abcdef",
         0,
         {"initialization Success: 0", R"(attSuccessCallback ={"channel":"organic"})"},
         {"errorCode"}},
        {"0123456789abcdef",
         5,
         {"initialization Success: 0", "errorCode = 5"},
         {"attSuccessCallback"}},
        // A malformed key: the service says so in its code; no attribution follows.
        {"0123456789ABCDEF", 0, {"initialization Success: 101"}, {"attSuccessCallback"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appKey + std::string(" ") + std::to_string(c.attributionCode));
        // Created before the world, so it also captures what is logged during construction and
        // start-up.
        testing::LogCapture log;
        AdsConfig config = testing::testAdsConfig();
        // Both settings go in before the world is built, because its constructor installs the
        // services from this config.
        config.game.secondAnalyticsAppKey = c.appKey;
        config.secondAnalytics.attributionCode = c.attributionCode;
        testing::AdsWorld w(config);
        startOne<SolarEngineInit>(w);
        // 18 frames, enough for the 0.1 s initialisation delay and the attribution report that
        // follows it.
        w.seconds(0.3);
        const std::string text = log.text();
        for (const auto& line : c.logged) EXPECT_NE(text.find(line), std::string::npos) << line;
        for (const auto& line : c.notLogged) EXPECT_EQ(text.find(line), std::string::npos) << line;
        // Looks for the complete key, so a shortened form in the log would be accepted.
        EXPECT_EQ(text.find(c.appKey), std::string::npos) << "the key is never logged whole";
    }
}

}  // namespace
}  // namespace cc
