#pragma once
// Dates stored as text: ISO 8601 with milliseconds and the local offset,
// "2026-12-25T04:30:00.250+01:00". The text names one moment exactly, so a
// stored date reads back as the moment that was written, whatever time zone
// the device is in by then.
#include <optional>
#include <string>
#include <string_view>

#include "platform/device.h"

namespace cc {

// `at` written in local time at `utcOffsetSeconds` from UTC. Years outside
// 1 to 9999 are written clamped to that range's ends.
std::string formatDateTime(DeviceTime at, int utcOffsetSeconds);
// The device's clock now, in its local time.
std::string formatDateTime(Device& device);

// The moment a text names: "YYYY-MM-DDTHH:MM:SS", an optional fraction of a
// second (1 to 9 digits, kept to the millisecond), then "Z" or "+HH:MM" /
// "-HH:MM". Empty for anything else: a date that does not exist, hours past
// 23, a missing offset, trailing text.
std::optional<DeviceTime> parseDateTime(std::string_view text);

}  // namespace cc
