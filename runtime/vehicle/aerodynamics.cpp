// Air drag, down-force and the in-air state; the fuel tank.
#include <algorithm>

#include "platform/physics.h"
#include "platform/vehicle.h"

namespace cc {

namespace {
constexpr float kStill = 0.5f;  // m/s: below this the air does nothing worth waking a body for
}

// One grounded wheel is enough to be on the ground. Lost wheel references are skipped, and a car
// without wheels is never in the air.
bool Aerodynamics::inAir() const {
    for (const Ref<WheelCollider>& w : wheels)
        if (const WheelCollider* wc = w.get(); wc && wc->isGrounded()) return false;
    return !wheels.empty();
}

void Aerodynamics::FixedUpdate() {
    // Read before the callback, so both uses below see the wheels as they were when the step
    // began.
    const bool airborne = inAir();

    // The game's ground probe runs here and may set groundFlag.
    onDownForce.call();

    Rigidbody* rb = gameObject().getComponent<Rigidbody>();
    // Comes after the callback, so the ground probe runs even for a sleeping body.
    if (!rb || rb->isKinematic() || rb->isSleeping()) return;
    const Vec3 v = rb->velocity();
    const float speed = glm::length(v);
    if (speed < kStill) return;
    // Grows with the square of speed: at 20 m/s and airDrag 0.5 it is 200, against the motion.
    Vec3 force = -v * (speed * airDrag);
    if (!airborne) force -= (rb->rotation() * kUp) * (downForce * speed * speed);
    rb->addForce(force);
    if (airborne && groundFlag && airStabilizer > 0) {
        const Vec3 w = rb->angularVelocity();
        // Takes out the spin about the world's up axis, so yaw is left alone.
        const Vec3 rollAndPitch = w - kUp * glm::dot(w, kUp);
        const float dt = world().time().fixedDeltaTime;
        // At 5 and a 0.02 s step this removes a tenth; the cap at 1 prevents reversing the spin.
        rb->setAngularVelocity(w - rollAndPitch * std::min(1.0f, airStabilizer * dt));
    }
}

void Aerodynamics::fields(FieldVisitor& f) {
    f("wheelRefs", wheels, required);
    f.shown("wheels", int(wheels.size()));
    f("groundFlag", groundFlag);
    f.shown("inAir", inAir());
}

// ---- fuel ---------------------------------------------------------------------------

FuelTank::FuelTank(const FuelTank& o)
    : Behaviour(o),
      capacity(o.capacity),
      fuel(o.fuel),
      idleConsumption(o.idleConsumption),
      fullThrottleConsumption(o.fullThrottleConsumption) {}

// Measured against the starting fuel, not capacity: 10 left of 40 is 0.25.
float FuelTank::fillRatio() const {
    const float start = startingFuel();
    return start > 0 ? std::clamp(fuel / start, 0.0f, 1.0f) : 0.0f;
}

void FuelTank::Start() {
    startingFuel_ = fuel;
    car_ = Ref<CarController>(gameObject().getComponent<CarController>());
}

void FuelTank::FixedUpdate() {
    CarController* car = car_.get();
    if (!car || !car->engineRunning) return;
    const float t = car->throttleInput();
    // Blends by throttle: 0.1 idle and 0.5 full give 0.3 per second at half throttle.
    const float rate = idleConsumption + (fullThrottleConsumption - idleConsumption) * t;
    fuel = std::max(0.0f, fuel - rate * world().time().fixedDeltaTime);
    if (fuel <= 0) car->killEngine();
}

const OperationTable& FuelTank::operations() const {
    static const OperationTable table{op("SetFuel", &FuelTank::SetFuel)};
    return table;
}

void FuelTank::fields(FieldVisitor& f) {
    f("fuel", fuel);
    f("capacity", capacity);
    f.shown("fillRatio", fillRatio());
}

}  // namespace cc
