// Fuzz target: missions.json. Whatever the text, the reader answers; what it
// accepts serves every mission kind (one wanted car per car kind, one pet per
// pet kind, the drive starts the kinds use, a destination per drive kind) and
// has one to nine toy cars of garage builds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/gameplay/missions_catalogue.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cc::fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t kVehicles = 8;
    cc::MissionPlacements m;
    std::string error;
    const bool ok = cc::parseMissions(text, "missions.json", kVehicles, m, error);
    if (ok != error.empty()) std::abort();
    if (!ok) {
        if (error.rfind("missions.json: ", 0) != 0) std::abort();
        return 0;
    }
    if (m.wantedCars.size() != 5 || m.pets.size() != 3 || m.driveStarts.size() < 3 ||
        m.driveDestinations.size() != 4 || m.toyCars.empty() || m.toyCars.size() > 9)
        std::abort();
    for (const cc::WantedCarEntry& car : m.wantedCars)
        if (car.vehicle < 0 || std::size_t(car.vehicle) >= kVehicles) std::abort();
    for (const cc::ToyCarEntry& toy : m.toyCars)
        if (toy.vehicle < 0 || std::size_t(toy.vehicle) >= kVehicles) std::abort();
    if (!(m.offerSeconds >= 1)) std::abort();
    return 0;
}
