#include "runtime/ads/simulated_second_analytics.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "runtime/ads/mask.h"

namespace cc {

namespace {
// UTC with milliseconds, like the primary event log.
std::string timestampNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", text, millis);
}
}  // namespace

bool isSecondAnalyticsAppKey(std::string_view key) {
    if (key.size() != 16) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

SimulatedSecondAnalytics::SimulatedSecondAnalytics(std::filesystem::path impressionsFile,
                                                   SimulatedSecondAnalyticsSettings settings)
    : file_(std::move(impressionsFile)), settings_(std::move(settings)) {}

SimulatedSecondAnalytics::~SimulatedSecondAnalytics() {
    if (out_) std::fclose(out_);
}

void SimulatedSecondAnalytics::preInitialize(std::string_view appKey) {
    ++preInits_;
    preInitKey_ = std::string(appKey);
}

void SimulatedSecondAnalytics::initialize(std::string_view appKey,
                                          const SecondAnalyticsConfig& config,
                                          const RemoteConfigSetting& remoteConfig) {
    ++inits_;
    keysMatched_ = preInits_ > 0 && appKey == preInitKey_;
    config_ = config;
    remote_ = remoteConfig;
    const int code = isSecondAnalyticsAppKey(appKey) ? 0 : kInvalidAppKey;
    if (config.logEnabled)
        logInfo("second analytics: initialising with app key " + maskSecret(appKey));
    queue_.schedule(settings_.initDelay, [this, code, onInit = config.onInitCompleted,
                                          onAttribution = config.onAttribution] {
        if (onInit) onInit(code);
        if (code != 0 || !onAttribution) return;
        onAttribution(settings_.attributionCode,
                      settings_.attributionCode == 0 ? settings_.attribution : std::string());
    });
}

void SimulatedSecondAnalytics::trackAdImpression(const AdImpressionRecord& record) {
    records_.push_back(record);
    if (!file_.empty() && !append(record))
        logError(fmt::format("Could not append to {}", file_.string()));
}

bool SimulatedSecondAnalytics::append(const AdImpressionRecord& r) {
    if (!out_ && !openFailed_) {
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        out_ = std::fopen(file_.c_str(), "ae");
        openFailed_ = out_ == nullptr;
    }
    if (!out_) return false;
    nlohmann::ordered_json line;
    line["ad_platform"] = r.ad_platform;
    line["mediation_platform"] = r.mediation_platform;
    line["ad_appid"] = r.ad_appid;
    line["ad_id"] = r.ad_id;
    line["ad_type"] = r.ad_type;
    line["ad_ecpm"] = r.ad_ecpm;
    line["currency_type"] = r.currency_type;
    line["is_rendered"] = r.is_rendered;
    line["customProperties"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : r.customProperties) line["customProperties"][k] = v;
    line["checkId"] = r.checkId;
    line["timestamp"] = timestampNow();
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    // Flushed per record so a crash loses none that was tracked.
    return std::fwrite(text.data(), 1, text.size(), out_) == text.size() && std::fflush(out_) == 0;
}

void SimulatedSecondAnalytics::dispatch(double realTime) {
    queue_.deliver(realTime);
}

}  // namespace cc
