#pragma once
// A run of checkpoints taken in list order: only the current one is shown,
// the arrow points at it, reaching it shows the next, and after the last the
// checkpoints and the arrow are gone for good.
#include <vector>

#include "levels/Checkpoint.h"
#include "levels/LookAtTargetController.h"
#include "platform/engine.h"

namespace cc {

class CheckpointController final : public Behaviour {
    CC_COMPONENT(CheckpointController)
  public:
    std::vector<Ref<Checkpoint>> CheckpointsList;  // in the order they must be reached
    Ref<LookAtTargetController> Arrow;
    Ref<Checkpoint> CurrentCheckpoint;  // the one shown now
    int CheckpointId = 0;               // its index in CheckpointsList

    void Start() override;

    // Makes `checkpoint` the one shown and listened to (a checkpoint is no
    // operation argument, so this one is called in code only).
    void SetCurrentCheckpoint(Checkpoint* checkpoint);
    // The current checkpoint was reached: on to the next, or the end.
    void CheckpointActivated();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    // Hides the current checkpoint and stops listening to it.
    void releaseCurrent();

    ListenerId listener_ = 0;
};

}  // namespace cc
