#pragma once
// A checkpoint marker that grows and rises with the player's distance, so it
// stays readable from afar and out of the way up close. The player is the
// active car while driving, the third-person camera on foot.
#include "platform/engine.h"

namespace cc {

class CheckpointScaler final : public Behaviour {
    CC_COMPONENT(CheckpointScaler)
  public:
    Ref<Transform> target;  // found every frame
    float minDistance = 1;
    float maxDistance = 10;
    float minScale = 0.5f;
    float maxScale = 2;
    float minYPosition = 0;
    float maxYPosition = 5;

    void Update() override;

    void fields(FieldVisitor& f) override;
};

}  // namespace cc
