/*
 * Plays a consent flow from settings: an info update, a form load and a form show, each queued and
 * completed from dispatch(). A successful update must come before a form can load. Loaded forms
 * hold only a weak link to the SDK and pass their show call back to it.
 */
#include "runtime/ads/simulated_consent_sdk.h"

#include "platform/log.h"

namespace cc {

class SimulatedConsentSdk::Form final : public ConsentForm {
  public:
    explicit Form(std::weak_ptr<SimulatedConsentSdk*> sdk) : sdk_(std::move(sdk)) {}
    void show(std::function<void(ConsentResult)> onDismissed) override {
        // If the SDK has been destroyed, onDismissed is not called.
        if (auto sdk = sdk_.lock())
            (*sdk)->showForm(std::move(onDismissed));
        else
            logWarn("consent form: its SDK is gone; nothing shown");
    }

  private:
    std::weak_ptr<SimulatedConsentSdk*> sdk_;
};

// self_ holds the only lasting strong reference to the token, so the forms' weak pointers expire
// with the SDK.
SimulatedConsentSdk::SimulatedConsentSdk(SimulatedConsentSettings settings)
    : settings_(std::move(settings)), self_(std::make_shared<SimulatedConsentSdk*>(this)) {}

SimulatedConsentSdk::~SimulatedConsentSdk() = default;

void SimulatedConsentSdk::requestConsentInfoUpdate(const ConsentRequestParameters& params,
                                                   std::function<void(ConsentResult)> done) {
    requests_.push_back(params);
    queue_.schedule(settings_.delay, [this, done = std::move(done)] {
        const ConsentResult result = settings_.updateError;
        // Once set this stays set, so a later failed update doesn't make the form unavailable
        // again.
        if (!result) updated_ = true;
        if (done) done(result);
    });
}

void SimulatedConsentSdk::loadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, ConsentResult)> done) {
    queue_.schedule(settings_.delay, [this, done = std::move(done)] {
        if (!done) return;
        if (settings_.loadError) return done(nullptr, settings_.loadError);
        // Checked on completion, not on request: with an unchanged delay, a load requested right
        // after an update finds that update already finished.
        if (!isConsentFormAvailable())
            return done(nullptr, ConsentError{1, "No consent form available"});
        ++formsLoaded_;
        done(std::make_shared<Form>(self_), std::nullopt);
    });
}

void SimulatedConsentSdk::showForm(std::function<void(ConsentResult)> onDismissed) {
    // A failed show leaves the status and the shown count as they were.
    if (settings_.showError) {
        queue_.schedule(0, [this, done = std::move(onDismissed)] {
            if (done) done(settings_.showError);
        });
        return;
    }
    ++formsShown_;
    queue_.schedule(settings_.formSeconds, [this, done = std::move(onDismissed)] {
        // Set before the callback, so a handler that reads consentStatus() sees Obtained.
        settings_.status = ConsentStatus::Obtained;
        if (done) done(std::nullopt);
    });
}

void SimulatedConsentSdk::dispatch(double realTime) {
    queue_.deliver(realTime);
}

}  // namespace cc
