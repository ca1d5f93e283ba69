#include "levels/current_car.h"

#include "platform/physics.h"
#include "platform/vehicle.h"

namespace cc::levels {

CarController* activePlayerCar(const World& world) {
    VehicleSceneManager* vehicles = VehicleSceneManager::find(world);
    return vehicles ? vehicles->activePlayerVehicle() : nullptr;
}

Rigidbody* currentCarBody(const World& world) {
    CarController* car = activePlayerCar(world);
    return car ? car->rigidbody() : nullptr;
}

void setFrozen(Rigidbody* body, bool frozen) {
    if (body) body->setIsKinematic(frozen);
}

}  // namespace cc::levels
