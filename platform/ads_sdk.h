#pragma once
// The ad mediation SDK as the game uses it: start, the consent question and
// dialog, and one rewarded ad unit with its reports.
//
// Every report reaches its listeners inside dispatch(), which the frame loop
// calls once a frame (PlatformServices does), so game code only ever sees
// reports on the frame thread. An SDK whose own callbacks come from other
// threads queues them and hands them over there.
#include <string>
#include <string_view>

#include "platform/event.h"

namespace cc {

// What the SDK says about the ad a report is about.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;     // "REWARDED" for the rewarded unit
    std::string networkName;  // the ad network that served it, exactly as reported
    double revenue = 0.0;     // US dollars for this impression; 0 until paid
};

struct AdError {
    int code = 0;
    std::string message;
};

// The reward the SDK announces. The game ignores both: its callback decides the payout.
struct AdReward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    bool consentDialogRequired = false;
    std::string countryCode;
};

// The SDK's native plug-in class, reached by static method name the way a
// port calls into its platform bridge.
class AdsSdkPlugin {
  public:
    virtual ~AdsSdkPlugin() = default;
    // Returns false when the class has no such static method.
    virtual bool callStatic(std::string_view method) = 0;
};

// Reports about rewarded ad units. The first argument is the ad unit identifier.
struct RewardedAdEvents {
    Event<const std::string&, const AdInfo&> onLoaded;
    Event<const std::string&, const AdError&> onLoadFailed;
    Event<const std::string&, const AdInfo&> onDisplayed;
    Event<const std::string&, const AdInfo&> onClicked;
    Event<const std::string&, const AdReward&, const AdInfo&> onReceivedReward;
    // A paid impression; listeners run in the order they subscribed.
    Event<const std::string&, const AdInfo&> onRevenuePaid;
    Event<const std::string&, const AdInfo&> onHidden;
    Event<const std::string&, const AdError&, const AdInfo&> onDisplayFailed;
};

class AdsSdk {
  public:
    virtual ~AdsSdk() = default;

    // Starts the SDK; onInitialized follows once, later. No ad units are named here.
    virtual void initialize(std::string_view sdkKey) = 0;
    virtual bool isInitialized() const = 0;
    Event<const SdkConfiguration&> onInitialized;

    // The stored answer to the SDK's own consent question.
    virtual bool hasUserConsent() const = 0;
    // The class that shows the SDK's consent dialog ("showConsentDialog").
    virtual AdsSdkPlugin& plugin() = 0;

    // Ends in exactly one onLoaded or onLoadFailed for the unit.
    virtual void loadRewardedAd(std::string_view adUnitId) = 0;
    // A loaded ad that can be shown now.
    virtual bool isRewardedAdReady(std::string_view adUnitId) const = 0;
    // Full screen; then onDisplayed, onReceivedReward if earned, onRevenuePaid
    // and onHidden, or onDisplayFailed instead.
    virtual void showRewardedAd(std::string_view adUnitId) = 0;
    RewardedAdEvents rewarded;

    // Delivers the reports that are due. `realTime` is the world's unscaled
    // time in seconds: ads run on while the game is paused or slowed.
    virtual void dispatch(double realTime) = 0;
};

}  // namespace cc
