// Fuzz target: pickups.json. Whatever the text, the reader answers; what it
// accepts holds together (every pickup and trap on the map, every trap with a
// speed to reach and a reward of no less than nothing).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/gameplay/pickups_catalogue.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cc::fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    cc::PickupPlacements p;
    std::string error;
    const bool ok = cc::parsePickups(text, "pickups.json", p, error);
    if (ok != error.empty()) std::abort();
    if (!ok) {
        if (error.rfind("pickups.json: ", 0) != 0) std::abort();
        return 0;
    }
    auto onMap = [](cc::Vec2 at) { return std::abs(at.x) <= 790 && std::abs(at.y) <= 790; };
    for (const cc::PickupEntry& e : p.pickups)
        if (!onMap(e.at) || int(e.kind) < 0 || int(e.kind) > 2) std::abort();
    for (const cc::SpeedTrapEntry& t : p.speedTraps)
        if (!onMap(t.at) || t.reqSpeed < 1 || t.reward < 0 || std::abs(t.heading) > 360)
            std::abort();
    return 0;
}
