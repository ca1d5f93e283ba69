#pragma once
// content/data/missions.json, read and checked as a whole: the offer
// countdown's first run and where the side missions' cars, pets, drive
// starts and destinations and toy cars wait. Lists follow the order of the
// mission kinds they serve; an error names the file and the entry.
#include <string>

#include "content/gameplay/catalogue.h"

namespace cc {

// `vehicles` is the size of the garage, which the cars index.
bool parseMissions(const std::string& text, const std::string& source, size_t vehicles,
                   MissionPlacements& out, std::string& error);

}  // namespace cc
