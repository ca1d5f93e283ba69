#include "runtime/vehicle/wheel_rig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/log.h"
#include "runtime/physics/bullet_access.h"
#include "runtime/physics/conversions.h"

namespace cc::detail {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// A car moving less than this, turning less than kRestSpin, with every wheel
// down and none driven, for kRestTime, goes to sleep.
constexpr float kRestSpeed = 0.05f;  // m/s
constexpr float kRestSpin = 0.05f;   // rad/s
constexpr float kRestTime = 1.0f;    // s

// Where the ray from..to enters a box (half extents `h`, posed by `pose`), as
// a fraction of the way; rays that start inside do not hit it.
bool rayIntoBox(const btTransform& pose, const btVector3& h, const btVector3& from,
                const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btVector3 a = pose.invXform(from);
    const btVector3 d = pose.invXform(to) - a;
    btScalar enter = -1, leave = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
        btScalar s = -1;  // the face the ray meets first: -h when moving up the axis
        if (t0 > t1) std::swap(t0, t1), s = 1;
        if (t0 > enter) enter = t0, axis = i, side = s;
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0 || enter <= 0 || enter > 1) return false;
    fraction = enter;
    btVector3 n(0, 0, 0);
    n[axis] = side;
    normal = pose.getBasis() * n;
    return true;
}

// Nearest solid hit that is not the chassis itself, nor anything else of its
// body, nor a trigger.
//
// Boxes are hit exactly here: Bullet's iterative ray test loses centimetres
// against boxes a few hundred metres wide (the ground, a road), enough to
// shake a car on its springs. Other shapes go to Bullet.
class WheelRayCallback final : public btCollisionWorld::RayResultCallback {
  public:
    WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* chassis,
                     const Rigidbody* self)
        : from_(from), to_(to), chassis_(chassis), self_(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == chassis_ || !o->hasContactResponse()) return false;
        if (bullet::rigidbodyOf(o) == self_) return false;
        if (!RayResultCallback::needsCollision(proxy)) return false;
        return !castAgainstBoxes(*o);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (bullet::isTrigger(r.m_collisionObject, child)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        take(r.m_collisionObject, r.m_hitFraction, n);
        return m_closestHitFraction;
    }

    btVector3 normal() const { return normal_; }

  private:
    // Handles the object if it is made of boxes only; returns whether it did.
    bool castAgainstBoxes(const btCollisionObject& o) const {
        const btCollisionShape* shape = o.getCollisionShape();
        const btTransform& pose = o.getWorldTransform();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            castBox(o, pose, static_cast<const btBoxShape&>(*shape));
            return true;
        }
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
        const auto& compound = static_cast<const btCompoundShape&>(*shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            castBox(o, pose * compound.getChildTransform(i),
                    static_cast<const btBoxShape&>(*compound.getChildShape(i)));
        return true;
    }
    void castBox(const btCollisionObject& o, const btTransform& pose, const btBoxShape& box) const {
        btScalar f;
        btVector3 n;
        if (rayIntoBox(pose, box.getHalfExtentsWithMargin(), from_, to_, f, n) &&
            f < m_closestHitFraction)
            take(&o, f, n);
    }
    // Bullet asks needsCollision() of a const callback; this one is ours and
    // never const, so it may keep what it found.
    void take(const btCollisionObject* o, btScalar fraction, const btVector3& n) const {
        auto& self = const_cast<WheelRayCallback&>(*this);
        self.m_closestHitFraction = fraction;
        self.m_collisionObject = o;
        self.normal_ = n;
    }

    btVector3 from_, to_;
    const btCollisionObject* chassis_;
    const Rigidbody* self_;
    btVector3 normal_{0, 1, 0};
};

}  // namespace

class ChassisRaycaster final : public btVehicleRaycaster {
  public:
    ChassisRaycaster(btCollisionWorld& world, const btCollisionObject& chassis,
                     const Rigidbody& self)
        : world_(world), chassis_(chassis), self_(self) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        WheelRayCallback cb(from, to, &chassis_, &self_);
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = from.lerp(to, cb.m_closestHitFraction);
        btVector3 n = cb.normal();
        result.m_hitNormalInWorld = n.fuzzyZero() ? btVector3(0, 1, 0) : n.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        // Any non-null pointer tells the vehicle it hit; it never reads it.
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

