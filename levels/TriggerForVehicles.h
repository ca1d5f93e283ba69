#pragma once
// A zone that keeps a group of parked vehicles asleep until the player comes
// near: the walking character, or a car whose controller is on. Leaving puts
// the group back to sleep, except the car the player is driving out of it.
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

namespace cc {

class TriggerForVehicles final : public Behaviour {
    CC_COMPONENT(TriggerForVehicles)
  public:
    std::vector<Ref<GameObject>> Vehicles;  // the parked vehicles of the group
    bool Onetime = false;                   // the group is awake

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void fields(FieldVisitor& f) override;

  private:
    static bool isPlayer(const Collider& other);
};

}  // namespace cc
