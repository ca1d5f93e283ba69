#pragma once
// A stand-in consent SDK: its status, form availability and failures are
// settings; completions arrive after a short delay from dispatch(). Closing
// the form counts as the player's answer and sets the status to Obtained.
#include <memory>
#include <vector>

#include "platform/consent_sdk.h"
#include "runtime/ads/report_queue.h"

namespace cc {

struct SimulatedConsentSettings {
    ConsentStatus status = ConsentStatus::Unknown;
    bool formAvailable = true;
    double delay = 0.2;        // seconds before each completion
    double formSeconds = 2.0;  // how long the player takes over the form
    // Injected failures of the three steps.
    ConsentResult updateError;
    ConsentResult loadError;
    ConsentResult showError;
};

class SimulatedConsentSdk final : public ConsentSdk {
  public:
    explicit SimulatedConsentSdk(SimulatedConsentSettings settings = {});
    ~SimulatedConsentSdk() override;

    void requestConsentInfoUpdate(const ConsentRequestParameters& params,
                                  std::function<void(ConsentResult)> done) override;
    bool isConsentFormAvailable() const override { return updated_ && settings_.formAvailable; }
    void loadConsentForm(
        std::function<void(std::shared_ptr<ConsentForm>, ConsentResult)> done) override;
    ConsentStatus consentStatus() const override { return settings_.status; }
    void dispatch(double realTime) override;

    SimulatedConsentSettings& settings() { return settings_; }
    const std::vector<ConsentRequestParameters>& updateRequests() const { return requests_; }
    int formsLoaded() const { return formsLoaded_; }
    int formsShown() const { return formsShown_; }

  private:
    class Form;
    void showForm(std::function<void(ConsentResult)> onDismissed);

    SimulatedConsentSettings settings_;
    ReportQueue queue_;
    bool updated_ = false;
    std::vector<ConsentRequestParameters> requests_;
    int formsLoaded_ = 0;
    int formsShown_ = 0;
    // Forms handed out point back here through this token, so a form kept
    // after the SDK is gone shows nothing instead of touching freed memory.
    std::shared_ptr<SimulatedConsentSdk*> self_;
};

}  // namespace cc
