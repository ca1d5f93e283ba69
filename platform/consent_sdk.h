#pragma once
// The consent SDK: asks the player for data-processing consent where the law
// wants it. Completions run inside dispatch(), on the frame thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cc {

// As the game uses them; only Required leads to showing the form.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

struct ConsentError {
    int code = 0;
    std::string message;
};

// Empty when the step succeeded.
using ConsentResult = std::optional<ConsentError>;

class ConsentForm {
  public:
    virtual ~ConsentForm() = default;
    // Shows the form; `onDismissed` runs when the player closes it, or with the error.
    virtual void show(std::function<void(ConsentResult)> onDismissed) = 0;
};

class ConsentSdk {
  public:
    virtual ~ConsentSdk() = default;
    virtual void requestConsentInfoUpdate(const ConsentRequestParameters& params,
                                          std::function<void(ConsentResult)> done) = 0;
    // Known after an update.
    virtual bool isConsentFormAvailable() const = 0;
    // `done` gets the form, or no form and the error.
    virtual void loadConsentForm(
        std::function<void(std::shared_ptr<ConsentForm>, ConsentResult)> done) = 0;
    virtual ConsentStatus consentStatus() const = 0;

    // Delivers the completions that are due; see AdsSdk::dispatch.
    virtual void dispatch(double realTime) = 0;
};

}  // namespace cc
