#pragma once
// The car the player drives or stands at, as the vehicle package knows it.
namespace cc {

class World;
class CarController;
class Rigidbody;

namespace levels {

// Null on foot away from cars, or before the vehicle package exists.
CarController* activePlayerCar(const World& world);
Rigidbody* currentCarBody(const World& world);

// A frozen car is kinematic: it keeps its pose while a panel is up.
void setFrozen(Rigidbody* body, bool frozen);

}  // namespace levels
}  // namespace cc
