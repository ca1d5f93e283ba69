#include "content/gameplay/car_record.h"

#include "character/PlayerStats.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace cc {

void carRecordParts(World& w, GameObject& car, PlayerStats& stats, bool parked) {
    // The tail-light strip: a mesh is drawn with its first material only, so a
    // brake light among the body's materials would never be seen.
    if (Transform* tail = car.transform().find("TailLights"))
        stats.myBody = Ref<MeshRenderer>(tail->gameObject().getComponent<MeshRenderer>());
    stats.BrakLightIndex = 0;
    if (Transform* exit = car.transform().find("ExitPoint")) stats.getOutPos = Ref<Transform>(exit);
    // The controller finds its body when it wakes; the scene is still being built.
    if (auto* rb = car.getComponent<Rigidbody>()) stats.Rigidbody1 = Ref<Rigidbody>(*rb);
    auto part = [&](const char* name, Vec3 local, bool active) -> GameObject& {
        GameObject& o = w.createObject(name, &car.transform());
        o.transform().setLocalPosition(local);
        o.setActive(active);
        return o;
    };
    stats.CarUnlockObj = Ref<GameObject>(part("CarUnlockObj", {0, 2.2f, 0}, parked && stats.Lock));
    stats.EngineSound = Ref<GameObject>(part("EngineSound", {0, 0.6f, 1.6f}, false));
    stats.BlueEnterZone = Ref<GameObject>(part("BlueEnterZone", {-1.6f, 0, 0}, true));
    stats.sp = Ref<Transform>(part("SpawnPoint", {0, 0, 6}, true).transform());
    if (parked)
        stats.FreeCarCanvas =
            Ref<GameObject>(part("FreeCarCanvas", {0, 2.6f, 0}, !stats.Lock || stats.MissionCar));
}

}  // namespace cc
