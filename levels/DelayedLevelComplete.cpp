/*
 * Counts the player's colliders per body and schedules a completion when a body's count leaves
 * zero.
 */
#include "levels/DelayedLevelComplete.h"

#include "gameplay/GameController.h"
#include "levels/level_helpers.h"
#include "platform/physics.h"

namespace cc {

namespace {
// Colliders of one car share its rigidbody and so one counter; a collider without a body is
// counted by its object.
const Object* bodyOf(const Collider& c) {
    if (const Rigidbody* rb = c.attachedRigidbody()) return rb;
    return &c.gameObject();
}
}  // namespace

void DelayedLevelComplete::OnTriggerEnter(Collider& other) {
    if (!levels::taggedAs(other, "Player")) return;
    // For two colliders, the first finds 0 and goes on, the second finds 1 and stops.
    if (inside_[bodyOf(other)]++ > 0) return;
    playerEntered();
    invoke("levelCompleted", completionDelay(), [] {
        if (GameController* gc = GameController::instance) gc->levelCompleted();
    });
}

void DelayedLevelComplete::OnTriggerExit(Collider& other) {
    if (!levels::taggedAs(other, "Player")) return;
    auto it = inside_.find(bodyOf(other));
    // Dropping the entry at zero lets a later return count as a new entry.
    if (it != inside_.end() && --it->second <= 0) inside_.erase(it);
}

}  // namespace cc
