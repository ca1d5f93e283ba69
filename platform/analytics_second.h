#pragma once
// The second analytics service: it receives only ad impression records.
// Its callbacks run inside dispatch(), on the frame thread.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace cc {

// Start-up settings. Defaults are the service's own; the game changes only
// what it needs.
struct SecondAnalyticsConfig {
    bool logEnabled = false;  // the service's own logging
    bool isDebugModel = false;
    bool isGDPRArea = false;
    bool isCoppaEnabled = false;
    bool isKidsAppEnabled = false;
    bool disableRecordLog = false;
    double delayDeeplinkSeconds = 0.0;
    std::function<void(int code)> onInitCompleted;
    // Error code 0 carries the attribution data (JSON text).
    std::function<void(int errorCode, const std::string& attribution)> onAttribution;
};

enum class RemoteConfigMergeType { Default, User, Cache };

struct RemoteConfigSetting {
    bool enable = false;
    RemoteConfigMergeType mergeType = RemoteConfigMergeType::Default;
    std::map<std::string, std::string> customIDProperties;
};

// One ad impression, fields in the service's order.
struct AdImpressionRecord {
    std::string ad_platform;         // the ad network
    std::string mediation_platform;  // short name of the mediation platform
    std::string ad_appid;
    std::string ad_id;  // ad unit identifier
    int ad_type = 0;    // 1: rewarded ad
    double ad_ecpm = 0.0;
    std::string currency_type;
    bool is_rendered = false;
    std::map<std::string, std::string> customProperties;
    std::string checkId;

    bool operator==(const AdImpressionRecord&) const = default;
};

class SecondAnalytics {
  public:
    virtual ~SecondAnalytics() = default;
    virtual void preInitialize(std::string_view appKey) = 0;
    // Reports its result through config.onInitCompleted, then attribution.
    virtual void initialize(std::string_view appKey, const SecondAnalyticsConfig& config,
                            const RemoteConfigSetting& remoteConfig) = 0;
    virtual void trackAdImpression(const AdImpressionRecord& record) = 0;

    // Delivers the callbacks that are due; see AdsSdk::dispatch.
    virtual void dispatch(double realTime) = 0;
};

}  // namespace cc
