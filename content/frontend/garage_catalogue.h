#pragma once
// content/data/garage.json: per vehicle of players.json, in garage order, its
// unlock identity, the four stat bars (percent) and the numbers beside them
// (top speed km/h, handling, 0-100 km/h seconds, nitro charges), and how it
// unlocks: "free", "coins" or "gems" with a price, or "video" with a count.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/PlayerAttributes.h"

namespace cc {

// Records without scene references; `Locked` is set for all but the free ones.
std::optional<std::vector<PlayerAttributes>> parseGarage(const std::string& text,
                                                         const std::string& source, size_t vehicles,
                                                         std::string& error);
// garage.json of `dir`, checked against players.json's vehicle count.
std::optional<std::vector<PlayerAttributes>> loadGarage(const std::filesystem::path& dir,
                                                        size_t vehicles, std::string& error);

}  // namespace cc
