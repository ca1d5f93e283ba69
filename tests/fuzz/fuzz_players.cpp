// Fuzz target: players.json, the garage's cars.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/gameplay/catalogue.h"
#include "platform/vehicle.h"
#include "tests/fuzz/fuzz_support.h"

// Parses the bytes as players.json text and aborts on an answer that does not hold together. A
// result must leave the error empty, and a refusal must start its error with the file name. An
// accepted list has at least one car, each named and with a handlingPreset inside
// handlingPresets().
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cc::fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto players = cc::parsePlayers(text, "players.json", error);
    if (bool(players) != error.empty()) std::abort();
    if (!players) {
        if (error.rfind("players.json: ", 0) != 0) std::abort();
        return 0;
    }
    if (players->empty()) std::abort();
    for (const cc::VehicleEntry& v : *players) {
        if (v.name.empty()) std::abort();
        if (v.car.handlingPreset < 0 ||
            size_t(v.car.handlingPreset) >= cc::handlingPresets().size())
            std::abort();
    }
    return 0;
}
