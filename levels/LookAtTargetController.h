#pragma once
// The checkpoint arrow: after every frame's other updates it turns toward
// its target, at once or (smooth) easing over by frame time x damping.
#include "platform/engine.h"

namespace cc {

class LookAtTargetController final : public Behaviour {
    CC_COMPONENT(LookAtTargetController)
  public:
    Ref<Transform> Target;
    bool smooth = false;
    float damping = 6;

    void LateUpdate() override;

    void fields(FieldVisitor& f) override;
};

}  // namespace cc
