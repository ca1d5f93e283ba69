/*
 * Starts the wooden-ramp mission through GameController when the countdown ends unaccepted, and
 * adds the accepted flag to the zone's field list.
 */
#include "levels/Level_Play_WoodenRamp.h"

#include "gameplay/GameController.h"

namespace cc {

void Level_Play_WoodenRamp::countdownRanOut() {
    if (accepted) return;
    if (GameController* gc = GameController::instance) gc->AcceptMissionWoodRamp();
}

void Level_Play_WoodenRamp::fields(FieldVisitor& f) {
    StartZone::fields(f);
    f("accepted", accepted);
}

}  // namespace cc
