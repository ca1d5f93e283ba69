// Fuzz target: ads.json, the ad settings and their simulation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/ads/ads_config.h"
#include "tests/fuzz/fuzz_support.h"

// Feeds arbitrary bytes to parseAdsConfig as ads.json and aborts, which the fuzzer reports as a
// crash, when the answer breaks a rule checked below.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cc::fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto config = cc::parseAdsConfig(text, "ads.json", error);
    if (bool(config) != error.empty()) std::abort();
    if (!config) {
        if (error.rfind("ads.json: ", 0) != 0) std::abort();
        return 0;
    }
    const int status = int(config->consent.status);
    if (status < 0 || status > 3) std::abort();
    // Written as a negated range so that a NaN, which fails both comparisons, aborts too.
    if (!(config->ads.fillRate >= 0 && config->ads.fillRate <= 1)) std::abort();
    if (config->ads.networks.empty()) std::abort();
    return 0;
}
