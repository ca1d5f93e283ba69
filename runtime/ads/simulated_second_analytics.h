#pragma once
// A stand-in second analytics service. Initialisation reports its result
// (0 for a well-formed app key) and then an attribution; every ad impression
// record is kept in memory and, given a file, appended to it as one JSON line
// (the game uses <data folder>/impressions.jsonl).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/analytics_second.h"
#include "runtime/ads/report_queue.h"
#include "runtime/jsonl_writer.h"

namespace cc {

struct SimulatedSecondAnalyticsSettings {
    double initDelay = 0.2;  // seconds before the init result; attribution follows
    int attributionCode = 0;
    std::string attribution = R"({"channel":"organic"})";
};

class SimulatedSecondAnalytics final : public SecondAnalytics {
  public:
    static constexpr int kInvalidAppKey = 101;

    // An empty `impressionsFile` keeps records in memory only.
    explicit SimulatedSecondAnalytics(std::filesystem::path impressionsFile = {},
                                      SimulatedSecondAnalyticsSettings settings = {});
    ~SimulatedSecondAnalytics() override;

    void preInitialize(std::string_view appKey) override;
    void initialize(std::string_view appKey, const SecondAnalyticsConfig& config,
                    const RemoteConfigSetting& remoteConfig) override;
    void trackAdImpression(const AdImpressionRecord& record) override;
    void dispatch(double realTime) override;

    SimulatedSecondAnalyticsSettings& settings() { return settings_; }
    const std::vector<AdImpressionRecord>& records() const { return records_; }
    int preInitCalls() const { return preInits_; }
    // What the last initialize() was given; the keys are compared, never exposed.
    int initCalls() const { return inits_; }
    bool lastKeyMatchedPreInit() const { return keysMatched_; }
    const SecondAnalyticsConfig& lastConfig() const { return config_; }
    const RemoteConfigSetting& lastRemoteConfig() const { return remote_; }

  private:
    bool append(const AdImpressionRecord& record);

    JsonlWriter writer_;  // its path is empty when no file was given
    SimulatedSecondAnalyticsSettings settings_;
    ReportQueue queue_;
    std::string preInitKey_;
    int preInits_ = 0;
    int inits_ = 0;
    bool keysMatched_ = false;
    SecondAnalyticsConfig config_;
    RemoteConfigSetting remote_;
    std::vector<AdImpressionRecord> records_;
};

// 16 lower-case hexadecimal digits.
bool isSecondAnalyticsAppKey(std::string_view key);

}  // namespace cc
