// Fuzz target: placements.json. Whatever the text, the reader answers; what it
// accepts holds together (every parked car is a garage vehicle inside its
// group's zone, a checkpoint run has two points or more).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/gameplay/catalogue.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cc::fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t kVehicles = 8;
    cc::Placements p;
    std::string error;
    const bool ok = cc::parsePlacements(text, "placements.json", kVehicles, p, error);
    if (ok != error.empty()) std::abort();
    if (!ok) {
        if (error.rfind("placements.json: ", 0) != 0) std::abort();
        return 0;
    }
    for (const cc::VehicleGroupEntry& g : p.vehicleGroups) {
        if (g.cars.empty() || !(g.size.x > 0 && g.size.y > 0)) std::abort();
        for (const cc::ParkedCarEntry& car : g.cars) {
            if (car.vehicle < 0 || std::size_t(car.vehicle) >= kVehicles) std::abort();
            if (std::abs(car.pose.at.x - g.at.x) > g.size.x / 2 ||
                std::abs(car.pose.at.y - g.at.y) > g.size.y / 2)
                std::abort();
        }
    }
    if (p.checkpoints.size() == 1) std::abort();
    return 0;
}
