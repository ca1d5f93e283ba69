/*
 * Turns the ad settings text into an AdsConfig and builds the simulated services from it.
 * loadAdsConfig reads the file and passes its text to parseAdsConfig, which checks the game's own
 * settings first and then hands each optional simulation section to its own reader. These readers
 * return nothing: they report through the shared Reader, whose state decides at the end whether a
 * config is returned. installSimulatedServices takes the finished config and fills the world's
 * services.
 */
#include "runtime/ads/ads_config.h"

#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/random.h"
#include "runtime/content_dir.h"
#include "runtime/json_reader.h"

namespace cc {

namespace {

using Json = nlohmann::json;
using Reader = JsonReader;

// Shared upper limit for the delays and durations read below.
constexpr double kMaxDelay = 3600.0;

// Fills s in place and may leave it half changed on an error; parseAdsConfig then drops the whole
// config.
void readAdsSimulation(Reader& r, const Json& j, SimulatedAdsSettings& s) {
    const std::string path = "simulation.ads";
    if (!r.object(j, path,
                  {"initDelay", "loadDelay", "fillRate", "showSeconds", "networks", "revenue",
                   "outcome", "userConsent", "consentDialogGrants"}))
        return;
    r.number(j, path, "initDelay", s.initDelay, 0, kMaxDelay);
    r.number(j, path, "loadDelay", s.loadDelay, 0, kMaxDelay);
    r.number(j, path, "fillRate", s.fillRate, 0, 1);
    r.number(j, path, "showSeconds", s.showSeconds, 0, kMaxDelay);
    r.number(j, path, "revenue", s.revenue, 0, 1000);
    r.flag(j, path, "userConsent", s.userConsent);
    r.flag(j, path, "consentDialogGrants", s.consentDialogGrants);
    // The list and the outcome need checks of their own, made only once the plain values have
    // passed.
    if (!r.ok()) return;
    if (auto it = j.find("networks"); it != j.end()) {
        if (!it->is_array() || it->empty()) {
            r.fail(path + ".networks", "must be a non-empty list of network names");
            return;
        }
        // The file's list replaces the names already in the settings instead of adding to them.
        s.networks.clear();
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& name = (*it)[i];
            // Names are kept exactly, trailing spaces and all: reports depend on them.
            if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
                // The position counts from 0, so a bad second name is reported at
                // "simulation.ads.networks[1]".
                r.fail(path + ".networks[" + std::to_string(i) + "]", "must be a non-empty text");
                return;
            }
            s.networks.push_back(name.get<std::string>());
        }
    }
    if (auto it = j.find("outcome"); it != j.end()) {
        // A value that is not text becomes nullopt, just like an unknown word, so one error covers
        // both.
        const auto outcome =
            it->is_string() ? parseAdOutcome(it->get<std::string>()) : std::nullopt;
        if (!outcome) {
            r.fail(path + ".outcome", "must be \"reward\", \"close\" or \"fail\"");
            return;
        }
        s.outcome = *outcome;
    }
}

void readConsentSimulation(Reader& r, const Json& j, SimulatedConsentSettings& s) {
    const std::string path = "simulation.consent";
    if (!r.object(j, path, {"status", "formAvailable", "delay", "formSeconds"})) return;
    r.flag(j, path, "formAvailable", s.formAvailable);
    r.number(j, path, "delay", s.delay, 0, kMaxDelay);
    r.number(j, path, "formSeconds", s.formSeconds, 0, kMaxDelay);
    if (!r.ok()) return;
    if (auto it = j.find("status"); it != j.end()) {
        // The range is checked before the cast below, because converting an int to an enum does
        // not reject a number such as 4.
        if (!Reader::wholeNumberIn(*it, 0, 3)) {
            r.fail(path + ".status",
                   "must be 0 (unknown), 1 (not required), 2 (required) or "
                   "3 (obtained)");
            return;
        }
        s.status = ConsentStatus(it->get<int>());
    }
}

