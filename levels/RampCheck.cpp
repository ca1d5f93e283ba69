/*
 * Start publishes the object as Instance, and OnDestroy withdraws it unless a later one took over;
 * the delayed completion is inherited.
 */
#include "levels/RampCheck.h"

namespace cc {

void RampCheck::Start() {
    Instance = this;
}

void RampCheck::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RampCheck::fields(FieldVisitor& f) {
    f("InAirStunt", InAirStunt);
    f("TimeToComplete", TimeToComplete);
    f.shown("instance", Instance == this);
}

}  // namespace cc
