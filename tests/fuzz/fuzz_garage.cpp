// Fuzz target: garage.json, the garage's unlock terms per car.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/frontend/garage_catalogue.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cc::fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    // Eight cars, as players.json has them; the count itself is checked too.
    const auto list = cc::parseGarage(text, "garage.json", 8, error);
    if (bool(list) != error.empty()) std::abort();
    if (!list) {
        if (error.rfind("garage.json: ", 0) != 0) std::abort();
        return 0;
    }
    if (list->size() != 8 || list->front().Locked) std::abort();
    for (size_t i = 1; i < list->size(); ++i) {
        const cc::PlayerAttributes& p = (*list)[i];
        // Every car after the first can be unlocked some way.
        if (!p.Locked) std::abort();
        if ((p.UnlockThroughCoins || p.UnlockThroughGems) && p.CoinsPrice <= 0) std::abort();
        if (p.UnlockThroughWatchVideo && p.VideosToUnlock <= 0) std::abort();
        if (!p.UnlockThroughCoins && !p.UnlockThroughGems && !p.UnlockThroughWatchVideo)
            std::abort();
    }
    return 0;
}
