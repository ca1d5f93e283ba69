// The car's controller: pedals to drive, brakes and steering on its wheels.
#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/vehicle.h"
#include "runtime/vehicle/drivetrain.h"

namespace cc {

namespace {

// Below this a light touch on a pedal neither arms reverse, burns nitro nor stops the engine drag.
constexpr float kPressed = 0.05f;    // a pedal below this counts as released
constexpr float kStandstill = 0.5f;  // m/s: slow enough to count as stopped
constexpr float kSlideMinSpeed = 3;  // m/s: below this the slip angle means nothing

// Steps toward `to` without overshooting, in either direction; `maxStep` must not be negative.
float moveToward(float from, float to, float maxStep) {
    if (to > from) return std::min(to, from + maxStep);
    return std::max(to, from - maxStep);
}

// Visits the wheels that exist, left before right, and skips empty references, so counts made
// through it match the wheels that later receive shares. The last argument is the axle's index;
// drive() takes axle 0 as the front.
template <class Fn>
void forEachWheel(const std::vector<CarAxle>& axles, Fn&& fn) {
    for (std::size_t a = 0; a < axles.size(); ++a)
        for (const Ref<WheelCollider>* r : {&axles[a].leftWheel, &axles[a].rightWheel})
            if (WheelCollider* w = r->get()) fn(*w, axles[a], a);
}

}  // namespace

// Copies the settings and switches but not live_: the copy starts with no input, gear or gauge
// state from the original and finds its own body in Awake().
CarController::CarController(const CarController& o)
    : Behaviour(o),
      Drivable(o),
      tuning(o.tuning),
      axles(o.axles),
      handlingPreset(o.handlingPreset),
      canControl(o.canControl),
      engineRunning(o.engineRunning) {}

void CarController::Awake() {
    live_.body = Ref<Rigidbody>(gameObject().getComponent<Rigidbody>());
    live_.manager = Ref<VehicleSceneManager>(VehicleSceneManager::of(world()));
    // A car built parked holds still from the start.
    if (!enabled() || !canControl) applyParkingBrake();
}

// Null until Awake() has run, when the object has no Rigidbody, or once the body is gone; callers
// have to test it.
Rigidbody* CarController::rigidbody() const {
    return live_.body.get();
}

// Wakes the body because the wheel rig skips one that sleeps, and wheel forces would then move
// nothing.
void CarController::startEngine() {
    engineRunning = true;
    if (Rigidbody* rb = rigidbody()) rb->wakeUp();
}

void CarController::killEngine() {
    engineRunning = false;
    live_.rpm = 0;
}

// The frame stamp gives the input a short life: fed in frame 10 it counts in frames 10 and 11, and
// from 12 on pedals() reads zeros. A reader therefore has to feed it every frame.
void CarController::setInput(const DriveInput& input) {
    live_.fed = input;
    live_.fedFrame = world().time().frameCount;
}

// Held input overrides whatever setInput() feeds and does not expire; it lasts until
// releaseInput().
void CarController::holdInput(const DriveInput& input) {
    live_.holding = true;
    live_.held = input;
    if (Rigidbody* rb = rigidbody()) rb->wakeUp();
}

void CarController::releaseInput() {
    live_.holding = false;
    live_.held = {};
}

bool CarController::isControlled() const {
    return canControl && isActiveAndEnabled();
}

// The manager's choice wins when it is 0 or more, otherwise the car's own preset counts. Clamping
// keeps the result a valid index: with four presets, 7 becomes 3.
int CarController::appliedHandlingPreset() const {
    const VehicleSceneManager* m = live_.manager.get();
    const int chosen = m && m->handlingPreset() >= 0 ? m->handlingPreset() : handlingPreset;
    return std::clamp(chosen, 0, int(handlingPresets().size()) - 1);
}

void CarController::setNitroFill(float fill) {
    live_.nitroFill = std::clamp(fill, 0.0f, 1.0f);
}

// Signed, unlike speedKmh(): negative while the car rolls backward.
float CarController::forwardSpeed() const {
    const Rigidbody* rb = rigidbody();
    return rb ? glm::dot(rb->velocity(), rb->rotation() * kForward) : 0.0f;
}

float CarController::speedKmh() const {
    const Rigidbody* rb = rigidbody();
    if (!rb) return 0.0f;
    // Along the road: the suspension leaves a resting car with the step's
    // gravity undone as upward velocity, which is no speed at all.
    const Vec3 up = rb->rotation() * kUp;
    const Vec3 v = rb->velocity();
    // Sideways motion counts too, and the result has no sign: 10 m/s along the road gives 36.
    return glm::length(v - up * glm::dot(v, up)) * 3.6f;
}

int CarController::wheelCount() const {
    int n = 0;
    forEachWheel(axles, [&](WheelCollider&, const CarAxle&, std::size_t) { ++n; });
    return n;
}

int CarController::groundedWheels() const {
    int n = 0;
    forEachWheel(axles, [&](WheelCollider& w, const CarAxle&, std::size_t) {
        if (w.isGrounded()) ++n;
    });
    return n;
}

// With a body the pose goes through physics, otherwise straight to the transform. Kept velocity
// stays as it was in world space; it is not turned to the new rotation.
void CarController::transport(Vec3 position, Quat rotation, bool keepVelocity) {
    Rigidbody* rb = rigidbody();
    if (!rb) {
        transform().setPositionAndRotation(position, rotation);
        return;
    }
    rb->setPosition(position);
    rb->setRotation(rotation);
    if (!keepVelocity) {
        rb->setVelocity(Vec3(0.0f));
        rb->setAngularVelocity(Vec3(0.0f));
    }
    rb->wakeUp();
}

DriveInput CarController::pedals() const {
    // The reader's input of the last frame counts until the next one comes.
    const bool fresh = live_.fedFrame >= world().time().frameCount - 1;
    DriveInput in = live_.holding ? live_.held : (fresh ? live_.fed : DriveInput{});
    // Nitro counts as throttle, so nitro 1 with the throttle at 0 still drives the car at full
    // throttle.
    in.throttle = std::clamp(std::max(in.throttle, in.nitro), 0.0f, 1.0f);
    in.brake = std::clamp(in.brake, 0.0f, 1.0f);
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
    in.handbrake = std::clamp(in.handbrake, 0.0f, 1.0f);
    in.nitro = std::clamp(in.nitro, 0.0f, 1.0f);
    return in;
}

// Shares the parking force evenly, a quarter each on four wheels. The drive is cleared as well,
// because the rig never lets a car sleep while a wheel has a drive force.
void CarController::applyParkingBrake() {
    const int n = std::max(1, wheelCount());
    forEachWheel(axles, [&](WheelCollider& w, const CarAxle&, std::size_t) {
        w.driveForce = 0;
        w.brakeForce = tuning.parkingBrakeForce / float(n);
    });
}

// FixedUpdate() stops with the component while the wheels keep the last forces they were given, so
// the brake has to be set here once.
void CarController::OnDisable() {
    live_.acted = {};
    applyParkingBrake();
}

void CarController::FixedUpdate() {
    Rigidbody* rb = rigidbody();
    if (!rb) return;
    const HandlingPreset& preset = handlingPresets()[std::size_t(appliedHandlingPreset())];
    // Without control the car still runs drive() on empty input, so steering returns to centre and
    // the nitro gauge refills.
    DriveInput in = canControl ? pedals() : DriveInput{};
    if (!engineRunning) in.throttle = in.nitro = 0;
    live_.acted = in;
    // A sleeping body gets no wheel forces, so any input wakes it. Nitro needs no test of its own,
    // since pedals() raised the throttle to at least its value.
    if (in.throttle > 0 || in.brake > 0 || in.steer != 0 || in.handbrake > 0)
        if (rb->isSleeping()) rb->wakeUp();
    drive(in, preset);
    // Has to follow drive(), which writes drive and brake forces on every wheel and would undo it.
    if (!canControl) applyParkingBrake();
}

// Turns one step's input into wheel forces, steering and grip. The order matters: the gear settles
// what the pedals mean, then come engine force, steering and wheel shares. The caller guarantees a
// body.
void CarController::drive(const DriveInput& in, const HandlingPreset& preset) {
    Rigidbody& rb = *rigidbody();
    const float dt = world().time().fixedDeltaTime;
    const Quat rot = rb.rotation();
    const Vec3 forward = rot * kForward, right = rot * kRight, up = rot * kUp;
    const Vec3 velocity = rb.velocity();
    const float vf = glm::dot(velocity, forward);
    const float kmh = speedKmh();
    const bool grounded = groundedWheels() > 0;

    // Brake pressed at a standstill backs up; held through a stop it holds.
    const bool brakeHeld = in.brake > kPressed;
    // Decided only at the moment of pressing. Pressed at 10 m/s, it stays false through the stop
    // and the car holds; released and pressed again below 0.5 m/s, it turns true and stays so
    // while the car gathers speed backward.
    if (brakeHeld && !live_.brakeWasHeld) live_.brakeFromStandstill = std::abs(vf) < kStandstill;
    if (!brakeHeld) live_.brakeFromStandstill = false;
    live_.brakeWasHeld = brakeHeld;
    float throttle = in.throttle, brake = in.brake;
    if (live_.brakeFromStandstill && throttle < kPressed) {
        // In reverse the brake pedal becomes the throttle, so the real brake has to be zero or it
        // would cancel the drive.
        live_.gear = -1;
        throttle = in.brake;
        brake = 0;
    } else if (live_.gear < 0) {
        if (vf < -kStandstill && throttle > kPressed) {
            brake = std::max(brake, throttle);  // throttle while backing up stops the car first
            throttle = 0;
        } else {
            live_.gear = 1;
        }
    }

    // Engine and gearbox at the powered wheels' speed.
    int powered = 0;
    float radius = 0;
    forEachWheel(axles, [&](WheelCollider& w, const CarAxle& a, std::size_t) {
        if (a.powered) ++powered, radius += w.effectiveRadius();
    });
    // Averages the powered wheels; the fallback keeps the divisions below defined when no wheel is
    // powered.
    radius = powered ? radius / float(powered) : 0.34f;
    // Radians per second, from road speed rather than measured wheel spin, so spinning wheels
    // cannot force an upshift: 17 m/s on 0.34 m gives 50.
    const float wheelRps = std::abs(vf) / radius;
    // Reverse has to bypass shiftGear(), which would clamp -1 to first gear.
    if (live_.gear > 0) live_.gear = detail::shiftGear(tuning, live_.gear, wheelRps);
    float drive = 0;
    if (engineRunning) {
        // The clutch slips below the revs a launch wants.
        const float launch = tuning.idleRpm + throttle * (tuning.peakTorqueRpm - tuning.idleRpm);
        // The highest of three wins. With idle 1000 and peak torque at 4000, full throttle at rest
        // gives 4000 * 0.75 = 3000 rpm, until the wheels turn the engine faster.
        live_.rpm = std::max(
            {tuning.idleRpm, launch * 0.75f, detail::wheelRpm(tuning, live_.gear, wheelRps)});
        // Nitro lifts the limit by a fifth, 200 to 240, going by nitroBurning from the previous
        // step. Above the limit the drive is just cut; nothing brakes the car.
        const float limit = live_.gear < 0 ? tuning.maxReverseKmh
                                           : tuning.maxSpeedKmh * (live_.nitroBurning ? 1.2f : 1);
        // Torque through the gears, divided by the radius, is force at the road: 200 N·m * 10 *
        // 0.85 / 0.34 m = 5000 N at full throttle.
        if (kmh < limit)
            drive = detail::engineTorque(tuning, live_.rpm) * throttle *
                    detail::overallRatio(tuning, live_.gear) * tuning.efficiency / radius;
        if (live_.gear < 0) drive = -drive;
    } else {
        live_.rpm = 0;
    }

    // Steering: the lock narrows with speed; sliding adds opposite lock.
    const float lockShare = std::clamp(kmh / std::max(1.0f, tuning.highSpeedKmh), 0.0f, 1.0f);
    const float lock =
        (tuning.maxSteerAngle + (tuning.highSpeedSteerAngle - tuning.maxSteerAngle) * lockShare) *
        preset.steerLock;
    float slip = 0;  // degrees, positive when the car slides toward its right
    // Taking the size of vf keeps the angle within 90 degrees when reversing. Drifting right at 3
    // m/s while moving at 10 gives about 16.7, and counterSteer 0.5 adds about 8.3 degrees to the
    // right.
    if (grounded && std::abs(vf) > kSlideMinSpeed)
        slip = glm::degrees(std::atan2(glm::dot(velocity, right), std::abs(vf)));
    // The clamp uses the low-speed lock, so opposite lock may go beyond what the driver gets at
    // high speed.
    const float maxLock = tuning.maxSteerAngle * preset.steerLock;
    const float target =
        std::clamp(in.steer * lock + preset.counterSteer * slip, -maxLock, maxLock);
    live_.steerAngle = moveToward(live_.steerAngle, target, tuning.steerRate * dt);

    // Shares per wheel.
    int handbraked = 0;
    forEachWheel(axles, [&](WheelCollider&, const CarAxle& a, std::size_t) {
        if (a.handbrake) ++handbraked;
    });
    // Off the throttle the engine drags the powered wheels, running or dead.
    const bool coasting = throttle < kPressed;
    forEachWheel(axles, [&](WheelCollider& w, const CarAxle& a, std::size_t index) {
        float wheelDrive = a.powered ? drive / float(powered) : 0.0f;
        float grip = index == 0 ? preset.frontGrip : preset.rearGrip;
        // Blends from full grip to handbrakeGrip: 0.4 with the lever half pulled scales grip by
        // 0.7.
        if (a.handbrake) grip *= 1.0f + (preset.handbrakeGrip - 1.0f) * in.handbrake;
        if (preset.tractionControl) {
            // What the tyre can carry, grip times load: 2 * 1 * 3000 N allows 6000 N either way.
            // It uses this step's `grip`, as gripScale is not written until below.
            const float most = w.grip * grip * w.suspensionForce();
            wheelDrive = std::clamp(wheelDrive, -most, most);
        }
        // The half splits the axle's share between its two wheels: 8000 N with share 0.6 puts 2400
        // N on each.
        float wheelBrake = tuning.brakeForce * brake * a.brakeShare * 0.5f;
        if (a.handbrake && handbraked)
            wheelBrake += tuning.handbrakeForce * in.handbrake / float(handbraked);
        // The rig drops the drive of a wheel with any brake force, so this drag also cancels the
        // small drive of a throttle below kPressed.
        if (a.powered && coasting) wheelBrake += tuning.engineBrakeForce / float(powered);
        w.driveForce = wheelDrive;
        w.brakeForce = wheelBrake;
        w.gripScale = grip;
        if (a.steered) w.steerAngle = live_.steerAngle;
    });

    // Nitro pushes while the gauge lasts.
    live_.nitroBurning = in.nitro > kPressed && live_.nitroFill > 0 && engineRunning;
    if (live_.nitroBurning) {
        // Pushes the body rather than the wheels, so tyre grip does not limit it. In the air there
        // is no push, but the gauge drains all the same.
        if (grounded) rb.addForce(forward * (tuning.nitroForce * in.nitro));
        live_.nitroFill = std::max(0.0f, live_.nitroFill - tuning.nitroDrain * dt);
    } else if (in.nitro <= kPressed) {
        // Refills only once let go: held on an empty gauge it stays empty.
        live_.nitroFill = std::min(1.0f, live_.nitroFill + tuning.nitroRefill * dt);
    }

    // Stability: yaw is damped while the car slides.
    if (preset.stability > 0 && std::abs(slip) > 4) {
        const Vec3 w = rb.angularVelocity();
        const float yaw = glm::dot(w, up);
        // Takes away only the turn about the car's own up axis, leaving roll and pitch. At
        // stability 0.3 and a 0.02 s step that is 1.8% per step; the cap at 1 keeps it from
        // reversing the spin. Slip is 0 in the air and at low speed, so no damping happens there.
        rb.setAngularVelocity(w - up * (yaw * std::min(1.0f, preset.stability * 3 * dt)));
    }
}

void CarController::Update() {
    VehicleSceneManager* m = live_.manager.get();
    // Skips the walk over the axles when nobody listens.
    if (!m || m->onAxleUpdate.count() == 0) return;
    for (const CarAxle& axle : axles) m->onAxleUpdate.call(*this, axle);
}

void CarController::OnCollisionEnter(const Collision& collision) {
    if (VehicleSceneManager* m = live_.manager.get()) m->onCollision.call(*this, collision);
}

const OperationTable& CarController::operations() const {
    static const OperationTable table{
        op("startEngine", &CarController::startEngine),
        op("killEngine", &CarController::killEngine),
    };
    return table;
}

void CarController::fields(FieldVisitor& f) {
    f("axles", axles);
    f("handlingPreset", handlingPreset);
    f("engineRunning", engineRunning);
    f("canControl", canControl);
    f.shown("speed", speedKmh());
    f.shown("gear", live_.gear);
    f.shown("rpm", live_.rpm);
    f.shown("input", live_.acted);
    f.shown("nitroFill", live_.nitroFill);
    f.shown("groundedWheels",
            std::to_string(groundedWheels()) + "/" + std::to_string(wheelCount()));
    f.shown("handling", handlingPresets()[std::size_t(appliedHandlingPreset())].name);
}

}  // namespace cc
