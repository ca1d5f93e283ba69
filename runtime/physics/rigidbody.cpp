/*
 * Holds a body's settings and gives access to its motion, whether or not a simulated body exists
 * at the moment. Setters store the value in the component and then inform the backend or the
 * proxy. Velocity and pose getters use builtBody(), which takes the state as it is, while calls
 * that act on the motion use liveBody(), which flushes queued work first. Without a live body,
 * forces and torques are dropped but velocities are remembered. Kinematic bodies ignore all of
 * these and are steered by target poses.
 */
#include "runtime/physics/bullet_physics.h"
#include "runtime/physics/conversions.h"

namespace cc {

using detail::BulletPhysics;
using detail::toBt;
using detail::toGlm;

namespace {

// Null when the body is not registered, without touching its object.
BulletPhysics* backendOf(const Component& c, const void* proxy) {
    return proxy ? BulletPhysics::of(c.world()) : nullptr;
}

// The simulated body, built if registration left it queued; null while the
// component is disabled or its object inactive.
btRigidBody* liveBody(Rigidbody& rb, detail::BodyProxy* proxy) {
    if (!proxy) return nullptr;
    // inWorld and body are read after the flush, which may just have built them.
    if (BulletPhysics* b = BulletPhysics::of(rb.world())) b->flush();
    return proxy->inWorld ? proxy->body.get() : nullptr;
}

// Unlike liveBody() this does not flush, so const getters can use it without altering the
// simulation. A body still queued reads as null, and the velocity and pose getters then fall back
// to the component's or transform's values.
const btRigidBody* builtBody(const detail::BodyProxy* proxy) {
    return proxy && proxy->inWorld ? proxy->body.get() : nullptr;
}

// World inertia tensor, zero about frozen axes.
btMatrix3x3 worldInertia(const btRigidBody& body) {
    const btMatrix3x3& r = body.getWorldTransform().getBasis();
    const btVector3 i = body.getLocalInertia();
    // Computes R * diag(i) * R^T. For an unrotated body with inertia (2,3,4), an angular
    // acceleration of 5 about y needs a torque of 15.
    return r.scaled(i) * r.transpose();
}

}  // namespace

// Velocities are read through the getters, so a copy of a moving body starts with its current
// motion and not the last stored one. proxy_ is not copied.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      continuous_(o.continuous_),
      constraints_(o.constraints_),
      centerOfMass_(o.centerOfMass_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

Rigidbody::~Rigidbody() {
    if (BulletPhysics* b = backendOf(*this, proxy_)) b->removeBody(*this);
}

void Rigidbody::OnEnable() {
    if (BulletPhysics* b = BulletPhysics::of(world())) b->addBody(*this);
}

void Rigidbody::OnDisable() {
    if (BulletPhysics* b = backendOf(*this, proxy_)) b->removeBody(*this);
}

void Rigidbody::setMass(float kilograms) {
    // Refuses zero, negative and NaN masses and keeps the old one.
    if (!(kilograms > 0) || kilograms == mass_) return;
    mass_ = kilograms;
    if (BulletPhysics* b = backendOf(*this, proxy_)) b->bodyChanged(*this);
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    // Drag is not sent to Bullet here. Instead dampingDt gets -1, a value no time step has.
    if (proxy_) proxy_->dampingDt = -1;
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    if (proxy_) proxy_->dampingDt = -1;
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (builtBody(proxy_)) {
        BulletPhysics::of(world())->applyBodySettings(*proxy_);
        // Bullet does not move sleeping bodies, so without this a resting body would stay put
        // after its gravity changed.
        proxy_->body->activate(true);
    }
}

void Rigidbody::setIsKinematic(bool on) {
    if (on == isKinematic_) return;
    // Stored speeds are cleared before the backend is told, so the body does not resume its old
    // motion when it becomes dynamic again. The velocity setters refuse changes while it is
    // kinematic.
    if (on) {
        velocity_ = Vec3(0.0f);
        angularVelocity_ = Vec3(0.0f);
    }
    isKinematic_ = on;
    if (BulletPhysics* b = backendOf(*this, proxy_)) b->bodyChanged(*this);
}

void Rigidbody::setConstraints(std::uint32_t freezeFlags) {
    // Drops bits that are not freeze flags.
    constraints_ = freezeFlags & kFreezeAll;
    if (builtBody(proxy_)) BulletPhysics::of(world())->applyBodySettings(*proxy_);
}

void Rigidbody::setContinuousCollision(bool on) {
    continuous_ = on;
    if (builtBody(proxy_)) BulletPhysics::of(world())->applyBodySettings(*proxy_);
}

Vec3 Rigidbody::velocity() const {
    const btRigidBody* b = builtBody(proxy_);
    return b ? toGlm(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    if (isKinematic_) return;
    // Stored even when there is no live body, so velocity() can return it.
    velocity_ = v;
    if (btRigidBody* b = liveBody(*this, proxy_)) {
        // Bullet's setter does not apply the axis factors itself. With factor (1,0,1), a velocity
        // of (3,4,5) becomes (3,0,5).
        b->setLinearVelocity(toBt(v) * b->getLinearFactor());
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    const btRigidBody* b = builtBody(proxy_);
    return b ? toGlm(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (isKinematic_) return;
    angularVelocity_ = w;
    if (btRigidBody* b = liveBody(*this, proxy_)) {
        b->setAngularVelocity(toBt(w) * b->getAngularFactor());
        b->activate(true);
    }
}

Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
    const btRigidBody* b = builtBody(proxy_);
    if (!b) return velocity_;
    // Despite its name, the Bullet call wants a world-space offset from the centre of mass. A spin
    // of 2 about z adds (0,2,0) at offset (1,0,0). Without a body, the stored linear velocity is
    // returned and spin is left out.
    return toGlm(b->getVelocityInLocalPoint(toBt(worldPoint) - b->getCenterOfMassPosition()));
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* b = liveBody(*this, proxy_);
    if (!b) return;
    const btVector3 f = toBt(force);
    // Forces add up until the next step, while impulses and velocity changes act at once. For a
    // mass of 4 and a value of 8: Force accelerates by 2, Acceleration by 8, Impulse adds a speed
    // of 2 and VelocityChange a speed of 8. The last one bypasses Bullet's force calls, so it has
    // to apply the linear factor itself.
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) {
    addForce(rotation() * localForce, mode);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* b = liveBody(*this, proxy_);
    if (!b) return;
    const btVector3 f = toBt(force);
    // Measured from the centre of mass, not the object's origin: a force through that centre
    // causes no spin.
    const btVector3 arm = toBt(worldPosition) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // An impulse of mass times f changes the linear velocity by f, and the arm still
            // produces the matching spin.
            b->applyImpulse(f * mass_, arm);
            break;
    }
    b->activate(true);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* b = liveBody(*this, proxy_);
    if (!b) return;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the inertia cancels Bullet's division by it, so the torque yields the
            // requested angular acceleration.
            b->applyTorque(worldInertia(*b) * t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::addRelativeTorque(Vec3 localTorque, ForceMode mode) {
    addTorque(rotation() * localTorque, mode);
}

Vec3 Rigidbody::position() const {
    const btRigidBody* b = builtBody(proxy_);
    // Bullet's own transform sits at the centre of mass, so the object's pose is taken from
    // objectPose().
    return b ? toGlm(proxy_->objectPose().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
    const btRigidBody* b = builtBody(proxy_);
    return b ? toGlm(proxy_->objectPose().getRotation()) : transform().rotation();
}

void Rigidbody::setPosition(Vec3 p) {
    // The transform is written first, because teleport() receives just the proxy and no pose.
    transform().setPosition(p);
    if (liveBody(*this, proxy_)) BulletPhysics::of(world())->teleport(*proxy_);
}

void Rigidbody::setRotation(Quat q) {
    transform().setRotation(q);
    if (liveBody(*this, proxy_)) BulletPhysics::of(world())->teleport(*proxy_);
}

void Rigidbody::movePosition(Vec3 p) {
    // A registered kinematic body only records a target here and its transform stays as it is;
    // other bodies jump at once.
    if (!isKinematic_ || !proxy_) return setPosition(p);
    proxy_->targetPosition = p;
}

void Rigidbody::moveRotation(Quat q) {
    if (!isKinematic_ || !proxy_) return setRotation(q);
    proxy_->targetRotation = glm::normalize(q);
}

void Rigidbody::sleep() {
    if (btRigidBody* b = liveBody(*this, proxy_); b && !isKinematic_) {
        // Speeds are cleared first, or the body would carry on with them when woken.
        // forceActivationState() is used because setActivationState() ignores the request on
        // bodies whose deactivation is disabled.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = liveBody(*this, proxy_)) b->activate(true);
}

bool Rigidbody::isSleeping() const {
    const btRigidBody* b = builtBody(proxy_);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

Vec3 Rigidbody::centerOfMass() const {
    // A centre set by hand wins. Otherwise queued work is flushed so the computed frame is
    // current, and without a built body the result is the origin.
    if (centerOfMass_) return *centerOfMass_;
    if (BulletPhysics* b = backendOf(*this, proxy_)) b->flush();
    return builtBody(proxy_) ? toGlm(proxy_->comFrame.getOrigin()) : Vec3(0.0f);
}

void Rigidbody::setCenterOfMass(Vec3 local) {
    centerOfMass_ = local;
    if (BulletPhysics* b = backendOf(*this, proxy_)) b->bodyChanged(*this);
}

void Rigidbody::resetCenterOfMass() {
    centerOfMass_.reset();
    if (BulletPhysics* b = backendOf(*this, proxy_)) b->bodyChanged(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    // Rotates and shifts without scaling: a centre of (1,0,0) on a body at (5,0,0) turned 90
    // degrees about z lies at (5,1,0).
    return position() + rotation() * centerOfMass();
}

// Settings go through their setters, which tell the simulation: shown only.
void Rigidbody::fields(FieldVisitor& f) {
    f.shown("mass", mass_);
    f.shown("velocity", velocity());
    f.shown("angularVelocity", angularVelocity());
    f.shown("isKinematic", isKinematic_);
    f.shown("useGravity", useGravity_);
    f.shown("drag", drag_);
    f.shown("angularDrag", angularDrag_);
    f.shown("constraints", constraints_);
    f.shown("continuousCollision", continuous_);
    f.shown("sleeping", isSleeping());
}

}  // namespace cc
