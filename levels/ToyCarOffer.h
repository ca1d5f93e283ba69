#pragma once
// A zone in the world that offers one toy-car mission: driving in while no
// side mission runs rings the phone, slows the game like the other offers
// and shows that toy car's offer panel (GameController::ObjectivePanelSaveCar).
// The panel's buttons accept or decline with the toy car's index.
#include "platform/engine.h"

namespace cc {

class ToyCarOffer final : public Behaviour {
    CC_COMPONENT(ToyCarOffer)
  public:
    int index = 0;  // the toy car offered

    void OnTriggerEnter(Collider& other) override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
