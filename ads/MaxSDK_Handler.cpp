/*
 * Keeps one rewarded ad loaded, shows it on request and turns the SDK's reports into rewards and
 * revenue events. Awake settles which instance survives, Start registers for the SDK's start
 * report and initializes it, and that report subscribes the listeners and requests the first ad.
 * From then on the reports drive the cycle: a hidden ad or a failed display loads the next one at
 * once, and a failed load retries after a growing delay. The pending reward callback and the
 * listener ids are the state these steps share.
 */
#include "ads/MaxSDK_Handler.h"

#include <algorithm>
#include <cmath>

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/platform_services.h"

namespace cc {

namespace {
constexpr int kMaxBackoffExponent = 6;  // 64 s at most between retries

// The network whose reported revenue is counted at half.
bool isHalvedNetwork(const std::string& name) {
    // An exact, case-sensitive match on untrimmed names, so the spelling with a trailing space
    // needs its own entry.
    return name == "Google AdMob" || name == "Google AdMob " || name == "AdMob";
}
}  // namespace

// Start compares Instance with this, so the choice between instances has to be made here, before
// it runs.
void MaxSDK_Handler::Awake() {
    if (Instance == nullptr) {
        Instance = this;
    } else {
        // A later scene holds the service too: the first one stays the only one. Hidden at
        // once, so callers looking the service up by type this frame find the first.
        gameObject().setActive(false);
        // The duplicate's OnDestroy leaves the first one alone: its services_ was never set, so it
        // removes no listeners, and Instance does not point to it.
        world().destroy(gameObject());
        return;
    }
    world().dontDestroyOnLoad(gameObject());
    // A copy, and the one that loads and shows read; changing AndroidAdmob_ID after this has no
    // effect on them.
    maxID = AndroidAdmob_ID;
}

void MaxSDK_Handler::Start() {
    // Only the first one starts anything.
    if (Instance != this) return;
    // Until this is set sdk() returns null, and show and load requests do nothing.
    services_ = PlatformServices::of(world());
    AdsSdk* ads = sdk();
    if (!ads) {
        logWarn("MaxSDK_Handler: no ad SDK installed; rewarded ads are off");
        return;
    }
    Ref<MaxSDK_Handler> self(this);
    // Registered before initialize is called, so a start report made during that call is not
    // missed.
    initListener_ = ads->onInitialized.addListener([self](const SdkConfiguration&) {
        if (self) self->OnSdkInitialized();
    });
    // services_ needs no check of its own here: sdk() reached the ad SDK through it.
    ads->initialize(services_->settings.sdkKey);
    // Asked at once, without waiting for the start to finish.
    if (!ads->hasUserConsent()) ads->plugin().callStatic("showConsentDialog");
}

void MaxSDK_Handler::OnDestroy() {
    unsubscribeRewardedReports();
    if (AdsSdk* ads = sdk()) ads->onInitialized.removeListener(initListener_);
    // Only the owner clears the pointer, which lets an instance created later take over; a
    // duplicate going away must leave it set.
    if (Instance == this) Instance = nullptr;
}

AdsSdk* MaxSDK_Handler::sdk() const {
    PlatformServices* s = services_.get();
    return s ? s->ads.get() : nullptr;
}

void MaxSDK_Handler::OnSdkInitialized() {
    subscribeRewardedReports();
    LoadRewardedAd();
}

void MaxSDK_Handler::subscribeRewardedReports() {
    AdsSdk* ads = sdk();
    if (!ads) return;
    // A repeated start report must not subscribe twice and pay rewards twice.
    unsubscribeRewardedReports();
    Ref<MaxSDK_Handler> self(this);
    // Forwards a report to a member while the service lives.
    auto to = [self](auto member) {
        // Generic in both the member and its arguments, so one wrapper serves events of different
        // shapes, such as a load report with two arguments and a reward report with three.
        return [self, member](const auto&... args) {
            if (MaxSDK_Handler* h = self.get()) (h->*member)(args...);
        };
    };
    RewardedAdEvents& e = ads->rewarded;
    RewardedListeners& l = rewardedListeners_;
    l.loaded = e.onLoaded.addListener(to(&MaxSDK_Handler::OnRewardedAdLoadedEvent));
    l.loadFailed = e.onLoadFailed.addListener(to(&MaxSDK_Handler::OnRewardedAdLoadFailedEvent));
    l.displayed = e.onDisplayed.addListener(to(&MaxSDK_Handler::OnRewardedAdDisplayedEvent));
    l.clicked = e.onClicked.addListener(to(&MaxSDK_Handler::OnRewardedAdClickedEvent));
    l.hidden = e.onHidden.addListener(to(&MaxSDK_Handler::OnRewardedAdHiddenEvent));
    l.displayFailed =
        e.onDisplayFailed.addListener(to(&MaxSDK_Handler::OnRewardedAdFailedToDisplayEvent));
    l.reward = e.onReceivedReward.addListener(to(&MaxSDK_Handler::OnRewardedAdReceivedRewardEvent));
    // The primary report first: listeners run in the order they subscribed.
    l.revenuePrimary = e.onRevenuePaid.addListener(to(&MaxSDK_Handler::OnAdRevenuePaidEvent));
    l.revenueSecond =
        e.onRevenuePaid.addListener(to(&MaxSDK_Handler::OnRewardedAdRevenuePaidEventSolarSDK));
}

void MaxSDK_Handler::unsubscribeRewardedReports() {
    RewardedListeners& l = rewardedListeners_;
    if (AdsSdk* ads = sdk()) {
        RewardedAdEvents& e = ads->rewarded;
        e.onLoaded.removeListener(l.loaded);
        e.onLoadFailed.removeListener(l.loadFailed);
        e.onDisplayed.removeListener(l.displayed);
        e.onClicked.removeListener(l.clicked);
        e.onHidden.removeListener(l.hidden);
        e.onDisplayFailed.removeListener(l.displayFailed);
        e.onReceivedReward.removeListener(l.reward);
        e.onRevenuePaid.removeListener(l.revenuePrimary);
        e.onRevenuePaid.removeListener(l.revenueSecond);
    }
    // Forgets the removed ids, so a second call does not hand them to the SDK again.
    l = {};
}

void MaxSDK_Handler::ShowRewardedAd(RewardUserDelegate callback) {
    AdsSdk* ads = sdk();
    // A refused request drops its callback and leaves the earlier one in NotifyReward; the caller
    // gets no sign of the refusal.
    if (!ads || !ads->isRewardedAdReady(maxID.RewardadUnitId)) return;
    // Stored before the show starts, so a reward reported during that call already finds the new
    // callback.
    NotifyReward = std::move(callback);
    ads->showRewardedAd(maxID.RewardadUnitId);
}

void MaxSDK_Handler::WatchReward() {
    // The operation is given by name and has its entry in operations(); rename both together.
    ShowRewardedAd(bindOperation(*this, "rewardDone"));
}

void MaxSDK_Handler::LoadRewardedAd() {
    if (AdsSdk* ads = sdk()) ads->loadRewardedAd(maxID.RewardadUnitId);
}

void MaxSDK_Handler::rewardDone() {
    logError("rewardCompleted");
}

void MaxSDK_Handler::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    // The next failure after a good load starts again from the shortest delay.
    Reward_retryAttempt = 0;
}

