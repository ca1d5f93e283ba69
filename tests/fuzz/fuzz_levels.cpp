// Fuzz target: levels.json. Whatever the text, the reader answers; what it accepts holds
// together (every zone names a level that is there, water has a size).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/gameplay/catalogue.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cc::fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    cc::GameplayCatalogue c;
    std::string error;
    const bool ok = cc::parseLevels(text, "levels.json", c, error);
    if (ok != error.empty()) std::abort();
    if (!ok) {
        if (error.rfind("levels.json: ", 0) != 0) std::abort();
        return 0;
    }
    if (c.levels.empty()) std::abort();
    for (const cc::StartZoneEntry& z : c.startZones) {
        const auto& list = z.kind == cc::ZoneKind::FreeDrive  ? c.levels
                           : z.kind == cc::ZoneKind::Race     ? c.Race_Levels
                           : z.kind == cc::ZoneKind::MegaRamp ? c.MegaRams_Levels
                                                              : c.WoodRamp_Levels;
        if (z.level < 0 || size_t(z.level) >= list.size()) std::abort();
    }
    for (const cc::WaterEntry& w : c.water)
        if (!(w.size.x > 0 && w.size.y > 0)) std::abort();
    if (c.playableLevels < 1 || size_t(c.playableLevels) > c.levels.size()) std::abort();
    return 0;
}
