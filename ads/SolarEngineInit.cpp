/*
 * Brings up the second analytics service in one pass, pre-initializing it before the full
 * initialization and giving both calls the same key. The two report callbacks hold a Ref and test
 * it, so a report that comes after the component is gone is ignored.
 */
#include "ads/SolarEngineInit.h"

#include "platform/analytics_second.h"
#include "platform/log.h"
#include "platform/platform_services.h"

namespace cc {

void SolarEngineInit::Start() {
    PlatformServices* services = PlatformServices::of(world());
    if (!services || !services->secondAnalytics) {
        logWarn("SolarEngineInit: no second analytics service installed");
        return;
    }
    SecondAnalytics& service = *services->secondAnalytics;
    const std::string& appKey = services->settings.secondAnalyticsAppKey;
    service.preInitialize(appKey);

    Ref<SolarEngineInit> self(this);
    SecondAnalyticsConfig config;
    config.logEnabled = true;
    // Both callbacks go into the config before initialize receives it, so they are in place from
    // the start of that call.
    config.onInitCompleted = [self](int code) {
        if (SolarEngineInit* s = self.get()) s->onInitCallback(code);
    };
    config.onAttribution = [self](int code, const std::string& attribution) {
        if (SolarEngineInit* s = self.get()) s->attributionCallback(code, attribution);
    };
    RemoteConfigSetting remote;
    remote.enable = true;
    service.initialize(appKey, config, remote);
}

void SolarEngineInit::onInitCallback(int code) {
    // The same words whatever the code.
    logInfo("initialization Success: " + std::to_string(code));
}

void SolarEngineInit::attributionCallback(int code, const std::string& attribution) {
    // Only code 0 logs the attribution text; with another code the text is dropped and the number
    // alone is logged.
    if (code == 0)
        logInfo("attSuccessCallback =" + attribution);
    else
        logInfo("errorCode = " + std::to_string(code));
}

}  // namespace cc
