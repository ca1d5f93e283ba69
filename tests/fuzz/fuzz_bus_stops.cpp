// Fuzz target: bus_stops.json. Whatever the text, the reader answers; what it
// accepts holds together (every stop on the map with a box inside its area,
// the route's stop one of the list).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/gameplay/bus_stops.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cc::fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    cc::BusStopsCatalogue c;
    std::string error;
    const bool ok = cc::parseBusStops(text, "bus_stops.json", c, error);
    if (ok != error.empty()) std::abort();
    if (!ok) {
        if (error.rfind("bus_stops.json: ", 0) != 0) std::abort();
        return 0;
    }
    const float reach = std::hypot(c.area.size.x, c.area.size.y) / 2;
    for (const cc::BusStopEntry& s : c.stops) {
        if (!(std::abs(s.at.x) <= 790 && std::abs(s.at.y) <= 790)) std::abort();
        if (!(s.tolarance.x > 0 && s.tolarance.y > 0 && s.tolarance.x <= reach &&
              s.tolarance.y <= reach))
            std::abort();
    }
    if (c.route && (c.routeTo < 0 || std::size_t(c.routeTo) >= c.stops.size())) std::abort();
    return 0;
}
