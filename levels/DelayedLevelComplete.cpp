#include "levels/DelayedLevelComplete.h"

#include "gameplay/GameController.h"
#include "levels/level_helpers.h"

namespace cc {

void DelayedLevelComplete::OnTriggerEnter(Collider& other) {
    if (!levels::taggedAs(other, "Player")) return;
    playerEntered();
    invoke("levelCompleted", completionDelay(), [] {
        if (GameController* gc = GameController::instance) gc->levelCompleted();
    });
}

}  // namespace cc
