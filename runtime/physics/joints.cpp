/*
 * Connects joint components to the physics backend: enabling adds the joint, disabling or
 * destroying removes it. Setters store their value first, and settingsChanged() passes the change
 * on only while proxy_ is set. A new connected body, anchor or axis also asks for a recapture,
 * while collision and limit changes do not pass that flag.
 */
#include "runtime/physics/bullet_physics.h"

namespace cc {

using detail::BulletPhysics;

namespace {

BulletPhysics* backendOf(const Component& c, const void* proxy) {
    return proxy ? BulletPhysics::of(c.world()) : nullptr;
}

}  // namespace

// Neither proxy_ nor broken_ is copied, so the copy takes over no registration and no broken
// state.
Joint::Joint(const Joint& o)
    : Behaviour(o),
      connectedBody_(o.connectedBody_),
      anchor_(o.anchor_),
      enableCollision_(o.enableCollision_),
      breakForce_(o.breakForce_) {}

Joint::~Joint() {
    if (BulletPhysics* b = backendOf(*this, proxy_)) b->removeJoint(*this);
}

void Joint::OnEnable() {
    if (BulletPhysics* b = BulletPhysics::of(world())) b->addJoint(*this);
}

void Joint::OnDisable() {
    if (BulletPhysics* b = backendOf(*this, proxy_)) b->removeJoint(*this);
}

void Joint::settingsChanged(bool recapture) {
    if (BulletPhysics* b = backendOf(*this, proxy_)) b->jointChanged(*this, recapture);
}

// A copy's body is pointed into the copied tree before the joint takes hold,
// so the reference is listed as a field; the rest goes through the setters.
void Joint::fields(FieldVisitor& f) {
    f("connectedBody", connectedBody_);
    f.shown("anchor", anchor_);
    f.shown("enableCollision", enableCollision_);
    f.shown("breakForce", breakForce_);
    f.shown("broken", broken_);
}

void Joint::setConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    settingsChanged(true);
}

void Joint::setAnchor(Vec3 local) {
    anchor_ = local;
    settingsChanged(true);
}

void Joint::setEnableCollision(bool on) {
    enableCollision_ = on;
    settingsChanged();
}

void Joint::setBreakForce(float newtons) {
    // Negative values and NaN become 0. The value is stored without a settingsChanged() call.
    breakForce_ = std::max(0.0f, newtons);
}

void HingeJoint::setAxis(Vec3 local) {
    axis_ = local;
    settingsChanged(true);
}

void HingeJoint::setUseLimits(bool on) {
    useLimits_ = on;
    settingsChanged();
}

void HingeJoint::setLimits(Limits limits) {
    limits_ = limits;
    settingsChanged();
}

// The motor switch and the motor values are just stored, with no change reported to the backend.
void HingeJoint::setUseMotor(bool on) {
    useMotor_ = on;
}

void HingeJoint::setMotor(Motor motor) {
    motor_ = motor;
}

// Goes by the world, not by proxy_, so hingeAngle() can be handed a joint that is not registered.
// Without a backend the angle reads 0.
float HingeJoint::angle() const {
    BulletPhysics* b = BulletPhysics::of(world());
    return b ? b->hingeAngle(*this) : 0.0f;
}

void HingeJoint::fields(FieldVisitor& f) {
    Joint::fields(f);
    f.shown("axis", axis_);
    f.shown("useLimits", useLimits_);
    f.shown("limits", limits_);
    f.shown("useMotor", useMotor_);
    f.shown("motor", motor_);
    f.shown("angle", angle());
}

}  // namespace cc
