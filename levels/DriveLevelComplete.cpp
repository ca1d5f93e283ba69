#include "levels/DriveLevelComplete.h"

#include "gameplay/GameController.h"
#include "levels/level_helpers.h"

namespace cc {

void DriveLevelComplete::OnTriggerEnter(Collider& other) {
    if (!levels::taggedAs(other, "Player") || !GameController::instance) return;
    // Drive one to four, each whose flag is set.
    GameController::instance->driveDestinationReached();
}

}  // namespace cc
