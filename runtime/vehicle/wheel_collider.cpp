/*
 * Ties a wheel object to the physics rig of the Rigidbody above it and poses the visible wheel.
 * Enabling registers the wheel with the world manager's rigs, disabling takes it out. In between,
 * each physics step reads the wheel's settings and forces and writes contact, load and spin into
 * state_, from which LateUpdate() places the visual. Forces, steering and grip scale are set from
 * outside and stay until changed.
 */
#include <cmath>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "runtime/vehicle/wheel_rig.h"

namespace cc {

// Leaves out state_ and manager_, so a copy joins a rig through its own OnEnable().
WheelCollider::WheelCollider(const WheelCollider& o)
    : Behaviour(o),
      radius(o.radius),
      suspensionDistance(o.suspensionDistance),
      spring(o.spring),
      damperCompression(o.damperCompression),
      damperRelaxation(o.damperRelaxation),
      grip(o.grip),
      rollingResistance(o.rollingResistance),
      rollInfluence(o.rollInfluence),
      maxSuspensionForce(o.maxSuspensionForce),
      visual(o.visual),
      driveForce(o.driveForce),
      brakeForce(o.brakeForce),
      steerAngle(o.steerAngle),
      gripScale(o.gripScale) {}

// Scaled by height, with the sign dropped so a mirrored object keeps a positive radius: 0.34 at
// scale -2 gives 0.68.
float WheelCollider::effectiveRadius() const {
    return radius * std::abs(transform().lossyScale().y);
}

void WheelCollider::Awake() {
    // Keeps the model's own rotation relative to the mount, so a model built at an angle still
    // sits right once steer and roll are applied.
    if (Transform* v = visual.get())
        visualRest_ = glm::inverse(transform().rotation()) * v->rotation();
}

void WheelCollider::OnEnable() {
    Rigidbody* chassis = gameObject().getComponentInParent<Rigidbody>();
    if (!chassis) {
        logWarn("WheelCollider on " + gameObject().path() + " has no Rigidbody above it");
        return;
    }
    state_ = {};
    state_.chassis = Ref<Rigidbody>(chassis);
    // Starts fully extended, before the first step has measured anything.
    state_.suspensionLength = suspensionDistance;
    VehicleSceneManager& m = VehicleSceneManager::of(world());
    manager_ = Ref<VehicleSceneManager>(m);
    m.rigs().add(*this, *chassis);
}

void WheelCollider::OnDisable() {
    // If the manager has already gone, there is no rig left to leave.
    if (VehicleSceneManager* m = manager_.get()) m->rigs().remove(*this);
    manager_.reset();
    state_ = {};
}

void WheelCollider::LateUpdate() {
    Transform* v = visual.get();
    if (!v) return;
    // Hangs as far below the mount as the suspension let it, in world units.
    const float drop = state_.grounded ? state_.suspensionLength : suspensionDistance;
    // Skips wheels that have not moved on their mount. The visual therefore has to be carried by
    // its parent, since the car may have moved meanwhile.
    if (drop == posed_.drop && state_.steering == posed_.steering && state_.spin == posed_.spin)
        return;
    posed_ = {drop, state_.steering, state_.spin};
    const Transform& t = transform();
    const Quat mount = t.rotation();
    v->setPosition(t.position() - (mount * kUp) * drop);
    // Steer about the mount's up axis, roll about its right axis: positive
    // spin turns the top of the wheel forward.
    const Quat steer = glm::angleAxis(glm::radians(state_.steering), kUp);
    const Quat roll = glm::angleAxis(state_.spin, kRight);
    v->setRotation(mount * steer * roll * visualRest_);
}

void WheelCollider::fields(FieldVisitor& f) {
    f("visual", visual, required);
    f("steerAngle", steerAngle);
    f("driveForce", driveForce);
    f("brakeForce", brakeForce);
    f.shown("grounded", state_.grounded);
    f.shown("compression", state_.compression);
    f.shown("load", state_.load);
    f.shown("radius", effectiveRadius());  // with the object's scale
    f.shown("rpm", state_.rpm);
    f.shown("skid", state_.skid);
}

bool CarAxle::airborne() const {
    const WheelCollider* l = leftWheel.get();
    const WheelCollider* r = rightWheel.get();
    // An axle with a missing or inactive wheel never counts as airborne, as its contact is
    // unknown.
    if (!l || !r || !l->isActiveAndEnabled() || !r->isActiveAndEnabled()) return false;
    return !l->isGrounded() && !r->isGrounded();
}

}  // namespace cc
