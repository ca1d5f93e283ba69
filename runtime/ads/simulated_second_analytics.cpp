/*
 * Keeps the impression records it is given and can mirror them to a JSON-lines file, while
 * start-up results wait in a queue until dispatch(). preInitialize() should come before
 * initialize(), which compares the two keys and decides the result code at once. Impressions are
 * accepted whatever the start-up state.
 */
#include "runtime/ads/simulated_second_analytics.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "runtime/ads/mask.h"

namespace cc {

bool isSecondAnalyticsAppKey(std::string_view key) {
    if (key.size() != 16) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

SimulatedSecondAnalytics::SimulatedSecondAnalytics(std::filesystem::path impressionsFile,
                                                   SimulatedSecondAnalyticsSettings settings)
    : writer_(std::move(impressionsFile)), settings_(std::move(settings)) {}

SimulatedSecondAnalytics::~SimulatedSecondAnalytics() = default;

void SimulatedSecondAnalytics::preInitialize(std::string_view appKey) {
    ++preInits_;
    preInitKey_ = std::string(appKey);
}

void SimulatedSecondAnalytics::initialize(std::string_view appKey,
                                          const SecondAnalyticsConfig& config,
                                          const RemoteConfigSetting& remoteConfig) {
    ++inits_;
    // The count check keeps an empty key from matching the empty initial preInitKey_ when
    // preInitialize() was never called.
    keysMatched_ = preInits_ > 0 && appKey == preInitKey_;
    config_ = config;
    remote_ = remoteConfig;
    const int code = isSecondAnalyticsAppKey(appKey) ? 0 : kInvalidAppKey;
    if (config.logEnabled)
        logInfo("second analytics: initialising with app key " + maskSecret(appKey));
    // The callbacks are copied from this call's config, so a later initialize() doesn't replace
    // them; the attribution settings are read on delivery.
    queue_.schedule(settings_.initDelay, [this, code, onInit = config.onInitCompleted,
                                          onAttribution = config.onAttribution] {
        if (onInit) onInit(code);
        // A rejected key ends start-up with the init result; no attribution follows.
        if (code != 0 || !onAttribution) return;
        onAttribution(settings_.attributionCode,
                      settings_.attributionCode == 0 ? settings_.attribution : std::string());
    });
}

void SimulatedSecondAnalytics::trackAdImpression(const AdImpressionRecord& record) {
    // Stored first, so a failed file write still leaves the record in memory.
    records_.push_back(record);
    if (!writer_.path().empty() && !append(record))
        logError(fmt::format("Could not append to {}", writer_.path().string()));
}

bool SimulatedSecondAnalytics::append(const AdImpressionRecord& r) {
    // The ordered type writes fields in the order they are added here; plain json would sort them
    // by name.
    nlohmann::ordered_json line;
    line["ad_platform"] = r.ad_platform;
    line["mediation_platform"] = r.mediation_platform;
    line["ad_appid"] = r.ad_appid;
    line["ad_id"] = r.ad_id;
    line["ad_type"] = r.ad_type;
    line["ad_ecpm"] = r.ad_ecpm;
    line["currency_type"] = r.currency_type;
    line["is_rendered"] = r.is_rendered;
    // Created up front so that a record without custom properties still writes an empty object.
    line["customProperties"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : r.customProperties) line["customProperties"][k] = v;
    line["checkId"] = r.checkId;
    return writer_.append(std::move(line));
}

void SimulatedSecondAnalytics::dispatch(double realTime) {
    queue_.deliver(realTime);
}

}  // namespace cc
