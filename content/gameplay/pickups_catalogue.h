#pragma once
// content/data/pickups.json: the pickups strewn along the streets and the
// speed traps on the roads. Checked as a whole when read; an error names the
// file and the entry.
#include <string>
#include <vector>

#include "levels/Coll_Controller.h"
#include "platform/engine.h"

namespace cc {

struct PickupEntry {
    PickupKind kind = PickupKind::Coin;
    Vec2 at{0.0f};  // x, z on the ground
};

struct SpeedTrapEntry {
    Vec2 at{0.0f};
    float heading = 0;   // degrees the road runs (0 along +Z); the trap spans it
    int reqSpeed = 100;  // km/h
    int reward = 100;    // coins
};

struct PickupPlacements {
    std::vector<PickupEntry> pickups;
    std::vector<SpeedTrapEntry> speedTraps;
};

// `source` names the text in errors.
bool parsePickups(const std::string& text, const std::string& source, PickupPlacements& out,
                  std::string& error);

}  // namespace cc
