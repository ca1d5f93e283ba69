#pragma once
// Ramp finishes that hand the level to GameController: each entry of the
// player's car schedules its own levelCompleted, a fixed time later. There is
// no once-only guard; but a car counts once however many of its colliders
// cross, or a two-collider car would complete (and pay) twice.
#include <map>

#include "platform/engine.h"

namespace cc {

class Rigidbody;

class DelayedLevelComplete : public Behaviour {
  public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  protected:
    virtual double completionDelay() const = 0;  // game seconds
    virtual void playerEntered() {}

  private:
    // Colliders of each body inside, keyed by the body (or the collider's object).
    std::map<const Object*, int> inside_;
};

}  // namespace cc
