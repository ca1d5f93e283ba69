/*
 * Lookups of the current car go through the character's record or the vehicle manager. Nothing is
 * cached, so a result holds for the moment of the call, and it may be null.
 */
#include "levels/current_car.h"

#include "character/CharStats.h"
#include "character/PlayerStats.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace cc::levels {

CarController* activePlayerCar(const World& world) {
    VehicleSceneManager* vehicles = VehicleSceneManager::find(world);
    return vehicles ? vehicles->activePlayerVehicle() : nullptr;
}

PlayerStats* currentCarStats(const World& world) {
    // A character of another world is ignored. One in this world decides alone: its empty OutPos
    // gives null, without trying the active vehicle.
    if (const CharStats* character = CharStats::instance;
        character && &character->world() == &world)
        return character->OutPos.get();
    CarController* car = activePlayerCar(world);
    return car ? car->gameObject().getComponent<PlayerStats>() : nullptr;
}

Rigidbody* currentCarBody(const World& world) {
    if (PlayerStats* stats = currentCarStats(world))
        if (Rigidbody* body = stats->Rigidbody1.get()) return body;
    CarController* car = activePlayerCar(world);
    return car ? car->rigidbody() : nullptr;
}

void setFrozen(Rigidbody* body, bool frozen) {
    if (body) body->setIsKinematic(frozen);
}

}  // namespace cc::levels
