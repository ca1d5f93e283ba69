#pragma once
// One pickup in the world. A car, the bike or the helicopter touching it takes
// it: each kind it is (normally one) opens its offer and counts for a running
// collect mission, then the pickup is gone until the scene loads again.
#include "platform/engine.h"

namespace cc {

class Collectables final : public Behaviour {
    CC_COMPONENT(Collectables)
  public:
    bool fuel = false;
    bool coin = false;
    bool Nos = false;

    void OnTriggerEnter(Collider& other) override;
    void fields(FieldVisitor& f) override;

  private:
    bool taken_ = false;  // a body of several colliders touches once per collider
};

}  // namespace cc
