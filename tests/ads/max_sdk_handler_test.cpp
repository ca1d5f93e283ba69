// The rewarded-ad service: start-up, when a reward callback runs (and when it
// never does), reloading, the retry back-off and the single persistent instance.
#include <gtest/gtest.h>

#include "ads/MaxSDK_Handler.h"
#include "tests/ads/ads_world.h"

namespace cc {
namespace {

using Kind = SimulatedAdsSdk::Kind;

// A feature that pays for a video through one of its own operations.
class Payer : public Behaviour {
    CC_COMPONENT(Payer)
  public:
    int paid = 0;
    void Request() {
        // A request made while no service exists does nothing; it is not queued for a service that
        // comes later.
        if (MaxSDK_Handler::Instance)
            MaxSDK_Handler::Instance->ShowRewardedAd(bindOperation(*this, "Pay"));
    }
    void Pay() { ++paid; }
    const OperationTable& operations() const override {
        // `bindOperation` is given the text "Pay", so the name here must match the one in
        // `Request`. The table is static because the caller gets a reference to it.
        static const OperationTable table{op("Pay", &Payer::Pay)};
        return table;
    }
};

class MaxSdkHandlerTest : public ::testing::Test {
  protected:
    explicit MaxSdkHandlerTest(AdsConfig config = testing::testAdsConfig()) : w(config) {
        // Each load of "Shop" brings its own service and two payers.
        w.world.registerScene("Shop", [this](World& world, Scene&) {
            // Loading "Shop" again overwrites `payerA` and `payerB`, so they mean the payers of
            // the latest load, while `handler` changes only in `open()`.
            auto& h = world.createObject("Ads").addComponent<MaxSDK_Handler>();
            h.AndroidAdmob_ID.RewardadUnitId = "unit-rewarded";
            payerA = &world.createObject("PayerA").addComponent<Payer>();
            payerB = &world.createObject("PayerB").addComponent<Payer>();
        });
        w.world.registerScene("Street", [](World& world, Scene&) { world.createObject("Road"); });
    }
    // The frame between the load and the read of `Instance` lets the new service start first. A
    // test that loads "Shop" a second time calls `loadSceneNow` itself, so that `handler` keeps
    // naming the first service.
    void open() {
        w.world.loadSceneNow("Shop");
        w.frames(1);
        handler = MaxSDK_Handler::Instance;
    }
    // Starts, then waits until the first ad is loaded.
    void openReady() {
        open();
        // Covers the start report, due within 0.2 s, and the load that follows it. The ASSERT
        // below leaves only this helper when it fails; the calling test still runs on.
        w.seconds(0.7);
        ASSERT_TRUE(w.ads->isRewardedAdReady("unit-rewarded"));
    }
    // Failed loads have a kind of their own, `LoadFailed`, so this number is not a count of ads
    // that became ready.
    int loads() const { return w.ads->count(Kind::Load); }

