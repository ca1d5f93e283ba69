#pragma once
// The body styles the renderer has car models for, and the model names that
// draw them. A style only changes the look: colliders and mass come from the
// car's shape.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cc {

enum class CarStyle : std::uint8_t { Saloon, Hatchback, Suv, Pickup, Van, Sports, Bus };

inline constexpr std::array<std::string_view, 7> kCarStyleNames{
    "saloon", "hatchback", "suv", "pickup", "van", "sports", "bus"};

inline std::string_view carStyleName(CarStyle s) {
    return kCarStyleNames[std::size_t(s)];
}

inline std::optional<CarStyle> carStyleFromName(std::string_view name) {
    for (std::size_t i = 0; i < kCarStyleNames.size(); ++i)
        if (kCarStyleNames[i] == name) return CarStyle(i);
    return std::nullopt;
}

// "car_saloon": the whole car standing on its wheels, for cars drawn as one
// mesh. "car_saloon_body": the painted shell without wheels, for a car whose
// wheels are objects of their own; it fills the box centred on the shell's
// lower part (see model_vehicles.h).
inline std::string carModelName(CarStyle s, bool ownWheels = false) {
    return "car_" + std::string(carStyleName(s)) + (ownWheels ? "_body" : "");
}

// A street car's style from a stable key (its object name): the same car
// looks the same every run, and no random stream is drawn. Buses are left
// out: they do not fit a car's box.
inline CarStyle streetCarStyle(std::string_view key) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (char c : key) h = (h ^ std::uint8_t(c)) * 16777619u;
    constexpr CarStyle kStreet[] = {CarStyle::Saloon,    CarStyle::Hatchback, CarStyle::Suv,
                                    CarStyle::Saloon,    CarStyle::Pickup,    CarStyle::Van,
                                    CarStyle::Hatchback, CarStyle::Sports};
    return kStreet[h % std::size(kStreet)];
}

}  // namespace cc
