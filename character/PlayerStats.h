#pragma once
// The per-car record on every drivable car: which car it is and its body.
// Health, repair and the chase-camera view join it with vehicle condition.
#include "platform/engine.h"
#include "platform/physics.h"

namespace cc {

class PlayerStats final : public Behaviour {
    CC_COMPONENT(PlayerStats)
  public:
    int Car_Id = 0;  // garage index; 200..208 for the toy-car mission cars
    Ref<Rigidbody> Rigidbody1;

    void fields(FieldVisitor& f) override;
};

}  // namespace cc
