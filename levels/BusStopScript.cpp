#include "levels/BusStopScript.h"

#include "levels/BusStopAreaScript.h"
#include "platform/prefs.h"
#include "profile/PrefKeys.h"

namespace cc {

void BusStopScript::Awake() {
    if (!area)
        if (auto* found = gameObject().getComponentInChildren<BusStopAreaScript>(true))
            area = Ref<BusStopAreaScript>(*found);
    if (BusStopAreaScript* a = area.get()) a->Deactivate();
}

void BusStopScript::StopDetected(BusStopAreaScript&) {
    if (!enabled()) return;
    // No passengers ride in this game: the report is counted. A vehicle held
    // in the box reports every physics step.
    lastTestDrive_ = world().prefs().getInt(PrefKeys::testDrive, 0);
    ++stops_;
}

void BusStopScript::fields(FieldVisitor& f) {
    f("area", area);
    f.shown("stopsDetected", stops_);
    f.shown("testDrive", lastTestDrive_);
}

}  // namespace cc
