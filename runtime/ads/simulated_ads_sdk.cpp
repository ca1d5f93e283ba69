/*
 * Requests to this ad SDK are noted in a history at once, while their outcome is queued as a
 * closure that dispatch() runs later, so no ad callback fires inside the call that asked for it. A
 * unit goes from Idle through Loading to Ready, and a show puts it back to Idle while a separate
 * flag marks the ad on screen. Loads can succeed only after the initialization report has run.
 * Some settings are read at the request and others when the closure runs, so a change made in
 * between can still affect a pending report.
 */
#include "runtime/ads/simulated_ads_sdk.h"

#include <algorithm>

#include "platform/log.h"
#include "runtime/ads/mask.h"

namespace cc {

namespace {
constexpr const char* kFormat = "REWARDED";
// Error codes in the range mediation SDKs use.
constexpr int kNoFill = 204;
// Reported for a load requested before initialization had finished.
constexpr int kNotInitialized = -5;
// Reported for a show when the unit has no loaded ad or is still showing one.
constexpr int kNotReady = -24;
// Reported when the chosen outcome is Fail; the loaded ad is used up all the same.
constexpr int kDisplayFailed = -23;
}  // namespace

// Reaches the consent dialog by method name. The SDK owns this object through plugin_, so the
// reference back to the SDK holds for the plug-in's whole life.
class SimulatedAdsSdk::Plugin final : public AdsSdkPlugin {
  public:
    explicit Plugin(SimulatedAdsSdk& sdk) : sdk_(sdk) {}
    bool callStatic(std::string_view method) override {
        if (method != "showConsentDialog") {
            logError("ad SDK plug-in has no static method " + std::string(method));
            return false;
        }
        sdk_.showConsentDialog();
        return true;
    }

