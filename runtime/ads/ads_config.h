#pragma once
// The ad and analytics set-up the game loads at start (content/data/ads.json):
// the settings the game reads, and how the simulated SDKs behave.
//
//   {
//     "sdkKey": "...", "rewardedAdUnitId": "...", "secondAnalyticsAppKey": "0123456789abcdef",
//     "adPlatform": "...", "mediationPlatform": "...",
//     "simulation": {                      // optional, every entry optional
//       "ads": {"initDelay": 0.5, "loadDelay": 1, "fillRate": 1, "showSeconds": 5,
//               "networks": ["..."], "revenue": 0.01, "outcome": "reward",
//               "userConsent": false, "consentDialogGrants": true},
//       "consent": {"status": 0, "formAvailable": true, "delay": 0.2, "formSeconds": 2},
//       "secondAnalytics": {"initDelay": 0.2}
//     }
//   }
//
// Unknown entries are errors, so a misspelt setting cannot silently fall back
// to its default. Error texts name the file and the entry, never a key's value.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/platform_services.h"
#include "runtime/ads/simulated_ads_sdk.h"
#include "runtime/ads/simulated_consent_sdk.h"
#include "runtime/ads/simulated_second_analytics.h"

namespace cc {

struct AdsConfig {
    AdSettings game;
    SimulatedAdsSettings ads;
    SimulatedConsentSettings consent;
    SimulatedSecondAnalyticsSettings secondAnalytics;
};

// `source` names the text in error messages (usually the file's path).
std::optional<AdsConfig> parseAdsConfig(const std::string& text, const std::string& source,
                                        std::string& error);
std::optional<AdsConfig> loadAdsConfig(const std::filesystem::path& file, std::string& error);
// The copy in the source tree: content/data/ads.json.
std::filesystem::path defaultAdsConfigPath();

// Installs the simulated SDKs built from `config` into `world`; ad impression
// records of the second service go to <dataDir>/impressions.jsonl (an empty
// dataDir keeps them in memory only).
PlatformServices& installSimulatedServices(World& world, const std::filesystem::path& dataDir,
                                           const AdsConfig& config);

}  // namespace cc
