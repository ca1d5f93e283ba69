#pragma once
// Watches the TestTrack car through the vehicle package's hooks, so console
// scripts can check what the game's own extensions will see.
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace cc {

class TrackProbe : public Behaviour {
    CC_COMPONENT(TrackProbe)
  public:
    Ref<CarController> car;

    int axleUpdates = 0;
    int mostAxlesAirborne = 0;  // in one frame
    bool allAxlesAirborne = false;
    int collisions = 0;
    float lastImpact = 0;  // m/s, the last collision's relative speed
    float hardestImpact = 0;

    void Awake() override;
    void Update() override;
    void EmptyTank();
    void Reset();

    const OperationTable& operations() const override;
    void describe(nlohmann::json& out) const override;
    void remapRefs(const CloneMap& map) override { map.remap(car); }

  private:
    int airborneThisFrame_ = 0;
    int axlesThisFrame_ = 0;
};

}  // namespace cc
