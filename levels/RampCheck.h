#pragma once
// Finish of an air-stunt ramp: the level completes TimeToComplete seconds
// after the car enters. InAirStunt and Instance are kept as plain state;
// nothing reads them yet.
#include "levels/DelayedLevelComplete.h"

namespace cc {

class RampCheck final : public DelayedLevelComplete {
    CC_COMPONENT(RampCheck)
  public:
    static inline RampCheck* Instance = nullptr;  // the last one started

    bool InAirStunt = false;
    float TimeToComplete = 0;  // game seconds, set in the scene

    void Start() override;
    void OnDestroy() override;
    void fields(FieldVisitor& f) override;

  protected:
    double completionDelay() const override { return TimeToComplete; }
    void playerEntered() override { InAirStunt = true; }
};

}  // namespace cc
