#pragma once
// The parking bay: hold the car inside while the fill image fills, then the
// car is frozen, the effect plays and the bay pays. Completes once per scene
// load; leaving before the fill is full starts it over from empty.
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace cc {

class MaxSDK_Handler;

class ParkingComplete final : public Behaviour {
    CC_COMPONENT(ParkingComplete)
  public:
    static constexpr int kReward = 400;
    // Per frame, not per second: the bay fills in 20 frames at any frame rate.
    static constexpr float kFillPerFrame = 0.05f;

    Ref<GameObject> winFx;
    Ref<GameObject> ParkingPoint;  // the bay and its markers
    Ref<Rigidbody> Car;            // the car being parked
    bool OneTime = false;          // completion already started
    bool Timer = false;            // fill running
    bool Once = false;             // fill started for this stay
    Ref<Image> Fill_parking;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void fields(FieldVisitor& f) override;

  private:
    void complete();
    void closeBay();
    void setFill(float amount);
    void showFill(bool on);

    Ref<MaxSDK_Handler> handler_;
};

}  // namespace cc
