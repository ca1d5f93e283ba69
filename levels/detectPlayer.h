#pragma once
// The car-swap prompt on a car the player may take over: while the player's
// car stands in this car's zone (outside any mission, and this car unlocked
// or a mission car) the swap button is up and GameController knows this car
// as the one offered; carShift moves the player across.
#include "platform/engine.h"
#include "platform/physics.h"

namespace cc {

class CarController;
class PlayerStats;
class VehicleCamera;

class detectPlayer final : public Behaviour {
    CC_COMPONENT(detectPlayer)
  public:
    Ref<GameObject> shiftBtn;           // the swap button; GameController's on the first frame
    Ref<GameObject> otherPlayerCar;     // the car the player is in, while it is near
    Ref<CarController> _CarController;  // empty in the scene: this car's own
    Ref<PlayerStats> playerStats;       // empty in the scene: this car's own
    Ref<VehicleCamera> Camera;          // the chase camera; GameController's on the first frame
    bool camShake = false;
    bool IsRayCasting = false;
    bool Equiped = false;  // this is the car the player drives

    void Awake() override;
    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Performs the swap into this car (after GameController found the
    // player's car slow enough).
    void carShift();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    bool mayOffer(const detectPlayer& other) const;
};

}  // namespace cc
