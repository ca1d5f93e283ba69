// The bike's physics step: two suspension rays, tyre forces on the line
// through the centre of mass, and the balance controller.
//
// Every force of the ground (suspension, grip, drive and brakes) acts at a
// "station" on the line through the centre of mass, level with its wheel's
// mount. None of them can roll the bike, so its lean is the balance
// controller's alone: that keeps a two-wheeler stable at a 50 Hz step without
// a rider model.
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/bike.h"
#include "platform/physics.h"
#include "runtime/character/ray_probe.h"
#include "runtime/physics/bullet_access.h"
#include "runtime/physics/conversions.h"

namespace cc {

using detail::toBt;
using detail::toGlm;

namespace {

constexpr float kKmh = 3.6f;
// Sequential passes over the two tyres' side grip; each sees the other's push.
constexpr int kGripPasses = 3;

Vec3 velocityAt(const btRigidBody& b, Vec3 point) {
    return toGlm(b.getVelocityInLocalPoint(toBt(point) - b.getCenterOfMassPosition()));
}

void push(btRigidBody& b, Vec3 impulse, Vec3 point) {
    b.applyImpulse(toBt(impulse), toBt(point) - b.getCenterOfMassPosition());
}

// Impulse along `dir` at `point` that brings the point's velocity along it to 0.
float stoppingImpulse(const btRigidBody& b, Vec3 point, Vec3 dir) {
    const float v = glm::dot(velocityAt(b, point), dir);
    return -v / b.computeImpulseDenominator(toBt(point), toBt(dir));
}

// What one grounded tyre works with this step.
struct Tyre {
    bool grounded = false;
    Vec3 station{0.0f};
    Vec3 forward{0.0f};  // rolling direction in the ground plane
    Vec3 side{0.0f};
    float maxImpulse = 0;  // friction limit over the step
    float sideImpulse = 0;
};

// Degrees, positive leaning to the right.
float leanOf(const Quat& q) {
    const Vec3 right = q * kRight, up = q * kUp;
    return glm::degrees(std::atan2(-right.y, up.y));
}

}  // namespace

bool BikeController::isControlled() const {
    if (!canControl) return false;
    if (GameObject* r = rider.get()) return r->activeInHierarchy();
    return true;
}

DriveInput BikeController::currentInput() const {
    if (live_.holding) return live_.held;
    if (isControlled()) return controls_;
    DriveInput parked;  // standing on both brakes
    parked.brake = 1;
    parked.handbrake = 1;
    return parked;
}

void BikeController::holdInput(const DriveInput& input) {
    live_.holding = true;
    live_.held = input;
}

void BikeController::releaseInput() {
    live_.holding = false;
}

Rigidbody* BikeController::body() const {
    if (!live_.body) live_.body = gameObject().getComponent<Rigidbody>();
    return live_.body.get();
}

float BikeController::speedKmh() const {
    const Rigidbody* rb = body();
    return rb ? glm::length(rb->velocity()) * kKmh : 0.0f;
}

float BikeController::forwardSpeed() const {
    const Rigidbody* rb = body();
    return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.0f;
}

float BikeController::leanAngle() const {
    return leanOf(transform().rotation());
}

int BikeController::groundedWheels() const {
    return int(live_.wheels[0].grounded) + int(live_.wheels[1].grounded);
}

void BikeController::Awake() {
    live_.body = gameObject().getComponent<Rigidbody>();
}

void BikeController::OnEnable() {
    live_.wheels = {};
    live_.steer = 0;
    live_.steerAngle = 0;
}

void BikeController::FixedUpdate() {
    Rigidbody* rb = body();
    if (!rb || rb->isKinematic()) return;
    btRigidBody* b = bullet::rigidBody(*rb);
    if (!b) return;
    const bool parked = !live_.holding && !isControlled();
    // A parked bike at rest is left to sleep; a knock or a rider wakes it.
    if (!b->isActive()) {
        if (parked) return;
        b->activate(true);
    }
    const BikeTuning& t = tuning;
    const float dt = world().time().deltaTime;
    const float g = glm::length(world().physics().gravity());
    const DriveInput in = currentInput();

    const Quat q = rb->rotation();  // the object frame, not Bullet's principal axes
    const Vec3 up = q * kUp, fwd = q * kForward;
    const Vec3 com = toGlm(b->getCenterOfMassPosition());
    const Vec3 origin = rb->position();
    const float vForward = glm::dot(toGlm(b->getLinearVelocity()), fwd);

    // Steering eases toward the input and narrows with speed.
    const float reach = t.steerRate * dt;
    live_.steer += std::clamp(std::clamp(in.steer, -1.0f, 1.0f) - live_.steer, -reach, reach);
    const float fast = std::clamp(std::abs(vForward) * kKmh / t.highSpeedKmh, 0.0f, 1.0f);
    live_.steerAngle =
        live_.steer * (t.maxSteerAngle + (t.highSpeedSteerAngle - t.maxSteerAngle) * fast);

    // Suspension.
    std::array<Tyre, 2> tyres;
    const float rayLength = t.suspensionTravel + t.wheelRadius;
    for (int i = 0; i < 2; ++i) {
        BikeWheelState& w = live_.wheels[size_t(i)];
        const Vec3 mount = origin + q * wheelMounts[size_t(i)];
        const auto hit = bodies::probe(world().physics(), rb, mount, -up, rayLength);
        w.grounded = hit && glm::dot(hit->normal, up) > 0.2f;
        w.load = 0;
        if (!w.grounded) continue;
        w.point = hit->point;
        w.normal = hit->normal;
        const float compression = rayLength - hit->distance;
        Vec3 groundVelocity(0.0f);
        if (hit->rigidbody) groundVelocity = hit->rigidbody->pointVelocity(hit->point);
        const float extending = glm::dot(velocityAt(*b, mount) - groundVelocity, up);
        float force = t.springStiffness * compression - t.springDamping * extending;
        // Bottomed out: the frame's own stop, far stiffer than the spring.
        if (compression > t.suspensionTravel)
            force += 10 * t.springStiffness * (compression - t.suspensionTravel);
        w.load = std::max(force, 0.0f);
        // The ground pushes along its normal, at the station, so the lean
        // neither tips the bike nor pushes it sideways.
        const Vec3 station = com + fwd * glm::dot(mount - com, fwd);
        push(*b, w.normal * (w.load * dt), station);
        if (hit->rigidbody && !hit->rigidbody->isKinematic())
            hit->rigidbody->addForceAtPosition(-w.normal * w.load, hit->point);

        Tyre& tyre = tyres[size_t(i)];
        tyre.grounded = true;
        tyre.station = station;
        Vec3 heading = fwd;
        if (i == kFront) heading = glm::angleAxis(glm::radians(live_.steerAngle), up) * fwd;
        const Vec3 n = w.normal;
        const Vec3 along = heading - n * glm::dot(heading, n);
        if (glm::length(along) < 1e-4f) {
            tyre.grounded = false;
            continue;
        }
        tyre.forward = glm::normalize(along);
        tyre.side = glm::cross(n, tyre.forward);
        const float mu = (i == kRear && in.handbrake > 0.5f) ? t.handbrakeGrip : t.grip;
        tyre.maxImpulse = mu * w.load * dt;
    }

    // Side grip first: it keeps the bike on its line; drive and brakes get what is left.
    for (int pass = 0; pass < kGripPasses; ++pass)
        for (Tyre& tyre : tyres) {
            if (!tyre.grounded) continue;
            const float total =
                std::clamp(tyre.sideImpulse + stoppingImpulse(*b, tyre.station, tyre.side),
                           -tyre.maxImpulse, tyre.maxImpulse);
            push(*b, tyre.side * (total - tyre.sideImpulse), tyre.station);
            tyre.sideImpulse = total;
        }

    // Drive, reverse, brakes and rolling resistance, per tyre. The brake backs
    // the bike up only when pressed at a standstill, so braking to a stop
    // stays stopped.
    const bool pressed = in.brake > 0 && in.handbrake < 0.5f;
    if (pressed && !live_.braking) live_.reverseOnBrake = std::abs(vForward) < 0.5f;
    live_.braking = pressed;
    const bool reversing = pressed && live_.reverseOnBrake && in.throttle <= 0 && vForward < 0.5f;
    for (int i = 0; i < 2; ++i) {
        Tyre& tyre = tyres[size_t(i)];
        if (!tyre.grounded) continue;
        const float budget = std::sqrt(std::max(
            0.0f, tyre.maxImpulse * tyre.maxImpulse - tyre.sideImpulse * tyre.sideImpulse));
        const float load = live_.wheels[size_t(i)].load;
        float driveForce = 0, brakeForce = t.rollingResistance * load;
        if (i == kRear) {
            if (in.throttle > 0 && vForward * kKmh < t.maxSpeedKmh)
                driveForce = in.throttle *
                             std::min(t.maxDriveForce, t.enginePower / std::max(vForward, 1.0f));
            else if (reversing && -vForward * kKmh < t.reverseSpeedKmh)
                driveForce = -in.brake * 0.4f * t.maxDriveForce;
            brakeForce += in.handbrake * 0.5f * t.brakeForce;
        }
        if (!reversing) brakeForce += in.brake * t.brakeForce * (i == kFront ? 0.6f : 0.4f);
        float impulse = driveForce * dt;
        // Brakes only ever slow the tyre down, never push it backwards.
        const float stop = stoppingImpulse(*b, tyre.station, tyre.forward) - impulse;
        impulse += std::clamp(stop, -brakeForce * dt, brakeForce * dt);
        impulse = std::clamp(impulse, -budget, budget);
        push(*b, tyre.forward * impulse, tyre.station);
    }

    // Air drag.
    const Vec3 v = toGlm(b->getLinearVelocity());
    b->applyCentralImpulse(toBt(-v * (glm::length(v) * t.airDrag * dt)));

    // Balance: lean into the turn as far as the turn asks for.
    const Vec3 w = toGlm(b->getAngularVelocity());
    float target = 0;
    if (groundedWheels() > 0) {
        const float yawRate = glm::dot(w, kUp);
        const float maxLean = glm::radians(t.maxLean);
        target = std::clamp(std::atan(vForward * yawRate / g), -maxLean, maxLean);
    }
    const float lean = glm::radians(leanOf(q));
    const float leanRate = -glm::dot(w, fwd);
    const float accel = t.balanceStiffness * (target - lean) - t.balanceDamping * leanRate;
    b->setAngularVelocity(toBt(w - fwd * (accel * dt)));
}

void BikeController::fields(FieldVisitor& f) {
    f("rider", rider);
    f("exitPoint", exitPoint);
    f("canControl", canControl);
    f.shown("speed_kmh", speedKmh());
    f.shown("controlled", isControlled());
    f.shown("held", live_.holding);
    const DriveInput in = currentInput();  // what it acts on
    f.shown("throttle", in.throttle);
    f.shown("brake", in.brake);
    f.shown("steer", in.steer);
    f.shown("handbrake", in.handbrake);
    f.shown("lean", leanAngle());
    f.shown("grounded_wheels", groundedWheels());
}

}  // namespace cc
