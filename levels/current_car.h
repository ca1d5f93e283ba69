#pragma once
// The current car: the one the walking character stands at or the player
// drives. Its controller is the vehicle package's active player vehicle; its
// record is CharStats::instance->OutPos, which the character's touches and
// the switching steps keep equal to that vehicle's own record.
namespace cc {

class World;
class CarController;
class PlayerStats;
class Rigidbody;

namespace levels {

// Null on foot away from cars, or before the vehicle package exists.
CarController* activePlayerCar(const World& world);
// CharStats' OutPos; without a character in the world, the active vehicle's own record.
PlayerStats* currentCarStats(const World& world);
// The record's body (Rigidbody1), else the active vehicle's.
Rigidbody* currentCarBody(const World& world);

// A frozen car is kinematic: it keeps its pose while a panel is up.
void setFrozen(Rigidbody* body, bool frozen);

}  // namespace levels
}  // namespace cc
