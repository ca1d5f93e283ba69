#pragma once
// One checkpoint: anything entering its zone raises CheckpointActivated.
// Only a checkpoint sequence listens; an inactive checkpoint cannot be entered.
#include "platform/engine.h"
#include "platform/event.h"
#include "platform/physics.h"

namespace cc {

class Checkpoint final : public Behaviour {
    CC_COMPONENT(Checkpoint)
  public:
    Event<> CheckpointActivated;

    void OnTriggerEnter(Collider& other) override;

    void fields(FieldVisitor& f) override;
};

}  // namespace cc
