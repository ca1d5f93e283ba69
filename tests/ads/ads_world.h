/*
 * Builds a world whose ad, consent and second analytics services are simulated, and lets a test
 * move its time forward by hand. The config sets the delays, the constructor installs the services
 * and keeps typed pointers to them, and tests then change settings or read counters through those
 * pointers between ticks. Nothing advances unless frames or seconds is called.
 */
#pragma once
// A world with the simulated ad, consent and second analytics services
// installed, short delays, and helpers to advance it.
#include <cmath>

#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/platform_services.h"
#include "runtime/ads/ads_config.h"

namespace cc::testing {

inline AdsConfig testAdsConfig() {
    AdsConfig c;
    c.game.sdkKey = "test-sdk-key-7d1e0c5a9b";
    c.game.rewardedAdUnitId = "unit-rewarded";
    c.game.secondAnalyticsAppKey = "0123456789abcdef";
    c.game.adPlatform = "AppLovin";
    c.game.mediationPlatform = "max";
    c.ads.initDelay = 0.1;
    c.ads.loadDelay = 0.5;
    c.ads.showSeconds = 1.0;
    c.ads.networks = {"AppLovin"};
    c.ads.revenue = 0.02;
    c.consent.delay = 0.1;
    c.consent.formSeconds = 0.5;
    c.secondAnalytics.initDelay = 0.1;
    return c;
}

class AdsWorld {
  public:
    explicit AdsWorld(const AdsConfig& config = testAdsConfig()) {
        auto recorder = std::make_unique<AnalyticsRecorder>();
        events = recorder.get();
        world.setAnalytics(std::move(recorder));
        services = &installSimulatedServices(world, {}, config);
        // The casts rely on installSimulatedServices having created exactly these classes. The
        // pointers do not own anything and do not follow a service that a test later replaces.
        ads = static_cast<SimulatedAdsSdk*>(services->ads.get());
        consent = static_cast<SimulatedConsentSdk*>(services->consent.get());
        second = static_cast<SimulatedSecondAnalytics*>(services->secondAnalytics.get());
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(1.0f / 60.0f);
    }
    // Rounds to whole frames at 60 per second: 0.7 s becomes 42.
    void seconds(double s) { frames(int(std::lround(s * 60.0))); }

    World world;
    AnalyticsRecorder* events = nullptr;
    PlatformServices* services = nullptr;
    SimulatedAdsSdk* ads = nullptr;
    SimulatedConsentSdk* consent = nullptr;
    SimulatedSecondAnalytics* second = nullptr;
};

}  // namespace cc::testing
