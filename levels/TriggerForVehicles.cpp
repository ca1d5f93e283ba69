#include "levels/TriggerForVehicles.h"

#include "levels/level_helpers.h"
#include "platform/vehicle.h"

namespace cc {

bool TriggerForVehicles::isPlayer(const Collider& other) {
    if (levels::taggedAs(other, "Character")) return true;
    if (!levels::taggedAs(other, "Player")) return false;
    // Parked cars carry the tag too; only one with its controller on is the player's.
    const CarController* car = other.gameObject().getComponentInParent<CarController>();
    return car && car->enabled();
}

void TriggerForVehicles::OnTriggerEnter(Collider& other) {
    if (Onetime || !isPlayer(other)) return;
    for (const Ref<GameObject>& vehicle : Vehicles) levels::setShown(vehicle, true);
    Onetime = true;
}

void TriggerForVehicles::OnTriggerExit(Collider& other) {
    if (!Onetime || !isPlayer(other)) return;
    for (const Ref<GameObject>& vehicle : Vehicles) {
        GameObject* o = vehicle.get();
        if (!o) continue;
        // The car the player drives out of the zone keeps running.
        const CarController* car = o->getComponentInChildren<CarController>(true);
        if (car && car->enabled() && car->canControl) continue;
        o->setActive(false);
    }
    Onetime = false;
}

void TriggerForVehicles::fields(FieldVisitor& f) {
    f("Vehicles", Vehicles, required);
    f("Onetime", Onetime);
}

}  // namespace cc
