#include "levels/Level_Play_WoodenRamp.h"

#include <nlohmann/json.hpp>

#include "gameplay/GameController.h"

namespace cc {

void Level_Play_WoodenRamp::countdownRanOut() {
    if (accepted) return;
    if (GameController* gc = GameController::instance) gc->AcceptMissionWoodRamp();
}

void Level_Play_WoodenRamp::describe(nlohmann::json& out) const {
    StartZone::describe(out);
    out["accepted"] = accepted;
}

}  // namespace cc
