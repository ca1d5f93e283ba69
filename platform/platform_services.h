#pragma once
// How the ad SDK, the consent SDK and the second analytics service reach the
// game. The world holds only prefs, analytics and the device; these three live
// in one PlatformServices component on a persistent object that the app (or a
// test, with its own fakes) installs before the first scene loads. Behaviours
// look it up with PlatformServices::of(world()) and skip their work when it is
// absent. Its Update hands the services' due reports to the game each frame.
#include <memory>
#include <string>

#include "platform/ads_sdk.h"
#include "platform/analytics_second.h"
#include "platform/consent_sdk.h"
#include "platform/engine.h"

namespace cc {

// What the game reads of its ad and analytics set-up (content/data/ads.json).
struct AdSettings {
    std::string sdkKey;                 // the ad mediation SDK's key; secret, never logged
    std::string rewardedAdUnitId;       // the rewarded ad unit
    std::string secondAnalyticsAppKey;  // 16 lower-case hex digits; secret, never logged
    std::string adPlatform;             // vendor name sent as "ad_platform"
    std::string mediationPlatform;      // platform name in second-service records
};

class PlatformServices final : public Behaviour {
    CC_COMPONENT(PlatformServices)
  public:
    static constexpr const char* kObjectName = "PlatformServices";

    // Any of them may be empty; users skip what is missing.
    std::shared_ptr<AdsSdk> ads;
    std::shared_ptr<ConsentSdk> consent;
    std::shared_ptr<SecondAnalytics> secondAnalytics;
    AdSettings settings;

    // The installed services, or null.
    static PlatformServices* of(const World& world);
    // Creates the persistent holder (or returns the one there) for filling in.
    static PlatformServices& install(World& world);

    void Update() override;
};

}  // namespace cc