void readSecondSimulation(Reader& r, const Json& j, SimulatedSecondAnalyticsSettings& s) {
    const std::string path = "simulation.secondAnalytics";
    if (!r.object(j, path, {"initDelay"})) return;
    r.number(j, path, "initDelay", s.initDelay, 0, kMaxDelay);
}

}  // namespace

// Returns a config only when every check passes; otherwise nullopt, with the reason in error.
// Clearing error first keeps a message from an earlier call from surviving.
std::optional<AdsConfig> parseAdsConfig(const std::string& text, const std::string& source,
                                        std::string& error) {
    error.clear();
    const auto doc = parseJsonDocument(text, source, error);
    if (!doc) return std::nullopt;
    const Json& j = *doc;
    Reader r(source, error);
    AdsConfig config;
    AdSettings& g = config.game;
    if (!r.object(j, "",
                  {"sdkKey", "rewardedAdUnitId", "secondAnalyticsAppKey", "adPlatform",
                   "mediationPlatform", "simulation"}))
        return std::nullopt;
    r.text(j, "", "sdkKey", g.sdkKey, true);
    r.text(j, "", "rewardedAdUnitId", g.rewardedAdUnitId, true);
    r.text(j, "", "adPlatform", g.adPlatform, true);
    r.text(j, "", "mediationPlatform", g.mediationPlatform, true);
    r.text(j, "", "secondAnalyticsAppKey", g.secondAnalyticsAppKey, true);
    // The format is tested only if the entries were read without error, so a missing key is not
    // also reported as malformed.
    if (r.ok() && !isSecondAnalyticsAppKey(g.secondAnalyticsAppKey))
        r.fail("secondAnalyticsAppKey", "must be 16 lower-case hexadecimal digits");
    if (!r.ok()) return std::nullopt;
    if (auto sim = j.find("simulation"); sim != j.end()) {
        if (!r.object(*sim, "simulation", {"ads", "consent", "secondAnalytics"}))
            return std::nullopt;
        if (auto it = sim->find("ads"); it != sim->end()) readAdsSimulation(r, *it, config.ads);
        // Each later section is read only while no error has been found, so reading stops at the
        // first bad section.
        if (auto it = sim->find("consent"); it != sim->end() && r.ok())
            readConsentSimulation(r, *it, config.consent);
        if (auto it = sim->find("secondAnalytics"); it != sim->end() && r.ok())
            readSecondSimulation(r, *it, config.secondAnalytics);
    }
    // Catches failures inside the section readers, which have no return value to test.
    if (!r.ok()) return std::nullopt;
    return config;
}

// The path is passed on as the source name, so parse errors say which file they came from.
std::optional<AdsConfig> loadAdsConfig(const std::filesystem::path& file, std::string& error) {
    auto text = readSettingsFile(file, error);
    if (!text) return std::nullopt;
    return parseAdsConfig(*text, file.string(), error);
}

std::filesystem::path defaultAdsConfigPath() {
    return contentDir() / "ads.json";
}

// Returns the services installed in world. The ad SDK's random function holds a reference to
// world, so it must not be called after that world is destroyed.
PlatformServices& installSimulatedServices(World& world, const std::filesystem::path& dataDir,
                                           const AdsConfig& config) {
    PlatformServices& services = PlatformServices::install(world);
    services.settings = config.game;
    // Looked up per draw: seeding the world replaces its random source.
    services.ads = std::make_shared<SimulatedAdsSdk>(
        config.ads, [&world](int lo, int hi) { return world.random().range(lo, hi); });
    services.consent = std::make_shared<SimulatedConsentSdk>(config.consent);
    services.secondAnalytics = std::make_shared<SimulatedSecondAnalytics>(
        dataDir.empty() ? std::filesystem::path() : dataDir / "impressions.jsonl",
        config.secondAnalytics);
    return services;
}

}  // namespace cc