  private:
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
    const Rigidbody& self_;
};

// ---- one rig ------------------------------------------------------------------

WheelRig::WheelRig(Rigidbody& chassis) : chassis_(chassis) {}

WheelRig::~WheelRig() = default;

void WheelRig::add(WheelCollider& wheel) {
    wheels_.emplace_back(wheel);
    dirty_ = true;
}

bool WheelRig::remove(WheelCollider& wheel) {
    const auto it = std::find_if(wheels_.begin(), wheels_.end(),
                                 [&](const Ref<WheelCollider>& w) { return w.get() == &wheel; });
    if (it == wheels_.end()) return false;
    wheels_.erase(it);
    dirty_ = true;
    return true;
}

Vec3 WheelRig::mountInChassis(const WheelCollider& wheel) const {
    const Transform& wt = wheel.transform();
    const Transform& ct = chassis_->transform();
    // The usual case, a wheel right under the chassis: no matrices needed.
    if (wt.parent() == &ct) return wt.localPosition() * ct.lossyScale();
    const Vec3 world = wt.position();
    return glm::inverse(ct.rotation()) * (world - ct.position());
}

void WheelRig::rebuild(btCollisionWorld& world, btRigidBody& body) {
    dirty_ = false;
    built_ = &body;
    bullet::centerOfMassFrame(*chassis_, comFrame_);
    raycaster_ = std::make_unique<ChassisRaycaster>(world, body, *chassis_);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &body, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    const btMatrix3x3 toCom = comFrame_.getBasis().transpose();
    for (const Ref<WheelCollider>& ref : wheels_) {
        const WheelCollider& w = *ref;
        const btVector3 mount = comFrame_.invXform(toBt(mountInChassis(w)));
        // Axle +X makes positive engine force drive toward +Z and positive
        // steering turn toward +X: forward and right as the game means them.
        btWheelInfo& info =
            vehicle_->addWheel(mount, toCom * btVector3(0, -1, 0), toCom * btVector3(-1, 0, 0),
                               w.suspensionDistance, w.effectiveRadius(), tuning, false);
        // Bullet leaves these to its first step; sync() reads the load before that.
        info.m_wheelsSuspensionForce = 0;
        info.m_skidInfo = 1;
        info.m_suspensionRelativeVelocity = 0;
        info.m_clippedInvContactDotSuspension = 1;
    }
}

void WheelRig::sync(btScalar dt) {
    const float mass = std::max(1e-3f, chassis_->mass());
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        const WheelCollider& w = *wheels_[i];
        btWheelInfo& info = vehicle_->m_wheelInfo[int(i)];
        info.m_chassisConnectionPointCS = comFrame_.invXform(toBt(mountInChassis(w)));
        info.m_wheelsRadius = std::max(0.01f, w.effectiveRadius());
        info.m_suspensionRestLength1 = std::max(0.0f, w.suspensionDistance);
        info.m_maxSuspensionTravelCm = info.m_suspensionRestLength1 * 100.0f;
        // Bullet's suspension constants are per kilogram of chassis.
        info.m_suspensionStiffness = w.spring / mass;
        info.m_wheelsDampingCompression = w.damperCompression / mass;
        info.m_wheelsDampingRelaxation = w.damperRelaxation / mass;
        info.m_frictionSlip = std::max(0.0f, w.grip * w.gripScale);
        info.m_rollInfluence = w.rollInfluence;
        info.m_maxSuspensionForce =
            w.maxSuspensionForce > 0 ? w.maxSuspensionForce : 1.5f * mass * kGravity;
        // Bullet drives a wheel or brakes it, never both: the brakes win.
        float brake = std::max(0.0f, w.brakeForce);
        info.m_engineForce = brake > 0 ? 0.0f : w.driveForce;
        if (info.m_engineForce == 0)
            brake += w.rollingResistance * std::max(0.0f, info.m_wheelsSuspensionForce);
        info.m_brake = brake * dt;  // an impulse limit per step
        info.m_steering = glm::radians(w.steerAngle);
    }
}

