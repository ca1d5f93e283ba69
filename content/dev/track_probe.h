#pragma once
// Watches the TestTrack car through the vehicle package's hooks, so console
// scripts can check what the game's own extensions will see.
#include <utility>
#include <vector>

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

    // Traffic on the road loop, watched every frame.
    float trafficFurthestOffLane = 0;  // m from a car to its lane's line
    float trafficClosestPair = 1e9f;   // m between the centres of two cars in one lane
    float trafficLongestStop = 0;      // s a car stood still
    int trafficCars = 0;

    void Awake() override;
    void Update() override;
    void EmptyTank();
    void Reset();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void watchTraffic();
    std::vector<std::pair<Ref<GameObject>, float>> stopped_;  // car, seconds standing
    int airborneThisFrame_ = 0;
    int axlesThisFrame_ = 0;
};

}  // namespace cc
