#include "character/PlayerStats.h"

#include <nlohmann/json.hpp>

namespace cc {

void PlayerStats::describe(nlohmann::json& out) const {
    out["Car_Id"] = Car_Id;
}

}  // namespace cc
