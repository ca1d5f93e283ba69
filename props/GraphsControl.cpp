/*
 * Chooses a camera far distance and a shadow mode from the device's memory. OnEnable() schedules
 * Apply() by the same name that operations() lists, so the two strings must change together.
 */
#include "props/GraphsControl.h"

#include <string>

#include "platform/device.h"
#include "platform/log.h"

namespace cc {

MemoryClass memoryClassFor(int mb) {
    // Upper bounds are inclusive: 2200 gives index 0 and 2201 gives 1. The index must stay within
    // the four entries of Cam_Far.
    if (mb <= 2200) return {0, LightShadows::None};
    if (mb <= 3800) return {1, LightShadows::None};
    if (mb <= 4200) return {2, LightShadows::None};
    return {3, LightShadows::Soft};
}

void GraphsControl::OnEnable() {
    invoke("Apply", kDelay);
}

void GraphsControl::Apply() {
    logInfo("Culling");
    const MemoryClass m = memoryClassFor(world().device().systemMemorySizeMB());
    // Copes with fewer than two cameras, and empty references are skipped.
    for (size_t i = 0; i < cam.size() && i < 2; ++i)
        if (Camera* c = cam[i].get()) c->farClipPlane = Cam_Far[size_t(m.farIndex)];
    if (!Light.empty())
        if (cc::Light* l = Light.front().get()) l->shadows = m.shadows;
}

const OperationTable& GraphsControl::operations() const {
    static const OperationTable table{op("Apply", &GraphsControl::Apply)};
    return table;
}

void GraphsControl::fields(FieldVisitor& f) {
    f("Cam_Far0", Cam_Far[0]);
    f("Cam_Far1", Cam_Far[1]);
    f("Cam_Far2", Cam_Far[2]);
    f("Cam_Far3", Cam_Far[3]);
    f("cam", cam);
    f("Light", Light);
}

}  // namespace cc
