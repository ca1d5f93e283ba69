// Fuzz target: phone_vehicles.json, the phone's 48 callable vehicles.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/gameplay/phone_vehicles.h"
#include "platform/vehicle.h"
#include "tests/fuzz/fuzz_support.h"

// Hands the raw bytes to parsePhoneVehicles as JSON text and aborts when the answer contradicts
// itself. A refusal must carry an error that starts with the file name. An accepted result must
// fill both lists, name the vehicle at each index, and give each car a handling preset that
// exists.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cc::fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto phone = cc::parsePhoneVehicles(text, "phone_vehicles.json", error);
    if (bool(phone) != error.empty()) std::abort();
    if (!phone) {
        if (error.rfind("phone_vehicles.json: ", 0) != 0) std::abort();
        return 0;
    }
    // Accepted means every button has its vehicle, and every car a body to build.
    if (phone->cars.size() != size_t(cc::PhoneVehicles::kCars) ||
        phone->bikes.size() != size_t(cc::PhoneVehicles::kBikes))
        std::abort();
    for (int i = 0; i < cc::PhoneVehicles::kCount; ++i)
        if (phone->nameOf(i).empty()) std::abort();
    for (const cc::PhoneCarEntry& c : phone->cars) {
        // Written as !(x > 0) so that a NaN size aborts too; x <= 0 would let it pass.
        if (!(c.car.shape.body.x > 0) || !(c.car.shape.cabin.y > 0)) std::abort();
        if (c.car.handlingPreset < 0 ||
            size_t(c.car.handlingPreset) >= cc::handlingPresets().size())
            std::abort();
    }
    return 0;
}
