#pragma once
// Defeat zone (water). A car that falls in is put back at spawnPoint, held
// still under the defeat panel and released 3 s later. The walking character,
// the bike or the helicopter falling in with no car at hand leads to the
// failure dialog instead, unless this zone has caught a car before: then that
// car is released. Can fire again once its defeat step has run.
#include "platform/engine.h"

namespace cc {

class MaxSDK_Handler;
class CarController;

class waterFail final : public Behaviour {
    CC_COMPONENT(waterFail)
  public:
    static constexpr double kDefeatDelay = 3;
    static constexpr double kDialogDelay = 0.5;

    bool Onetime = false;  // a defeat step is pending
    Ref<Transform> spawnPoint;
    Ref<GameObject> Defeat_panel;
    Ref<CarController> carController;  // the last car caught here; never cleared

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // Controls of the defeat panel.
    void ResetCar();  // a rewarded video releases the car
    void AfterAd();
    void waterfail();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void catchCar(Collider& other);
    void scheduleDefeat();
    void defeat();
    void releaseCar();

    Ref<MaxSDK_Handler> handler_;
};

}  // namespace cc
