#include "levels/DriveLevelComplete.h"

#include "gameplay/GameController.h"
#include "levels/level_helpers.h"

namespace cc {

void DriveLevelComplete::OnTriggerEnter(Collider& other) {
    if (!levels::taggedAs(other, "Player") || !GameController::instance) return;
    // GameController's DriveOne..DriveFour are read here, each calling its
    // Drive<N>MissionComplete, once the drive missions exist.
}

}  // namespace cc