  private:
    SimulatedAdsSdk& sdk_;
};

SimulatedAdsSdk::SimulatedAdsSdk(SimulatedAdsSettings settings, RandomRange random)
    : settings_(std::move(settings)),
      random_(std::move(random)),
      plugin_(std::make_unique<Plugin>(*this)) {}

// Defined here because unique_ptr needs the complete Plugin type to destroy it, and the header
// only declares that class.
SimulatedAdsSdk::~SimulatedAdsSdk() = default;

AdsSdkPlugin& SimulatedAdsSdk::plugin() {
    return *plugin_;
}

// The time is that of the last delivery, not of the call: a request made between two dispatches
// carries the earlier one's time, and 0 before the first.
void SimulatedAdsSdk::note(Kind kind, const std::string& unitId) {
    history_.push_back({queue_.now(), kind, unitId});
}

// Finds the unit or creates it as Idle. The reference points into a vector, so it must not be used
// after anything that may add another unit, callbacks included.
SimulatedAdsSdk::Unit& SimulatedAdsSdk::unit(std::string_view id) {
    for (Unit& u : units_)
        if (u.id == id) return u;
    units_.push_back({std::string(id)});
    return units_.back();
}

// Returns null for an unknown id, so that queries don't create units.
const SimulatedAdsSdk::Unit* SimulatedAdsSdk::findUnit(std::string_view id) const {
    for (const Unit& u : units_)
        if (u.id == id) return &u;
    return nullptr;
}

void SimulatedAdsSdk::initialize(std::string_view sdkKey) {
    note(Kind::Initialize, {});
    if (initializing_ || initialized_) {
        logWarn("ad SDK: already started");
        return;
    }
    // initializing_ is still false here, so a later call with a key can start the SDK.
    if (sdkKey.empty()) {
        logError("ad SDK: no SDK key; the SDK stays stopped");
        return;
    }
    initializing_ = true;
    logInfo("ad SDK: starting with key " + maskSecret(sdkKey));
    queue_.schedule(settings_.initDelay, [this] {
        // Both flags change before the callback, so a handler can request its first load straight
        // away.
        initializing_ = false;
        initialized_ = true;
        note(Kind::Initialized, {});
        // Consent is read when the report runs, so an answer given during initDelay counts. The
        // first value is true while there is no consent.
        onInitialized.invoke(SdkConfiguration{!settings_.userConsent, settings_.countryCode});
    });
}

// A partial rate becomes a threshold on a draw from a million steps: 0.25 gives 250000, so draws 0
// to 249999 fill. Rates of 0 or below and 1 or above are settled without using up a random number.
bool SimulatedAdsSdk::drawFill() {
    const double rate = settings_.fillRate;
    if (rate <= 0.0) return false;
    if (rate >= 1.0 || !random_) return true;
    constexpr int kSteps = 1000000;
    return random_(0, kSteps) < int(rate * kSteps);
}

AdInfo SimulatedAdsSdk::nextImpression(const std::string& unitId) {
    AdInfo info;
    info.adUnitIdentifier = unitId;
    info.adFormat = kFormat;
    // The running count picks the network: with two, impressions 0, 1, 2 take entries 0, 1, 0. An
    // empty list skips this, as the modulo would divide by zero.
    if (!settings_.networks.empty())
        info.networkName = settings_.networks[size_t(impressions_) % settings_.networks.size()];
    info.revenue = settings_.revenue;
    ++impressions_;
    return info;
}

void SimulatedAdsSdk::loadRewardedAd(std::string_view adUnitId) {
    const std::string id(adUnitId);
    note(Kind::Load, id);
    // The failure is settled now: it is reported even if initialization completes during
    // loadDelay. No unit is created or changed.
    if (!initialized_) {
        queue_.schedule(settings_.loadDelay, [this, id] {
            note(Kind::LoadFailed, id);
            rewarded.onLoadFailed.invoke(id, AdError{kNotInitialized, "SDK not initialized"});
        });
        return;
    }
    Unit& u = unit(id);
    // No report is queued for this request; the one from the load in flight answers both.
    if (u.load == LoadState::Loading) return;
    if (u.load == LoadState::Ready) {
        queue_.schedule(0, [this, id] {
            note(Kind::Loaded, id);
            rewarded.onLoaded.invoke(id, AdInfo{id, kFormat, {}, 0.0});
        });
        return;
    }
    // Loading is set before the result is queued, which is what lets a second request be
    // recognised as a duplicate.
    u.load = LoadState::Loading;
    queue_.schedule(settings_.loadDelay, [this, id] { finishLoad(id); });
}

void SimulatedAdsSdk::finishLoad(const std::string& id) {
    Unit& u = unit(id);
    // The fill is decided when the network answers, so a script that turns
    // fill off also fails the loads already on their way.
    if (drawFill()) {
        // The state changes before the callback, so a handler that shows the ad at once finds it
        // ready.
        u.load = LoadState::Ready;
        note(Kind::Loaded, id);
        rewarded.onLoaded.invoke(id, AdInfo{id, kFormat, {}, 0.0});
    } else {
        // Back to Idle first, so a retry made inside the failure handler starts a new load instead
        // of being dropped as a duplicate.
        u.load = LoadState::Idle;
        note(Kind::LoadFailed, id);
        rewarded.onLoadFailed.invoke(id, AdError{kNoFill, "No fill"});
    }
}

// The next ad can load while the current one is up, but it doesn't count as ready until that one
// is hidden.
bool SimulatedAdsSdk::isRewardedAdReady(std::string_view adUnitId) const {
    const Unit* u = findUnit(adUnitId);
    return u && u->load == LoadState::Ready && !u->showing;
}

void SimulatedAdsSdk::showRewardedAd(std::string_view adUnitId) {
    const std::string id(adUnitId);
    note(Kind::Show, id);
    Unit& u = unit(id);
    // A one-off outcome is used up by this show even if the show is then refused as not ready.
    const AdOutcome outcome = next_.value_or(settings_.outcome);
    next_.reset();
    if (u.load != LoadState::Ready || u.showing) {
        queue_.schedule(0, [this, id] {
            note(Kind::DisplayFailed, id);
            rewarded.onDisplayFailed.invoke(id, AdError{kNotReady, "Ad not ready"},
                                            AdInfo{id, kFormat, {}, 0.0});
        });
        return;
    }
    // Taken before the outcome is checked, so a failed display also advances the network rotation.
    const AdInfo info = nextImpression(id);
    u.load = LoadState::Idle;  // an ad is shown once
    if (outcome == AdOutcome::Fail) {
        queue_.schedule(0, [this, id, info] {
            note(Kind::DisplayFailed, id);
            rewarded.onDisplayFailed.invoke(id, AdError{kDisplayFailed, "Failed to display ad"},
                                            info);
        });
        return;
    }
    // Set now rather than with the Displayed report, so a second show before the next dispatch is
    // refused.
    u.showing = true;
    // The impression is paid once it is on screen, whether or not it is watched to the end.
    queue_.schedule(0, [this, id, info] {
        note(Kind::Displayed, id);
        rewarded.onDisplayed.invoke(id, info);
        note(Kind::RevenuePaid, id);
        rewarded.onRevenuePaid.invoke(id, info);
    });
    // With showSeconds 5 and a last dispatch at 12, this is due at 17. It is queued after the
    // display report, so even a duration of 0 keeps Displayed ahead of Reward and Hidden.
    queue_.schedule(settings_.showSeconds, [this, id, info, outcome] {
        if (outcome == AdOutcome::Reward) {
            note(Kind::Reward, id);
            rewarded.onReceivedReward.invoke(id, settings_.reward, info);
        }
        // Looked up afresh because units_ may have grown since the show, and cleared before
        // onHidden so its handler can show an ad already loaded.
        unit(id).showing = false;
        note(Kind::Hidden, id);
        rewarded.onHidden.invoke(id, info);
    });
}

// Takes effect at once and sends no report. It can grant consent but never withdraws it.
void SimulatedAdsSdk::showConsentDialog() {
    note(Kind::ConsentDialog, {});
    if (settings_.consentDialogGrants) settings_.userConsent = true;
}

void SimulatedAdsSdk::dispatch(double realTime) {
    queue_.deliver(realTime);
}

int SimulatedAdsSdk::count(Kind kind) const {
    return int(std::count_if(history_.begin(), history_.end(),
                             [kind](const Entry& e) { return e.kind == kind; }));
}

// Failures at 3 and 4 followed by a load at 6 give 3 and 2: both pair with the same request. A
// failure with no later load adds nothing.
std::vector<double> SimulatedAdsSdk::retryDelays(std::string_view unitId) const {
    std::vector<double> delays;
    for (size_t i = 0; i < history_.size(); ++i) {
        if (history_[i].kind != Kind::LoadFailed || history_[i].unit != unitId) continue;
        for (size_t j = i + 1; j < history_.size(); ++j)
            if (history_[j].kind == Kind::Load && history_[j].unit == unitId) {
                delays.push_back(history_[j].time - history_[i].time);
                break;
            }
    }
    return delays;
}

// Showing wins over the load state, so a unit loading its next ad during a show still reads
// "showing".
std::string SimulatedAdsSdk::state(std::string_view unitId) const {
    const Unit* u = findUnit(unitId);
    if (!u) return "idle";
    if (u->showing) return "showing";
    switch (u->load) {
        case LoadState::Idle:
            return "idle";
        case LoadState::Loading:
            return "loading";
        case LoadState::Ready:
            return "ready";
    }
    return "idle";
}

const char* adOutcomeName(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Reward:
            return "reward";
        case AdOutcome::Close:
            return "close";
        case AdOutcome::Fail:
            return "fail";
    }
    return "reward";
}

// Accepts exactly the names adOutcomeName() gives; other text, including different case, yields
// nullopt.
std::optional<AdOutcome> parseAdOutcome(std::string_view name) {
    if (name == "reward") return AdOutcome::Reward;
    if (name == "close") return AdOutcome::Close;
    if (name == "fail") return AdOutcome::Fail;
    return std::nullopt;
}

}  // namespace cc
