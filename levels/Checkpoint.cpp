/*
 * Turns any trigger entry into a CheckpointActivated event, without checking what entered.
 */
#include "levels/Checkpoint.h"

#include "platform/log.h"

namespace cc {

void Checkpoint::OnTriggerEnter(Collider&) {
    logInfo("Activate");
    CheckpointActivated.invoke();
}

void Checkpoint::fields(FieldVisitor& f) {
    f("CheckpointActivated", CheckpointActivated);
}

}  // namespace cc
