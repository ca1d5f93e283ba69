#pragma once
// What every body the player can steer offers to input readers, the console
// and tests, whatever package moves it: cars, bikes, the helicopter and the
// walking character.
#include "platform/engine/fields.h"

namespace cc {

// Pedals and steering, as the on-screen controls or a script hold them.
struct DriveInput {
    float throttle = 0;   // 0..1 (the helicopter: collective up)
    float steer = 0;      // -1 left .. 1 right (the helicopter: yaw)
    float brake = 0;      // 0..1 (the helicopter: collective down)
    float handbrake = 0;  // 0..1
    float nitro = 0;      // 0..1; also counts as throttle on cars

    void fields(FieldVisitor& f) {
        f("throttle", throttle);
        f("brake", brake);
        f("steer", steer);
        f("handbrake", handbrake);
        f("nitro", nitro);
    }
};

class Drivable {
  public:
    virtual ~Drivable() = default;
    // Holds these inputs until the next hold or release, overriding the
    // on-screen input reader.
    virtual void holdInput(const DriveInput& input) = 0;
    virtual void releaseInput() = 0;
    virtual float speedKmh() const = 0;
    // Wheels touching the ground (0 for the helicopter when airborne).
    virtual int wheelCount() const = 0;
    virtual int groundedWheels() const = 0;
};

// The walking character's equivalent.
class Walkable {
  public:
    virtual ~Walkable() = default;
    // forward and right in -1..1, relative to the character's camera.
    virtual void holdWalk(float forward, float right, bool run) = 0;
    virtual void releaseWalk() = 0;
    virtual float speedKmh() const = 0;
    virtual bool grounded() const = 0;
};

}  // namespace cc
