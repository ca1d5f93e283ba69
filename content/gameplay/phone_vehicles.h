#pragma once
// The phone's 48 callable vehicles (content/data/phone_vehicles.json), in the
// order of its buttons: 43 cars (0 to 42), 4 bikes (43 to 46) and the
// helicopter (47). Each car has its own body, size, paint, weight, power and
// handling preset. Checked as a whole when read; an error names the file and
// the entry.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/prefabs/bike_prefab.h"
#include "content/prefabs/car_prefab.h"
#include "content/prefabs/helicopter_prefab.h"

namespace cc {

struct PhoneCarEntry {
    std::string name;
    std::string body;  // one of phoneCarBodies()
    float size = 1;    // the body's boxes scaled by this
    prefabs::CarOptions car;
};

struct PhoneBikeEntry {
    std::string name;
    prefabs::BikeOptions bike;
};

struct PhoneHelicopterEntry {
    std::string name;
    prefabs::HelicopterOptions helicopter;
};

struct PhoneVehicles {
    static constexpr int kCars = 43, kBikes = 4;
    static constexpr int kCount = kCars + kBikes + 1;  // the last one is the helicopter
    std::vector<PhoneCarEntry> cars;
    std::vector<PhoneBikeEntry> bikes;
    PhoneHelicopterEntry helicopter;

    // The button caption of vehicle `index`; empty outside 0..kCount-1.
    std::string nameOf(int index) const;
};

// "hatchback", "sedan", ...: the body shapes a car may take.
std::vector<std::string_view> phoneCarBodies();
// The boxes of body `body` (one of phoneCarBodies()) scaled by `size`.
prefabs::CarShape phoneCarShape(std::string_view body, float size);

// `source` names the text in errors.
std::optional<PhoneVehicles> parsePhoneVehicles(const std::string& text, const std::string& source,
                                                std::string& error);

}  // namespace cc
