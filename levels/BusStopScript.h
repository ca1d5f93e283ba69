#pragma once
// A bus stop beside the road, told when a vehicle has stopped in its area.
// The area starts closed with its marker off. A disabled stop ignores reports.
#include <string>

#include "platform/engine.h"

namespace cc {

class BusStopAreaScript;

class BusStopScript final : public Behaviour {
    CC_COMPONENT(BusStopScript)
  public:
    Ref<BusStopAreaScript> area;  // found among the children on creation

    void Awake() override;
    void StopDetected(BusStopAreaScript& from);

    // Reports taken, and whether the last came during a test drive.
    int stopsDetected() const { return stops_; }

    void fields(FieldVisitor& f) override;

  private:
    int stops_ = 0;
    int lastTestDrive_ = 0;
};

}  // namespace cc