void MaxSDK_Handler::OnRewardedAdLoadFailedEvent(const std::string&, const AdError&) {
    ++Reward_retryAttempt;
    // The counter has already gone up, so the first failure waits 2^1 = 2 s, the second 4 s, and
    // the sixth and later ones 2^6 = 64 s.
    const double delay = std::pow(2.0, std::min(kMaxBackoffExponent, Reward_retryAttempt));
    // Scheduled by name, so this string must stay in step with the entry in operations().
    invoke("LoadRewardedAd", delay);
}

void MaxSDK_Handler::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {}

void MaxSDK_Handler::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

void MaxSDK_Handler::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&,
                                                     const AdInfo&) {
    // The SDK's reward label and amount are ignored: the callback decides the payout.
    // Run a copy: the callback may start another show, which replaces NotifyReward.
    if (NotifyReward) {
        RewardUserDelegate reward = NotifyReward;
        reward();
    }
}

void MaxSDK_Handler::OnAdRevenuePaidEvent(const std::string&, const AdInfo& info) {
    // A reported 0.02 from a halved network is logged as 0.01; other networks pass unchanged.
    const double revenue = isHalvedNetwork(info.networkName) ? info.revenue / 2 : info.revenue;
    PlatformServices* s = services_.get();
    const std::vector<AnalyticsParameter> params{
        {"ad_platform", s ? s->settings.adPlatform : std::string()},
        {"ad_source", info.networkName},
        {"ad_unit_name", info.adUnitIdentifier},
        {"ad_format", info.adFormat},
        {"value", revenue},
        {"currency", std::string("USD")},
    };
    Analytics& analytics = world().analytics();
    // Sent without parameters; the amounts travel only in the event that follows.
    analytics.logEvent("impressionCall");
    analytics.logEvent("ad_impression", params);
}

void MaxSDK_Handler::OnRewardedAdRevenuePaidEventSolarSDK(const std::string&, const AdInfo& info) {
    // Counted before the service check, so the total also grows when no second analytics service
    // is installed.
    ++rewarded_imppCount;
    logInfo("Rewarded ad revenue paid");
    logInfo("Rewarded ad record an impression" + std::to_string(rewarded_imppCount));
    PlatformServices* s = services_.get();
    if (!s || !s->secondAnalytics) return;
    AdImpressionRecord record;
    record.ad_platform = info.networkName;
    record.mediation_platform = s->settings.mediationPlatform;
    record.ad_id = info.adUnitIdentifier;
    record.ad_type = 1;  // rewarded
    // Revenue per thousand impressions: 0.005 for this one gives 5. The amount is the full
    // reported one, without the halving done for the primary service.
    record.ad_ecpm = info.revenue * 1000;
    record.currency_type = "USD";
    record.is_rendered = true;
    s->secondAnalytics->trackAdImpression(record);
}

void MaxSDK_Handler::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
    // The ad just closed is used up, so the next one is requested now to be ready for a later
    // show.
    LoadRewardedAd();
}

void MaxSDK_Handler::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError&,
                                                      const AdInfo&) {
    // Reloaded at once; a display failure says nothing about fill, so no back-off.
    LoadRewardedAd();
}

const OperationTable& MaxSDK_Handler::operations() const {
    static const OperationTable table{
        op("WatchReward", &MaxSDK_Handler::WatchReward),
        op("LoadRewardedAd", &MaxSDK_Handler::LoadRewardedAd),
        op("rewardDone", &MaxSDK_Handler::rewardDone),
    };
    return table;
}

void MaxSDK_Handler::fields(FieldVisitor& f) {
    f.shown("instance", Instance == this);
    f.shown("rewardedAdUnitId", maxID.RewardadUnitId);
    AdsSdk* ads = sdk();
    f.shown("sdk", ads != nullptr);
    // The null test comes first, so without an SDK this reads false and nothing is called.
    f.shown("ready", ads && ads->isRewardedAdReady(maxID.RewardadUnitId));
    f("Reward_retryAttempt", Reward_retryAttempt);
    f("rewarded_imppCount", rewarded_imppCount);
    f.shown("NotifyReward", bool(NotifyReward));
}

}  // namespace cc
