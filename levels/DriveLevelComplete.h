#pragma once
// Destination of the drive missions: completes each drive mission whose
// flag is set on GameController, in order one to four.
#include "platform/engine.h"

namespace cc {

class DriveLevelComplete final : public Behaviour {
    CC_COMPONENT(DriveLevelComplete)
  public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace cc
