#pragma once
// A stand-in ad mediation SDK for the desktop, tests and scripts. It fills
// loads by a fill rate, "shows" an ad for a few seconds of real time and ends
// it with a reward, a close or a display failure, and sends every report
// after a delay from dispatch(), on the frame thread. Everything it was asked
// and everything it reported is kept, time-stamped, for tests and the console.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads_sdk.h"
#include "runtime/ads/report_queue.h"

namespace cc {

enum class AdOutcome { Reward, Close, Fail };

struct SimulatedAdsSettings {
    double initDelay = 0.5;    // seconds from initialize to its report
    double loadDelay = 1.0;    // seconds from a load request to its report
    double fillRate = 1.0;     // share of loads that get an ad, 0..1
    double showSeconds = 5.0;  // how long an ad stays up
    // Served in turn, one per impression; names are kept exactly, spaces included.
    std::vector<std::string> networks{"AppLovin"};
    double revenue = 0.01;                  // US dollars per impression
    AdOutcome outcome = AdOutcome::Reward;  // how each show ends unless told otherwise
    bool userConsent = false;               // the stored consent answer
    bool consentDialogGrants = true;        // the player agrees in the consent dialog
    std::string countryCode = "US";
    AdReward reward{"Coins", 1};
};

class SimulatedAdsSdk final : public AdsSdk {
  public:
    // Draws partial fill rates: uniform in [lo, hi), from the world's random
    // source so runs replay. Without one, any rate above 0 fills.
    using RandomRange = std::function<int(int lo, int hi)>;
    explicit SimulatedAdsSdk(SimulatedAdsSettings settings = {}, RandomRange random = {});
    ~SimulatedAdsSdk() override;

    void initialize(std::string_view sdkKey) override;
    bool isInitialized() const override { return initialized_; }
    bool hasUserConsent() const override { return settings_.userConsent; }
    AdsSdkPlugin& plugin() override;
    // A request while a load is in flight joins it; one for a loaded ad
    // reports loaded again.
    void loadRewardedAd(std::string_view adUnitId) override;
    bool isRewardedAdReady(std::string_view adUnitId) const override;
    void showRewardedAd(std::string_view adUnitId) override;
    void dispatch(double realTime) override;

    // Scripting. Changes apply from the next load or show.
    SimulatedAdsSettings& settings() { return settings_; }
    // How the next show ends; later shows go back to settings().outcome.
    void setNextOutcome(AdOutcome outcome) { next_ = outcome; }

    enum class Kind {
        Initialize,
        Initialized,
        Load,
        Loaded,
        LoadFailed,
        Show,
        Displayed,
        Reward,
        RevenuePaid,
        Hidden,
        DisplayFailed,
        ConsentDialog,
    };
    struct Entry {
        double time;  // real seconds, as given to dispatch()
        Kind kind;
        std::string unit;
    };
    const std::vector<Entry>& history() const { return history_; }
    int count(Kind kind) const;
    // Seconds from each load failure of `unit` to the next load request for it.
    std::vector<double> retryDelays(std::string_view unit) const;
    int consentDialogs() const { return count(Kind::ConsentDialog); }
    std::string state(std::string_view unit) const;  // idle, loading, ready or showing

  private:
    class Plugin;
    enum class LoadState { Idle, Loading, Ready };
    struct Unit {
        std::string id;
        LoadState load = LoadState::Idle;
        bool showing = false;  // an ad of this unit is on screen
    };

    Unit& unit(std::string_view id);
    const Unit* findUnit(std::string_view id) const;
    bool drawFill();
    AdInfo nextImpression(const std::string& unitId);
    void note(Kind kind, const std::string& unit);
    void finishLoad(const std::string& unitId);
    void showConsentDialog();

    SimulatedAdsSettings settings_;
    RandomRange random_;
    std::unique_ptr<Plugin> plugin_;
    ReportQueue queue_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::optional<AdOutcome> next_;
    int impressions_ = 0;
    std::vector<Unit> units_;  // few; kept in creation order
    std::vector<Entry> history_;
};

const char* adOutcomeName(AdOutcome outcome);
std::optional<AdOutcome> parseAdOutcome(std::string_view name);  // reward, close or fail

}  // namespace cc
