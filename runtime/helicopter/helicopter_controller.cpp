// The helicopter's flight step: engine force as lift, drag, and an attitude
// hold whose authority grows with the engine force (no rotor, no control).
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/helicopter.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "runtime/character/ray_probe.h"
#include "runtime/physics/bullet_access.h"
#include "runtime/physics/conversions.h"

namespace cc {

using detail::toBt;
using detail::toGlm;

namespace {

constexpr float kKmh = 3.6f;
constexpr float kSkidRayStart = 0.3f;  // above the skid's bottom
// Parked on both skids this still (m/s and rad/s) for this many steps: asleep.
constexpr float kRestSpeed = 0.05f;
constexpr int kRestSteps = 25;

// Rotation vector (axis × angle, radians) that turns `from` into `to`.
Vec3 rotationBetween(const Quat& from, const Quat& to) {
    Quat d = to * glm::inverse(from);
    if (d.w < 0) d = -d;
    const Vec3 v(d.x, d.y, d.z);
    const float s = glm::length(v);
    if (s < 1e-6f) return 2.0f * v;
    return v / s * (2.0f * std::atan2(s, d.w));
}

}  // namespace

void HelicopterController::setCyclic(float forward, float right) {
    cyclicForward_ = std::clamp(forward, -1.0f, 1.0f);
    cyclicRight_ = std::clamp(right, -1.0f, 1.0f);
}

bool HelicopterController::isControlled() const {
    if (!canControl) return false;
    if (GameObject* panel = controlPanel.get()) return panel->activeInHierarchy();
    return true;
}

float HelicopterController::hoverForce() const {
    const Rigidbody* rb = rigidBody.get();
    if (!rb) return 0;
    return rb->mass() * glm::length(world().physics().gravity()) / kHeliNewtonsPerUnit;
}

float HelicopterController::verticalSpeed() const {
    const Rigidbody* rb = rigidBody.get();
    return rb ? rb->velocity().y : 0.0f;
}

void HelicopterController::holdInput(const DriveInput& input) {
    live_.holding = true;
    live_.held = input;
}

void HelicopterController::releaseInput() {
    live_.holding = false;
}

float HelicopterController::speedKmh() const {
    const Rigidbody* rb = rigidBody.get();
    return rb ? glm::length(rb->velocity()) * kKmh : 0.0f;
}

int HelicopterController::groundedWheels() const {
    return int(live_.skidGrounded[0]) + int(live_.skidGrounded[1]);
}

void HelicopterController::Awake() {
    if (!rigidBody) rigidBody = gameObject().getComponent<Rigidbody>();
}

void HelicopterController::OnEnable() {
    live_.skidGrounded = {false, false};
}

void HelicopterController::probeSkids(Rigidbody& rb) {
    const Quat q = rb.rotation();
    const Vec3 origin = rb.position(), up = q * kUp;
    for (size_t i = 0; i < skids.size(); ++i) {
        const Vec3 from = origin + q * skids[i] + up * kSkidRayStart;
        live_.skidGrounded[i] =
            bodies::probe(world().physics(), &rb, from, -up, kSkidRayStart + tuning.skidProbe)
                .has_value();
    }
}

void HelicopterController::FixedUpdate() {
    Rigidbody* rb = rigidBody.get();
    if (!rb || rb->isKinematic()) return;
    btRigidBody* b = bullet::rigidBody(*rb);
    if (!b) return;
    const bool flying = flown();
    if (!flying && engineForce <= 0) {
        // Engine off and nobody at the controls: a plain rigid body. Resting on
        // its skids it rocks by less than a millimetre, too little to see but
        // enough to keep Bullet from ever putting it to sleep; so we do.
        engineForce = 0;
        if (!b->isActive()) return;
        probeSkids(*rb);
        const bool still = glm::length(rb->velocity()) < kRestSpeed &&
                           glm::length(rb->angularVelocity()) < kRestSpeed;
        live_.restingFor = still && groundedWheels() == 2 ? live_.restingFor + 1 : 0;
        if (live_.restingFor >= kRestSteps) rb->sleep();
        return;
    }
    live_.restingFor = 0;
    b->activate(true);
    const HeliTuning& t = tuning;
    const float dt = world().time().deltaTime;
    const float g = glm::length(world().physics().gravity());
    const float mass = rb->mass();
    const Quat q = rb->rotation();  // the object frame, not Bullet's principal axes
    const Vec3 up = q * kUp, v = toGlm(b->getLinearVelocity());

    DriveInput in;
    float pitch = 0, roll = 0;
    if (flying) {
        in = live_.holding ? live_.held : controls_;
        Input& axes = world().input();
        pitch = std::clamp(cyclicForward_ + axes.getAxis("Vertical"), -1.0f, 1.0f);
        roll = std::clamp(cyclicRight_ + axes.getAxis("Horizontal"), -1.0f, 1.0f);
        // Collective: a climb rate, reached through the engine force.
        const float c = std::clamp(in.throttle - in.brake, -1.0f, 1.0f);
        const float climb = c >= 0 ? c * t.maxClimbRate : c * t.maxDescentRate;
        const float drag = v.y * (std::abs(v.y) * t.verticalDrag + t.linearDrag);
        const float wanted = (mass * (g + t.climbResponse * (climb - v.y)) + drag) /
                             std::max(up.y, 0.5f) / kHeliNewtonsPerUnit;
        const float reach = t.engineResponse * dt;
        engineForce +=
            std::clamp(std::clamp(wanted, 0.0f, t.maxEngineForce) - engineForce, -reach, reach);
    }
    engineForce = std::max(engineForce, 0.0f);

    const float lift = engineForce * kHeliNewtonsPerUnit;  // N
    Vec3 force = up * lift;
    const Vec3 level(v.x, 0.0f, v.z);
    force -= level * (glm::length(level) * t.horizontalDrag);
    force.y -= v.y * std::abs(v.y) * t.verticalDrag;
    force -= v * t.linearDrag;
    b->applyCentralForce(toBt(force));
    probeSkids(*rb);

    // Attitude: hold the tilt the cyclic asks for and turn at the pedals' rate.
    const float hover = mass * g;
    const float authority = hover > 0 ? std::clamp(lift / hover, 0.0f, 1.0f) : 0.0f;
    if (authority <= 0) return;
    const Vec3 nose = q * kForward;
    Vec3 heading(nose.x, 0.0f, nose.z);
    if (glm::length(heading) < 1e-3f) {  // nose straight down or up: the top points ahead
        heading = nose.y < 0 ? up : -up;
        heading.y = 0;
    }
    const float yaw = std::atan2(heading.x, heading.z);
    const Quat wanted =
        glm::angleAxis(yaw, kUp) * eulerDegrees({pitch * t.maxTilt, 0, -roll * t.maxTilt});
    Vec3 tiltError = rotationBetween(q, wanted);
    tiltError.y = 0;
    const Vec3 spin = tiltError * t.attitudeStiffness +
                      kUp * (glm::radians(t.maxYawRate) * std::clamp(in.steer, -1.0f, 1.0f));
    const Vec3 w = toGlm(b->getAngularVelocity());
    const float k = std::min(1.0f, t.attitudeResponse * dt) * authority;
    b->setAngularVelocity(toBt(w + (spin - w) * k));
}

void HelicopterController::fields(FieldVisitor& f) {
    f("controlPanel", controlPanel);
    f("exitPoint", exitPoint);
    f("rigidBody", rigidBody);
    f("canControl", canControl);
    f("engine_force", engineForce);
    f.shown("speed_kmh", speedKmh());
    f.shown("hover_force", hoverForce());
    f.shown("vertical_speed", verticalSpeed());
    f.shown("controlled", isControlled());
    f.shown("held", live_.holding);
    f.shown("grounded_skids", groundedWheels());
}

}  // namespace cc