    testing::AdsWorld w;
    MaxSDK_Handler* handler = nullptr;
    Payer* payerA = nullptr;
    Payer* payerB = nullptr;
};

TEST_F(MaxSdkHandlerTest, StartsTheSdkThenLoadsOnceItReportsStarted) {
    open();
    ASSERT_NE(handler, nullptr);
    // The id was set on `AndroidAdmob_ID` by the scene; after one frame it must be found in
    // `maxID`.
    EXPECT_EQ(handler->maxID.RewardadUnitId, "unit-rewarded");
    EXPECT_EQ(w.ads->count(Kind::Initialize), 1);
    EXPECT_EQ(loads(), 0) << "nothing loads before the start report";
    w.seconds(0.2);
    ASSERT_TRUE(w.ads->isInitialized());
    ASSERT_EQ(loads(), 1);
    // `back()` is the newest entry, so this has to be read before a later event is added to the
    // history.
    EXPECT_EQ(w.ads->history().back().unit, "unit-rewarded");
    // The service outlives the scene that brought it.
    w.world.loadSceneNow("Street");
    w.frames(1);
    EXPECT_EQ(MaxSDK_Handler::Instance, handler);
}

TEST_F(MaxSdkHandlerTest, ConsentDialogOnlyWithoutStoredConsent) {
    // `Instance` is static and shared by all worlds. `fresh` ends with each pass and clears it, so
    // the second service does not meet the first. The fixture's own world takes no part, since
    // `open()` is not called.
    for (bool stored : {false, true}) {
        AdsConfig config = testing::testAdsConfig();
        config.ads.userConsent = stored;
        testing::AdsWorld fresh(config);
        fresh.world.registerScene("Shop", [](World& world, Scene&) {
            world.createObject("Ads").addComponent<MaxSDK_Handler>();
        });
        fresh.world.loadSceneNow("Shop");
        fresh.frames(1);
        // Asked right after the start request, before the start report.
        EXPECT_FALSE(fresh.ads->isInitialized());
        // The consent flag is read from the world's config: false gives one dialog, true gives
        // none.
        EXPECT_EQ(fresh.ads->consentDialogs(), stored ? 0 : 1) << "stored consent " << stored;
    }
}

TEST_F(MaxSdkHandlerTest, PaysOnlyOnTheRewardReportThenReloads) {
    openReady();
    payerA->Request();
    EXPECT_EQ(payerA->paid, 0) << "never at request time";
    // Two frames are enough for the displayed and revenue reports but end well before the reward,
    // which separates the three.
    w.frames(2);
    ASSERT_EQ(w.ads->count(Kind::Displayed), 1);
    ASSERT_EQ(w.ads->count(Kind::RevenuePaid), 1);
    EXPECT_EQ(payerA->paid, 0) << "displayed and paid impression are not the reward";
    // Still the one load from start-up: showing an ad does not by itself ask for the next.
    EXPECT_EQ(loads(), 1);
    w.seconds(1.0);
    ASSERT_EQ(w.ads->count(Kind::Reward), 1);
    EXPECT_EQ(payerA->paid, 1);
    EXPECT_EQ(payerB->paid, 0);
    // A set `NotifyReward` therefore does not mean that a reward is still due; it may belong to a
    // show that has already paid.
    EXPECT_TRUE(handler->NotifyReward) << "the callback stays stored";
    EXPECT_EQ(loads(), 2) << "reloaded on the hidden report";
}

TEST_F(MaxSdkHandlerTest, WithoutALoadedAdTheRequestIsDroppedForGood) {
    // Set before `open()`, because the first load goes out as soon as the SDK reports its start.
    w.ads->settings().fillRate = 0;
    open();
    w.seconds(0.7);
    ASSERT_EQ(w.ads->count(Kind::LoadFailed), 1);
    payerA->Request();
    EXPECT_FALSE(handler->NotifyReward) << "not stored";
    EXPECT_EQ(w.ads->count(Kind::Show), 0) << "nothing shown";
    // An ad arrives with the retry; the dropped request does not come back.
    w.ads->settings().fillRate = 1;
    // The first retry waits 2 s after the failure, so 3 s covers the rest of that wait and the
    // load itself.
    w.seconds(3);
    ASSERT_TRUE(w.ads->isRewardedAdReady("unit-rewarded"));
    payerB->Request();
    w.seconds(1.2);
    EXPECT_EQ(payerA->paid, 0);
    // B being paid shows that the service works again, so A's zero comes from the dropped request
    // and not from a dead service.
    EXPECT_EQ(payerB->paid, 1);
}

TEST_F(MaxSdkHandlerTest, ANewShowReplacesTheStoredCallback) {
    openReady();
    payerA->Request();
    w.seconds(1.2);
    ASSERT_EQ(payerA->paid, 1);
    // Without this wait B would ask while the reload is still under way, and its request would be
    // dropped like any made without a ready ad.
    w.seconds(0.6);  // reloaded
    payerB->Request();
    w.seconds(1.2);
    EXPECT_EQ(payerA->paid, 1) << "runs again only after a show of its own";
    EXPECT_EQ(payerB->paid, 1);
}

TEST_F(MaxSdkHandlerTest, ClosedOrFailedAdsPayNothingAndReload) {
    struct Case {
        AdOutcome outcome;
        // A closed ad runs for about a second before it is hidden, while a failed one reports
        // within a few frames.
        double waitForEnd;  // until the hidden or display-failed report
    };
    for (Case c : {Case{AdOutcome::Close, 1.1}, Case{AdOutcome::Fail, 0.05}}) {
        SCOPED_TRACE(adOutcomeName(c.outcome));
        testing::AdsWorld fresh;
        // The builder writes to the fixture's `payerA`, which each pass sets anew before using it.
        fresh.world.registerScene("Shop", [this](World& world, Scene&) {
            world.createObject("Ads")
                .addComponent<MaxSDK_Handler>()
                .AndroidAdmob_ID.RewardadUnitId = "unit-rewarded";
            payerA = &world.createObject("PayerA").addComponent<Payer>();
        });
        fresh.world.loadSceneNow("Shop");
        fresh.seconds(0.7);
        // Applies to the next show, so it must come before the request.
        fresh.ads->setNextOutcome(c.outcome);
        payerA->Request();
        fresh.seconds(c.waitForEnd);
        // One load from start-up and one from the end of the show.
        EXPECT_EQ(fresh.ads->count(Kind::Load), 2) << "reloaded at once";
        // Only failed loads raise this count. A closed or failed show leaves it at 0, so its
        // reload goes out without a back-off wait.
        EXPECT_EQ(MaxSDK_Handler::Instance->Reward_retryAttempt, 0);
        // Long enough for a late reward to turn up and for the reload to finish.
        fresh.seconds(2);
        EXPECT_EQ(payerA->paid, 0);
        EXPECT_EQ(fresh.ads->count(Kind::Reward), 0);
        EXPECT_TRUE(fresh.ads->isRewardedAdReady("unit-rewarded"));
    }
}

TEST_F(MaxSdkHandlerTest, FailedLoadsBackOffUpToSixtyFourSecondsAndRestartAfterALoad) {
    w.ads->settings().fillRate = 0;
    // With no load delay, the time between attempts is the back-off wait alone, give or take a
    // frame.
    w.ads->settings().loadDelay = 0;
    open();
    // The 0.2 s is the start-up, the powers of two are the waits before seven retries, and the
    // last second is slack: 191.2 s in all.
    w.seconds(0.2 + 2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    const std::vector<double> expected{2, 4, 8, 16, 32, 64, 64};
    std::vector<double> delays = w.ads->retryDelays("unit-rewarded");
    // Guards the indexing below, which would otherwise read past the end if retries were missing.
    ASSERT_GE(delays.size(), expected.size());
    // The wait doubles from 2 s and stops growing at the sixth failure (2^6 = 64), so the seventh
    // also waits 64 s. The tolerance is one and a half frames at 60 per second.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(delays[i], expected[i], 1.5 / 60) << "retry " << i + 1;
    // The first load and seven retries have all failed, which makes 8. The count goes on rising
    // after the wait has reached its cap.
    EXPECT_EQ(handler->Reward_retryAttempt, 8);

    // A load that fills resets the count: the next failure waits 2 s again.
    w.ads->settings().fillRate = 1;
    // The eighth failure has begun another 64 s wait, so the filled load can arrive only when that
    // is over.
    w.seconds(65);
    ASSERT_TRUE(w.ads->isRewardedAdReady("unit-rewarded"));
    EXPECT_EQ(handler->Reward_retryAttempt, 0);
    // Set after the ad is ready and before it is shown: the loaded ad can still play, but the
    // reload that follows its closing fails.
    w.ads->settings().fillRate = 0;
    w.ads->setNextOutcome(AdOutcome::Close);
    payerA->Request();
    // 1.1 s until the ad is hidden and the reload fails, 2 s of back-off, and 0.2 s of slack.
    w.seconds(1.1 + 2 + 0.2);
    delays = w.ads->retryDelays("unit-rewarded");
    EXPECT_NEAR(delays.back(), 2, 1.5 / 60);
}

TEST_F(MaxSdkHandlerTest, ASecondSceneWithTheServiceLeavesTheFirstInCharge) {
    openReady();
    w.world.loadSceneNow("Shop");
    // Looked up before a frame has run, when the duplicate from the new scene has had no frame in
    // which to remove itself.
    EXPECT_EQ(w.world.findObjectOfType<MaxSDK_Handler>(), handler)
        << "callers looking it up on their first frame find the first";
    w.frames(2);
    EXPECT_EQ(MaxSDK_Handler::Instance, handler);
    EXPECT_EQ(w.world.findObjectsOfType<MaxSDK_Handler>().size(), 1u);
    EXPECT_EQ(w.ads->count(Kind::Initialize), 1) << "the duplicate starts nothing";
    // Its subscriptions still work: the payer of the new scene gets its reward.
    payerA->Request();
    // `payerA` is by now the payer built by the second load, so the first service is paying an
    // object it has not met before.
    w.seconds(1.2);
    EXPECT_EQ(payerA->paid, 1);
}

TEST_F(MaxSdkHandlerTest, ACallerGoneBeforeTheRewardIsSkipped) {
    openReady();
    payerA->Request();
    w.world.loadSceneNow("Street");  // the payer's scene goes while the ad is up
    w.seconds(1.2);
    // The payer went with its scene, so `paid` cannot be read here. The reward report and the
    // second load show instead that the service carried on past the missing target.
    EXPECT_EQ(w.ads->count(Kind::Reward), 1);
    EXPECT_EQ(loads(), 2);
}

TEST(MaxSdkHandlerWorldsTest, AWorldEndedMidShowLeavesTheNextWorldsServiceFresh) {
    auto shop = [](Payer*& payer) {
        // Holds the caller's pointer by reference, so each world fills in its own variable,
        // `first` or `second`, when its scene loads.
        return [&payer](World& world, Scene&) {
            world.createObject("Ads")
                .addComponent<MaxSDK_Handler>()
                .AndroidAdmob_ID.RewardadUnitId = "unit-rewarded";
            payer = &world.createObject("Payer").addComponent<Payer>();
        };
    };
    Payer* first = nullptr;
    {
        // Held by pointer in a block of its own, so the whole world is destroyed at the closing
        // brace, before the next one is built.
        auto ended = std::make_unique<testing::AdsWorld>();
        ended->world.registerScene("Shop", shop(first));
        ended->world.loadSceneNow("Shop");
        ended->seconds(0.7);
        first->Request();
        ended->frames(2);
        ASSERT_TRUE(MaxSDK_Handler::Instance->NotifyReward) << "the video is up";
    }  // the game quits with the video still up
    // If the old pointer stayed, the next world's service would take itself for a duplicate and
    // give way.
    EXPECT_EQ(MaxSDK_Handler::Instance, nullptr);

    testing::AdsWorld next;
    Payer* second = nullptr;
    next.world.registerScene("Shop", shop(second));
    next.world.loadSceneNow("Shop");
    next.frames(1);
    MaxSDK_Handler* handler = MaxSDK_Handler::Instance;
    ASSERT_NE(handler, nullptr) << "the new world's service takes charge";
    EXPECT_FALSE(handler->NotifyReward) << "nothing pending from the ended world";
    next.seconds(0.7);
    second->Request();
    next.seconds(1.2);
    // Exactly one: the video left open in the first world adds no reward to this one.
    EXPECT_EQ(next.ads->count(Kind::Reward), 1);
    EXPECT_EQ(second->paid, 1);
}

}  // namespace
}  // namespace cc
