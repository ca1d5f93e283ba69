#pragma once
// Delivery point of the toy-car missions: only a toy car (Car_Id 200..208)
// counts. The player is taken out of it and the mission completes.
#include "platform/engine.h"

namespace cc {

class SpecialCarComplete final : public Behaviour {
    CC_COMPONENT(SpecialCarComplete)
  public:
    static constexpr int kFirstToyCar = 200;
    static constexpr int kLastToyCar = 208;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace cc
