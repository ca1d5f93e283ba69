/*
 * Leads through a list of checkpoints one at a time. Start() switches them all off and shows the
 * first; each CheckpointActivated event then moves CheckpointId on and hands over to the next
 * entry, until the list ends and the arrow is hidden. Only the current checkpoint is active and
 * listened to.
 */
#include "levels/CheckpointController.h"

namespace cc {

void CheckpointController::Start() {
    for (const Ref<Checkpoint>& c : CheckpointsList)
        if (Checkpoint* checkpoint = c.get()) checkpoint->gameObject().setActive(false);
    CheckpointId = 0;
    if (!CheckpointsList.empty()) SetCurrentCheckpoint(CheckpointsList.front().get());
}

void CheckpointController::releaseCurrent() {
    Checkpoint* current = CurrentCheckpoint.get();
    if (!current) return;
    current->gameObject().setActive(false);
    current->CheckpointActivated.removeListener(listener_);
    listener_ = 0;
}

void CheckpointController::SetCurrentCheckpoint(Checkpoint* checkpoint) {
    // Must come before CurrentCheckpoint changes, since listener_ belongs to the old checkpoint's
    // event; otherwise that one would stay active and could advance the sequence again.
    releaseCurrent();
    CurrentCheckpoint = Ref<Checkpoint>(checkpoint);
    if (!checkpoint) return;  // an empty list entry: nothing to show or reach
    // Bound by name, so a copied sequence listens to its own checkpoints.
    listener_ = checkpoint->CheckpointActivated.addListener(*this, "CheckpointActivated");
    if (LookAtTargetController* arrow = Arrow.get()) arrow->Target = &checkpoint->transform();
    checkpoint->gameObject().setActive(true);
}

void CheckpointController::CheckpointActivated() {
    // With three checkpoints the id goes 0, 1, 2, and the third activation makes it 3, which ends
    // the sequence.
    ++CheckpointId;
    if (CheckpointId < int(CheckpointsList.size())) {
        SetCurrentCheckpoint(CheckpointsList[std::size_t(CheckpointId)].get());
        return;
    }
    releaseCurrent();
    if (LookAtTargetController* arrow = Arrow.get()) arrow->gameObject().setActive(false);
}

const OperationTable& CheckpointController::operations() const {
    static const OperationTable table{
        op("CheckpointActivated", &CheckpointController::CheckpointActivated)};
    return table;
}

void CheckpointController::fields(FieldVisitor& f) {
    f("CheckpointsList", CheckpointsList, required);
    f("Arrow", Arrow, required);
    f("CurrentCheckpoint", CurrentCheckpoint);
    f("CheckpointId", CheckpointId);
}

}  // namespace cc