void WheelRig::writeBack(btScalar dt) {
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider& w = *wheels_[i];
        const btWheelInfo& info = vehicle_->m_wheelInfo[int(i)];
        WheelCollider::State& s = w.state_;
        const btWheelInfo::RaycastInfo& ray = info.m_raycastInfo;
        s.grounded = ray.m_isInContact;
        s.point = toGlm(ray.m_contactPointWS);
        s.normal = toGlm(ray.m_contactNormalWS);
        s.suspensionLength = ray.m_suspensionLength;
        const float rest = info.getSuspensionRestLength();
        s.compression = rest > 0 ? std::clamp(1.0f - ray.m_suspensionLength / rest, 0.0f, 1.0f)
                                 : (s.grounded ? 1.0f : 0.0f);
        s.load =
            s.grounded ? std::min(info.m_wheelsSuspensionForce, info.m_maxSuspensionForce) : 0.0f;
        s.skid = s.grounded ? std::clamp(1.0f - info.m_skidInfo, 0.0f, 1.0f) : 0.0f;
        s.rpm = dt > 0 ? info.m_deltaRotation / dt * 60.0f / kTwoPi : 0.0f;
        s.spin = std::fmod(info.m_rotation, kTwoPi);
        s.steering = w.steerAngle;
    }
    // Keep the accumulated spin small so it never loses precision.
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        btWheelInfo& info = vehicle_->m_wheelInfo[i];
        info.m_rotation = std::fmod(info.m_rotation, kTwoPi);
    }
}

// Bullet's own sleep test reads the velocity after the suspension's impulse,
// which on a car at rest is the step's gravity taken back (g·dt, 0.2 m/s):
// above its threshold for ever. So the rig judges rest by how far the chassis
// really moved over the step, and sends it to sleep itself.
void WheelRig::settle(btRigidBody& body, btScalar dt) {
    const btVector3 p = body.getCenterOfMassPosition();
    const float moved = p.distance(lastPosition_) / std::max(dt, 1e-6f);
    lastPosition_ = p;
    bool resting = moved < kRestSpeed && body.getAngularVelocity().length() < kRestSpin;
    for (const Ref<WheelCollider>& w : wheels_)
        if (!w->isGrounded() || w->driveForce != 0) resting = false;
    restTime_ = resting ? restTime_ + dt : 0.0f;
    if (restTime_ >= kRestTime && body.getActivationState() == ACTIVE_TAG) {
        body.setActivationState(ISLAND_SLEEPING);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        restTime_ = 0;
    }
}

void WheelRig::updateAction(btCollisionWorld* world, btScalar dt) {
    Rigidbody* rb = chassis_.get();
    if (!rb || wheels_.empty()) return;
    // The step has built every pending body, so this costs a lookup.
    btRigidBody* body = bullet::rigidBody(*rb);
    if (!body || body->isStaticOrKinematicObject() || !body->isActive()) return;
    if (dirty_ || body != built_) rebuild(*world, *body);
    btTransform com;
    bullet::centerOfMassFrame(*rb, com);
    if (!(com == comFrame_)) rebuild(*world, *body);
    sync(dt);
    vehicle_->updateVehicle(dt);
    writeBack(dt);
    settle(*body, dt);
}

// ---- the world's rigs -------------------------------------------------------------

WheelRigs::WheelRigs(Physics& physics) : world_(bullet::dynamicsWorld(physics)) {}

WheelRigs::~WheelRigs() {
    if (world_)
        for (auto& rig : rigs_) world_->removeAction(rig.get());
}

void WheelRigs::add(WheelCollider& wheel, Rigidbody& chassis) {
    if (!world_) return;
    auto it = std::find_if(rigs_.begin(), rigs_.end(),
                           [&](const auto& r) { return r->chassis() == &chassis; });
    if (it == rigs_.end()) {
        rigs_.push_back(std::make_unique<WheelRig>(chassis));
        world_->addAction(rigs_.back().get());
        it = rigs_.end() - 1;
    }
    (*it)->add(wheel);
    chassis.wakeUp();
}

void WheelRigs::remove(WheelCollider& wheel) {
    for (auto it = rigs_.begin(); it != rigs_.end(); ++it) {
        WheelRig& rig = **it;
        if (!rig.remove(wheel)) continue;
        if (Rigidbody* rb = rig.chassis()) rb->wakeUp();
        if (rig.empty()) {
            if (world_) world_->removeAction(&rig);
            rigs_.erase(it);
        }
        return;
    }
}

}  // namespace cc::detail
