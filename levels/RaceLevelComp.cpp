/*
 * Tagged trigger entries set the two arrival flags, and the order in which they were set picks
 * win() or fail(). An opponent arriving first decides nothing yet: the loss comes when the player
 * arrives and finds aiEntered set. Both outcomes close the race at once through levelEnded and
 * leave their consequences to delayed callbacks.
 */
#include "levels/RaceLevelComp.h"

#include "ads/MaxSDK_Handler.h"
#include "gameplay/GameController.h"
#include "levels/level_helpers.h"
#include "platform/log.h"

namespace cc {

void RaceLevelComp::Start() {
    handler_ = world().findObjectOfType<MaxSDK_Handler>();
}

void RaceLevelComp::OnTriggerEnter(Collider& other) {
    if (levels::taggedAs(other, "Player")) {
        playerEntered = true;
        if (!aiEntered) {
            logInfo("Player entered first. Level won.");
            if (!levelEnded) win();
        } else {
            logInfo("Player entered after AI. Level failed.");
            if (!levelEnded) fail();
        }
    } else if (levels::taggedAs(other, "AI")) {
        aiEntered = true;
        if (!playerEntered) {
            logInfo("AI entered first. Waiting for player.");
            return;
        }
        // A player who got here first has already ended the race: this only logs.
        logInfo("AI entered after Player. Level failed.");
        if (!levelEnded) fail();
    }
}

void RaceLevelComp::win() {
    // Set here and not in the callback: a car's second collider entering during the delay would
    // otherwise schedule another payout.
    levelEnded = true;
    logInfo("Level won!");
    invoke("RaceReward", 1.5, [this] {
        levels::payFinishReward(world(), kReward);
        // Nested, so the delays add up: the panel and the reset come 1.5 + 3 = 4.5 after the win.
        invoke("RacePanel", 3, [this] {
            levels::showFinishPanel();
            levels::setShown(RacingTrack, false);
            if (GameController* gc = GameController::instance) gc->ResetLevel();
        });
    });
}

void RaceLevelComp::fail() {
    levelEnded = true;
    logInfo("Level failed!");
    invoke("RaceLost", 1.5, [] {
        if (GameController* gc = GameController::instance) {
            gc->waterfail();
            gc->ResetLevel();
        }
    });
}

void RaceLevelComp::fields(FieldVisitor& f) {
    f("playerEntered", playerEntered);
    f("aiEntered", aiEntered);
    f("levelEnded", levelEnded);
    f("RacingTrack", RacingTrack, required);
}

}  // namespace cc
