#pragma once
// Ramp finishes that hand the level to GameController: each collider of the
// player's car that enters schedules its own levelCompleted, a fixed time
// later. There is no once-only guard here; GameController's completion is the
// one that counts.
#include "platform/engine.h"

namespace cc {

class DelayedLevelComplete : public Behaviour {
  public:
    void OnTriggerEnter(Collider& other) override;

  protected:
    virtual double completionDelay() const = 0;  // game seconds
    virtual void playerEntered() {}
};

}  // namespace cc
