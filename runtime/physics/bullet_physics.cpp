/*
 * Runs the Physics interface on Bullet. Adding or changing a collider, body or joint mostly
 * records the change; flush() later resolves which body owns a collider, rebuilds bodies and
 * static colliders, then creates constraints, which need finished bodies. A step reads moved
 * transforms, flushes, advances Bullet, writes poses back and turns contact points into trigger
 * and collision events, delivered last because callbacks may change the scene. User pointers lead
 * from Bullet objects to the proxies, and a slot with its serial tells whether a collider named in
 * an event still exists.
 */
#include "runtime/physics/bullet_physics.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "runtime/physics/conversions.h"

namespace cc {

std::unique_ptr<Physics> makePhysics(World& world) {
    return std::make_unique<detail::BulletPhysics>(world);
}

namespace detail {

namespace {

// Below these for two seconds a body falls asleep. Bullet's defaults (0.8 m/s,
// 1 rad/s) would freeze a car creeping up to a stop line.
constexpr float kLinearSleep = 0.1f;
constexpr float kAngularSleep = 0.1f;

// The object must not be null. The tag is null for objects added by another package.
const BulletTag* tagOf(const btCollisionObject* o) {
    return static_cast<const BulletTag*>(o->getUserPointer());
}
// A collider's tag answers with the body it is attached to, null when static; a tag without a
// collider belongs to a body's own btRigidBody.
BodyProxy* ownerOf(const BulletTag& t) {
    return t.collider ? t.collider->body : t.body;
}
// A body's own object is never a trigger, because trigger colliders are kept out of its compound.
bool isTrigger(const BulletTag& t) {
    return t.collider && t.collider->trigger;
}
// A body without solid colliders carries only its empty shape and has nothing to touch with.
bool hasShape(const BulletTag& t) {
    return t.collider || !t.body->solids.empty();
}

// Drag as in the engines the game was shaped on (each step v /= 1 + drag·dt),
// as Bullet damping (each step v *= (1 - damping)^dt).
float dampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    // With drag 1 and dt 0.02 a step keeps 1 / 1.02 = 0.9804 of the speed. Raised to 1 / dt = 50
    // that is about 0.37 per second, so the damping is about 0.63, and Bullet's 0.37^0.02 gives
    // 0.9804 again.
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// A factor of 0 locks its axis and 1 leaves it free.
btVector3 freezeFactor(std::uint32_t flags, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return {flags & x ? 0.0f : 1.0f, flags & y ? 0.0f : 1.0f, flags & z ? 0.0f : 1.0f};
}

}  // namespace

// Which pairs Bullet may even look at: the rules of which pairs report.
class BulletPhysics::Filter final : public btOverlapFilterCallback {
  public:
    // Refusing a pair here keeps it from getting contact points, so collectPairs() never sees it.
    // The tests run from the cheapest exclusions to the trigger rule, which must come before the
    // solid rule: a trigger reports a kinematic body too, while two solids need a dynamic one.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const BulletTag* t0 = tagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const BulletTag* t1 = tagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!t0 || !t1)  // another package's object: Bullet's own group test
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
        if (!hasShape(*t0) || !hasShape(*t1)) return false;
        BodyProxy* b0 = ownerOf(*t0);
        BodyProxy* b1 = ownerOf(*t1);
        if (!b0 && !b1) return false;  // static against static reports nothing
        if (b0 == b1) return false;    // one body's own colliders
        if (isTrigger(*t0) || isTrigger(*t1)) return true;
        // Solid contacts need something that can be pushed.
        return (b0 && !b0->kinematic) || (b1 && !b1->kinematic);
    }
};

// The deepest contact found for one collider pair. A smaller distance is deeper, and a negative
// one means penetration. Lo is the side whose slot pairLo() returns for the key.
struct BulletPhysics::Sample {
    PairKey key;
    bool trigger;
    float distance;
    btVector3 point;
    btVector3 normalTowardLo;
};

// Index 0 is the lo side of the pair and 1 the hi side. Slots and serials are stored instead of
// pointers because a callback may remove a collider before its event is sent. A side without a
// body keeps zero velocity.
struct BulletPhysics::Event {
    enum class Kind { Exit, Enter, Stay, Collision };
    Kind kind;
    std::uint32_t slot[2];
    std::uint64_t serial[2];
    btVector3 point{0, 0, 0};
    btVector3 normalTowardLo{0, 0, 0};
    btVector3 velocity[2] = {{0, 0, 0}, {0, 0, 0}};
};

BulletPhysics::BulletPhysics(World& world)
    : owner_(world),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<Filter>()) {
    // Installed before any object is added, so the filter judges pairs from the first one on.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders are thousands and move rarely; they update their own boxes.
    world_->setForceUpdateAllAabbs(false);
    // Zero mass makes it immovable; joints without a partner body are tied to it.
    fixedBody_ = std::make_unique<btRigidBody>(0.0f, nullptr, &fixedShape_);
}

BulletPhysics::~BulletPhysics() {
    // The world tears its scenes down first; this only covers what is left.
    for (auto& j : joints_) {
        // Constraints go first because they refer to the bodies removed next.
        destroyConstraint(*j);
        // Clearing the component's link makes a later removal call return early instead of
        // reaching a deleted proxy.
        j->joint->proxy_ = nullptr;
    }
    for (auto& b : bodies_) {
        removeFromWorld(*b);
        b->rb->proxy_ = nullptr;
    }
    for (auto& c : colliders_) {
        if (!c) continue;
        // Followers were already taken out together with their body, so only objects still in the
        // broadphase are removed.
        if (c->object && c->object->getBroadphaseHandle())
            world_->removeCollisionObject(c->object.get());
        c->collider->proxy_ = nullptr;
    }
}

BulletPhysics* BulletPhysics::of(World& world) {
    return dynamic_cast<BulletPhysics*>(&world.physics());
}

Vec3 BulletPhysics::gravity() const {
    return toGlm(world_->getGravity());
}

void BulletPhysics::setGravity(Vec3 g) {
    world_->setGravity(toBt(g));
    for (auto& b : bodies_)
        if (b->body) b->body->activate(true);
}

// ---- registration -----------------------------------------------------------

void BulletPhysics::addCollider(Collider& c) {
    // A second registration is ignored.
    if (c.proxy_) return;
    std::uint32_t slot;
    // Freed slots are reused, so the table grows only when none is left. The slot identifies the
    // collider in pair keys and is its index here.
    if (freeSlots_.empty()) {
        slot = std::uint32_t(colliders_.size());
        colliders_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->gameObject = &c.gameObject();
    p->slot = slot;
    // A new serial tells this collider from an earlier holder of the same slot.
    p->serial = nextSerial_++;
    p->tag.collider = p.get();
    c.proxy_ = p.get();
    watch(c.transform(), p.get(), nullptr);
    colliders_[slot] = std::move(p);
    markPending();
}

// One transform may carry several colliders and a body, so they share an entry. pollTransforms()
// uses it to get from a moved transform to the proxies concerned.
void BulletPhysics::watch(Transform& t, ColliderProxy* collider, BodyProxy* body) {
    Watched& w = watched_[&t];
    if (collider) w.colliders.push_back(collider);
    if (body) w.body = body;
    owner_.watchTransform(t);
}

void BulletPhysics::unwatch(Transform& t, ColliderProxy* collider, BodyProxy* body) {
    auto it = watched_.find(&t);
    if (it == watched_.end()) return;
    Watched& w = it->second;
    if (collider) std::erase(w.colliders, collider);
    if (body && w.body == body) w.body = nullptr;
    // The entry goes once nothing refers to it, so a moved transform never leads to a deleted
    // proxy.
    if (w.colliders.empty() && !w.body) watched_.erase(it);
    owner_.unwatchTransform(t);
}

void BulletPhysics::removeCollider(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    // Leaving the simulation is not leaving a trigger: forget, report nothing.
    triggers_.forget(p->slot);
    touching_.forget(p->slot);
    // For an attached collider this takes the body out of the world before the shape is released.
    // A static one has no body, so the next call removes its object and wakes what rested on it.
    detachFromBody(*p);
    destroyOwnObject(*p);
    unwatch(c.transform(), p, nullptr);
    c.proxy_ = nullptr;
    // The slot is read before the reset, which deletes the proxy p points to.
    freeSlots_.push_back(p->slot);
    colliders_[p->slot].reset();
}

void BulletPhysics::colliderChanged(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    // An attached collider is part of its body's shape and mass, so the whole body is rebuilt; a
    // static one is rebuilt alone.
    if (p->body)
        p->body->dirty = true;
    else
        p->shapeDirty = true;
    markPending();
}

void BulletPhysics::addBody(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto b = std::make_unique<BodyProxy>();
    b->rb = &rb;
    // Registration order later sorts moved bodies, so they are handled in a repeatable order.
    b->order = nextBodyOrder_++;
    b->tag.body = b.get();
    rb.proxy_ = b.get();
    watch(rb.transform(), nullptr, b.get());
    bodies_.push_back(std::move(b));
    markPending();
}

void BulletPhysics::removeBody(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    if (b->body) {
        // Saved on the component so that a body registered again starts with the velocity it had:
        // rebuildBody() reads these for a fresh body.
        rb.velocity_ = toGlm(b->body->getLinearVelocity());
        rb.angularVelocity_ = toGlm(b->body->getAngularVelocity());
    }
    // Iterates over a copy because destroyConstraint() erases from b->joints. The joints stay
    // marked dirty and are tried again at the next flush.
    for (JointProxy* j : std::vector<JointProxy*>(b->joints)) {
        destroyConstraint(*j);
        j->dirty = true;
    }
    // The body leaves the world before its colliders lose their shapes, which its compound still
    // points to.
    removeFromWorld(*b);
    // Its colliders stay registered and look for another body, or turn static.
    for (ColliderProxy* p : b->colliders) {
        destroyOwnObject(*p);
        p->body = nullptr;
        p->childIndex = -1;
        p->needsResolve = true;
        p->shapeDirty = true;
    }
    unwatch(rb.transform(), nullptr, b);
    rb.proxy_ = nullptr;
    // This deletes the proxy, so the lines above have to finish with b first.
    std::erase_if(bodies_, [b](const std::unique_ptr<BodyProxy>& u) { return u.get() == b; });
    markPending();
}

void BulletPhysics::bodyChanged(Rigidbody& rb) {
    if (!rb.proxy_) return;
    // Even a changed setting takes the full rebuild, which ends in applyBodySettings().
    rb.proxy_->dirty = true;
    markPending();
}

// Must run after addRigidBody(), which gives world gravity to a dynamic body whose flag does not
// forbid it. The flag and the zero vector together keep gravity off a body that does not want it.
void BulletPhysics::applyBodySettings(BodyProxy& b) {
    btRigidBody& body = *b.body;
    const Rigidbody& rb = *b.rb;
    if (rb.useGravity_ && !b.kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world_->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    const std::uint32_t f = rb.constraints_;
    body.setLinearFactor(freezeFactor(f, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
    body.setAngularFactor(freezeFactor(f, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
    body.setSleepingThresholds(kLinearSleep, kAngularSleep);
    // Continuous detection needs a measurable shape. For a compound box of 4 x 2 x 1, r is 0.5:
    // motion above 0.25 in a step is swept with a sphere of radius 0.2, which fits inside the
    // thinnest side.
    if (rb.continuous_ && !b.solids.empty()) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        const float r = 0.5f * std::min({size.x(), size.y(), size.z()});
        body.setCcdMotionThreshold(0.5f * r);
        body.setCcdSweptSphereRadius(0.4f * r);
    } else {
        // A zero threshold turns the sweep off.
        body.setCcdMotionThreshold(0);
    }
    // No real step has this length, so prepareBodies() computes the damping again from the current
    // drag values.
    b.dampingDt = -1;
}

void BulletPhysics::addJoint(Joint& j) {
    if (j.proxy_) return;
    auto p = std::make_unique<JointProxy>();
    p->joint = &j;
    j.proxy_ = p.get();
    joints_.push_back(std::move(p));
    markPending();
}

void BulletPhysics::removeJoint(Joint& j) {
    JointProxy* p = j.proxy_;
    if (!p) return;
    destroyConstraint(*p);
    j.proxy_ = nullptr;
    std::erase_if(joints_, [p](const std::unique_ptr<JointProxy>& u) { return u.get() == p; });
}

void BulletPhysics::jointChanged(Joint& j, bool recapture) {
    if (!j.proxy_) return;
    j.proxy_->dirty = true;
    // Recapturing takes the joint frames from the bodies' current poses at the next build;
    // otherwise the old frames are kept and only the constraint is made anew.
    if (recapture) j.proxy_->captured = false;
    markPending();
}

// ---- structure ----------------------------------------------------------------

BodyProxy* BulletPhysics::resolveBody(const Collider& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->proxy_) return rb->proxy_;
    return nullptr;
}

// Takes the body and its followers out of the world but keeps the objects, so the btRigidBody's
// address and velocity survive a rebuild. Calling it twice does no harm.
void BulletPhysics::removeFromWorld(BodyProxy& b) {
    if (b.inWorld) {
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    for (ColliderProxy* f : b.followers)
        if (f->object && f->object->getBroadphaseHandle())
            world_->removeCollisionObject(f->object.get());
}

void BulletPhysics::destroyOwnObject(ColliderProxy& p) {
    if (p.object) {
        if (btBroadphaseProxy* h = p.object->getBroadphaseHandle()) {
            // Copied before the removal, which frees the broadphase entry they come from.
            const btVector3 lo = h->m_aabbMin, hi = h->m_aabbMax;
            world_->removeCollisionObject(p.object.get());
            // Whatever rested on a removed static collider must fall.
            if (!p.body) wakeBodiesIn(lo, hi);
        }
        p.object.reset();
    }
    // A solid part of a compound keeps its shape here because the compound still points to it.
    if (p.childIndex < 0) p.shape = {};
}

// Separates a collider from its body and leaves both to be rebuilt: the collider as static or as
// part of another body, the old body without it. The collider must leave all three lists, since
// the rebuild and the follower loops walk them.
void BulletPhysics::detachFromBody(ColliderProxy& p) {
    BodyProxy* b = p.body;
    if (!b) return;
    // The compound points at this shape: keep Bullet away from it until rebuilt.
    removeFromWorld(*b);
    destroyOwnObject(p);
    std::erase(b->colliders, &p);
    std::erase(b->solids, &p);
    std::erase(b->followers, &p);
    p.childIndex = -1;
    p.shape = {};
    p.body = nullptr;
    p.shapeDirty = true;
    b->dirty = true;
    markPending();
}

// Brings Bullet up to date with the recorded changes and returns at once when there are none. The
// stages depend on each other: ownership decides which bodies are dirty, and constraints need
// bodies that are already in the world.
void BulletPhysics::flush() {
    if (!pending_) return;
    pending_ = false;
    for (auto& b : bodies_) {
        // A new body may take over colliders below it that were static or belonged to a body
        // higher up, so they all look for their owner again.
        if (!b->adopt) continue;
        b->adopt = false;
        for (Collider* c : b->rb->gameObject().getComponentsInChildren<Collider>())
            if (c->proxy_) c->proxy_->needsResolve = true;
    }
    for (auto& up : colliders_) {
        if (!up || !up->needsResolve) continue;
        ColliderProxy& p = *up;
        p.needsResolve = false;
        BodyProxy* nb = resolveBody(*p.collider);
        // The owner is unchanged, so the existing shape stays.
        if (nb == p.body) continue;
        // The first call handles a collider coming from another body, the second one that had been
        // static.
        detachFromBody(p);
        destroyOwnObject(p);
        // Without a new body the collider stays static and is built in the later loop if its shape
        // is dirty.
        if (nb) {
            p.body = nb;
            nb->colliders.push_back(&p);
            nb->dirty = true;
        }
    }
    for (auto& b : bodies_)
        if (b->dirty) rebuildBody(*b);
    for (auto& up : colliders_)
        if (up && !up->body && up->shapeDirty) rebuildStatic(*up);
    // A joint without a constraint is tried on every flush, since its partner may have appeared
    // meanwhile; a broken one is left alone.
    for (auto& j : joints_)
        if (j->dirty || (!j->constraint && !j->joint->broken_)) createConstraint(*j);
    pending_ = false;  // rebuilding marks nothing that is still to do
}

namespace {

// The object borrows the proxy's shape and tag, so it must be removed before the proxy goes. Both
// transforms start equal, so no motion is read from the placement. A trigger reports contacts but
// pushes nothing.
std::unique_ptr<btCollisionObject> makeObject(ColliderProxy& p, const btTransform& pose,
                                              int flags) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(p.shape.shape.get());
    o->setWorldTransform(pose);
    o->setInterpolationWorldTransform(pose);
    o->setCollisionFlags(flags | (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    o->setUserPointer(&p.tag);
    return o;
}

}  // namespace

// Builds the body anew from its colliders while keeping the same btRigidBody. Solid parts form one
// compound around the center of mass; triggers and concave meshes become separate follower objects
// placed from the body's pose. The body is out of the world while its shape, mass and flags
// change.
void BulletPhysics::rebuildBody(BodyProxy& b) {
    b.dirty = false;
    // Constraint frames hang on the center of mass, which may move.
    for (JointProxy* j : std::vector<JointProxy*>(b.joints)) {
        destroyConstraint(*j);
        j->dirty = true;
    }
    removeFromWorld(b);
    for (ColliderProxy* p : b.colliders) {
        // Their objects were just taken out of the world, so they can be freed; those still needed
        // are made again at the end.
        p->object.reset();
        p->childIndex = -1;
    }
    b.solids.clear();
    b.followers.clear();

    Rigidbody& rb = *b.rb;
    Transform& t = rb.transform();
    const btTransform obj = rigidPose(t);
    const btTransform invObj = obj.inverse();
    const bool kinematic = rb.isKinematic_;

    std::vector<btTransform> rel;
    std::vector<float> volumes;
    for (ColliderProxy* p : b.colliders) {
        const Transform& ct = p->collider->transform();
        // Scale goes into the shapes, because the poses used here carry rotation and position
        // only.
        const Vec3 s = ct.lossyScale();
        p->shape = buildShape(*p->collider, s);
        p->trigger = p->collider->isTrigger();
        p->shapeDirty = false;
        const btTransform r = invObj * rigidPose(ct) * translation(scaledCenter(*p->collider, s));
        // A collider on the body's own object needs no stamp of its own: pollTransforms() skips it
        // and the body's stamp covers it.
        if (&ct != &t) p->stamp.capture(p->collider->gameObject(), &rb.gameObject());
        if (p->trigger || isConcave(*p->collider)) {
            if (!p->trigger && !kinematic)
                logWarn("MeshCollider on " + p->collider->gameObject().path() +
                        ": a concave mesh cannot move a dynamic body; set convex");
            // Relative to the object for now; it is shifted to the center of mass once that is
            // known.
            p->localInBody = r;
            b.followers.push_back(p);
        } else {
            // Matches the child's position in the compound, which colliderOf() uses to turn a
            // contact's index back into a collider.
            p->childIndex = int(b.solids.size());
            b.solids.push_back(p);
            rel.push_back(r);
            volumes.push_back(p->shape.volume);
        }
    }

    // Mass shared by volume; principal axes from the parts' inertia.
    auto compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
    btTransform com = btTransform::getIdentity();
    btVector3 inertia(1, 1, 1);
    // A solid ball has 0.4 * m * r^2, and r = 0.5 gives 0.1 * m.
    inertia *= 0.1f * rb.mass_;  // a solid ball of 1 m when there is nothing to measure
    if (!b.solids.empty()) {
        for (size_t i = 0; i < b.solids.size(); ++i)
            compound->addChildShape(rel[i], b.solids[i]->shape.shape.get());
        // Parts of volume 3 and 1 in a body of mass 1000 get 750 and 250. If no part has a volume,
        // they share the mass equally.
        float total = 0;
        for (float v : volumes) total += v;
        std::vector<btScalar> masses(volumes.size());
        for (size_t i = 0; i < volumes.size(); ++i)
            masses[i] =
                total > 0 ? rb.mass_ * volumes[i] / total : rb.mass_ / float(volumes.size());
        // Fills com with the center of mass and the principal axes, and inertia with the values
        // about those axes.
        compound->calculatePrincipalAxisTransform(masses.data(), com, inertia);
    }
    // An explicit center replaces only the position; the axes and the inertia stay as calculated.
    if (rb.centerOfMass_) com.setOrigin(toBt(*rb.centerOfMass_));
    const btTransform invCom = com.inverse();
    // Bullet wants the shape centered on the mass, so the children are expressed in that frame.
    // Passing false leaves the box alone until the single recalculation after the loop.
    for (size_t i = 0; i < b.solids.size(); ++i)
        compound->updateChildTransform(int(i), invCom * rel[i], false);
    compound->recalculateLocalAabb();
    for (ColliderProxy* f : b.followers) f->localInBody = invCom * f->localInBody;
    b.comFrame = com;

    const bool fresh = !b.body;
    const bool wasKinematic = b.kinematic;
    // Only a body without a Bullet object gets one, so pointers handed out earlier stay valid
    // across rebuilds.
    if (fresh) {
        b.body = std::make_unique<btRigidBody>(rb.mass_, nullptr, &b.emptyShape, inertia);
        b.body->setUserPointer(&b.tag);
    }
    btRigidBody& body = *b.body;
    // The new shape is set before b.compound is replaced, which frees the old one.
    body.setCollisionShape(b.solids.empty() ? static_cast<btCollisionShape*>(&b.emptyShape)
                                            : compound.get());
    b.compound = std::move(compound);
    // The previous kind of body is cleared first, so a change between kinematic and dynamic leaves
    // no old flag behind.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    b.kinematic = kinematic;
    if (kinematic) {
        // Bullet expects zero mass for a kinematic body, whose motion comes from its target pose.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // Zero mass would make Bullet treat the body as static, so a tiny one is the lower limit.
        body.setMassProps(std::max(rb.mass_, 1e-6f), inertia);
        // A dynamic body that is merely rebuilt keeps the velocity Bullet holds; a fresh one, or
        // one released from kinematic, takes the values stored on the component.
        if (fresh || wasKinematic) {
            body.setLinearVelocity(toBt(rb.velocity_));
            body.setAngularVelocity(toBt(rb.angularVelocity_));
        }
    }
    // Bullet places a body at its center of mass, so the object's pose is combined with that
    // frame. The world inertia on the next line depends on this orientation.
    body.setCenterOfMassTransform(obj * com);
    body.updateInertiaTensor();
    // The group and mask admit everything; the overlap filter makes the actual choice.
    world_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    // A vehicle may have told its body never to sleep; a rebuild keeps that.
    const bool neverSleeps =
        !fresh && !wasKinematic && body.getActivationState() == DISABLE_DEACTIVATION;
    // A kinematic body stays awake so that its moves are noticed.
    if (kinematic)
        body.forceActivationState(DISABLE_DEACTIVATION);
    else if (!neverSleeps) {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    applyBodySettings(b);

    const int followerFlags =
        kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    for (ColliderProxy* f : b.followers) {
        // Followers come last because their pose is derived from the body's final transform.
        f->object = makeObject(*f, body.getWorldTransform() * f->localInBody, followerFlags);
        world_->addCollisionObject(f->object.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
    }
    // Records the pose just built, so the next poll does not take it for a move.
    b.stamp.capture(rb.gameObject(), nullptr);
}

// Replaces a static collider's object and shape. Bodies near the old place are woken by
// destroyOwnObject() and those near the new one at the end, because a sleeping body would not
// notice ground that vanished or appeared.
void BulletPhysics::rebuildStatic(ColliderProxy& p) {
    p.shapeDirty = false;
    destroyOwnObject(p);
    const Transform& t = p.collider->transform();
    const Vec3 s = t.lossyScale();
    p.shape = buildShape(*p.collider, s);
    p.trigger = p.collider->isTrigger();
    p.childIndex = -1;
    p.object = makeObject(p, rigidPose(t) * translation(scaledCenter(*p.collider, s)),
                          btCollisionObject::CF_STATIC_OBJECT);
    world_->addCollisionObject(p.object.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
    // Statics sleep: Bullet then skips them against sleeping bodies, whose
    // last contacts stand, so a parked car in a zone keeps its stay.
    p.object->forceActivationState(ISLAND_SLEEPING);
    p.stamp.capture(p.collider->gameObject(), nullptr);
    const btBroadphaseProxy* h = p.object->getBroadphaseHandle();
    wakeBodiesIn(h->m_aabbMin, h->m_aabbMax);
}

namespace {

// Wakes the dynamic bodies whose boxes overlap the region. A follower's box wakes the body it
// belongs to; static and untagged objects are passed over.
struct WakeCallback final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        const BulletTag* t = tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!t) return true;
        if (BodyProxy* b = ownerOf(*t); b && b->inWorld && !b->kinematic) b->body->activate(true);
        return true;
    }
};

}  // namespace

void BulletPhysics::wakeBodiesIn(const btVector3& lo, const btVector3& hi) {
    // With no bodies there is nobody to wake, which spares a query per collider while static ones
    // are built first.
    if (bodies_.empty()) return;
    WakeCallback wake;
    broadphase_->aabbTest(lo, hi, wake);
}

// ---- per step -----------------------------------------------------------------

void BulletPhysics::moveStatic(ColliderProxy& p) {
    const btBroadphaseProxy* h = p.object->getBroadphaseHandle();
    // Copies of the old box: h shows the new one after the update. Bodies are woken around both
    // places.
    const btVector3 lo = h->m_aabbMin, hi = h->m_aabbMax;
    const Transform& t = p.collider->transform();
    const btTransform pose = rigidPose(t) * translation(scaledCenter(*p.collider, t.lossyScale()));
    p.object->setWorldTransform(pose);
    p.object->setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(p.object.get());
    wakeBodiesIn(lo, hi);
    wakeBodiesIn(h->m_aabbMin, h->m_aabbMax);
    p.stamp.capture(p.collider->gameObject(), nullptr);
}

// Puts the body where its transform was set, keeping its velocity, and wakes it because its
// surroundings changed. The new stamp stops the same move from being seen again.
void BulletPhysics::teleport(BodyProxy& b) {
    Transform& t = b.rb->transform();
    b.body->setCenterOfMassTransform(rigidPose(t) * b.comFrame);
    if (b.inWorld) world_->updateSingleAabb(b.body.get());
    b.body->activate(true);
    b.stamp.capture(b.rb->gameObject(), nullptr);
}

// Only what the world reports as moved is compared with its stamp, in the
// order a full sweep would take: colliders by slot, then bodies.
void BulletPhysics::pollTransforms() {
    using Change = ChainStamp::Change;
    owner_.takeMovedTransforms(moved_);
    if (moved_.empty()) return;
    dueColliders_.clear();
    dueBodies_.clear();
    for (Transform* t : moved_) {
        auto it = watched_.find(t);
        // A transform may have been reported before its last collider or body was removed.
        if (it == watched_.end()) continue;
        for (ColliderProxy* p : it->second.colliders) dueColliders_.push_back(p);
        if (it->second.body) dueBodies_.push_back(it->second.body);
    }
    std::sort(dueColliders_.begin(), dueColliders_.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->slot < b->slot; });
    std::sort(dueBodies_.begin(), dueBodies_.end(),
              [](const BodyProxy* a, const BodyProxy* b) { return a->order < b->order; });
    for (ColliderProxy* pp : dueColliders_) {
        ColliderProxy& p = *pp;
        Transform& ct = p.collider->transform();
        // Waiting to find its body: look again next step, against the same stamp.
        if (p.needsResolve) {
            owner_.requeueMoved(ct);
            continue;
        }
        const GameObject& o = *p.gameObject;
        if (!p.body) {
            // Its stamp is taken by that rebuild.
            if (p.shapeDirty) continue;  // the rebuild takes the pose as it is then
            // Without an object there is nothing to move yet, so the transform is listed again for
            // the next poll.
            if (!p.object) {
                owner_.requeueMoved(ct);
                continue;
            }
            switch (p.stamp.compare(o, nullptr)) {
                case Change::None:
                    break;
                case Change::Moved:
                    moveStatic(p);
                    break;
                case Change::Reparented:
                    // A new parent may bring a new body, so the owner is searched again and the
                    // shape rebuilt as well, since the scale may differ.
                    p.needsResolve = true;
                    [[fallthrough]];
                case Change::Rescaled:
                    p.shapeDirty = true;
                    markPending();
                    break;
            }
            continue;
        }
        const GameObject& bo = p.body->rb->gameObject();
        if (&o == &bo || p.body->dirty) continue;  // the body's stamp, or its rebuild, covers it
        // Compared only up to the body: moving the whole body changes nothing here, while a shift
        // relative to it alters the compound and the center of mass.
        switch (p.stamp.compare(o, &bo)) {
            case Change::None:
                break;
            case Change::Reparented:
                p.needsResolve = true;
                [[fallthrough]];
            case Change::Moved:
            case Change::Rescaled:
                p.body->dirty = true;
                markPending();
                break;
        }
    }
    for (BodyProxy* b : dueBodies_) {
        if (!b->inWorld || b->dirty) continue;  // rebuilt from the transform when it comes back
        switch (b->stamp.compare(b->rb->gameObject(), nullptr)) {
            case Change::None:
                break;
            case Change::Moved:
            // A body's world pose is what counts, so a new parent is handled like a move.
            case Change::Reparented:
                teleport(*b);
                break;
            case Change::Rescaled:
                // Scale is baked into the shapes, so only a rebuild can apply it.
                b->dirty = true;
                markPending();
                break;
        }
    }
}

// Sets up each simulated body for the coming step: applies a kinematic target, refreshes damping
// and notes the state that writeBack() and collectPairs() need afterwards.
void BulletPhysics::prepareBodies(float dt) {
    for (auto& up : bodies_) {
        BodyProxy& b = *up;
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        b.targetApplied = false;
        if (b.kinematic && (b.targetPosition || b.targetRotation)) {
            const btTransform now = b.objectPose();
            // A missing half of the target is filled from the current pose, so moving without
            // turning keeps the rotation.
            const Vec3 p = b.targetPosition.value_or(toGlm(now.getOrigin()));
            const Quat q = b.targetRotation.value_or(toGlm(now.getRotation()));
            // Only the world transform: Bullet derives the velocity from the
            // interpolation transform left at the old pose.
            body.setWorldTransform(btTransform(toBt(q), toBt(p)) * b.comFrame);
            b.targetPosition.reset();
            b.targetRotation.reset();
            // Tells writeBack() that this body has a new pose for its transform.
            b.targetApplied = true;
        }
        // Damping depends on the step length, so it is computed again only when dt differs or the
        // settings were reset.
        if (b.dampingDt != dt) {
            body.setDamping(dampingFor(b.rb->drag_, dt), dampingFor(b.rb->angularDrag_, dt));
            b.dampingDt = dt;
        }
        // Taken before the solver changes it, because a collision reports the speed at which the
        // two met.
        b.preStepVelocity = body.getLinearVelocity();
        // A body that falls asleep during the step still moved in it, so its pose has to be
        // written.
        b.activeBeforeStep = body.isActive();
    }
}

// Puts triggers and concave meshes at their body's pose. In step() it runs after prepareBodies(),
// so followers of a kinematic body are already at its target.
void BulletPhysics::placeFollowers() {
    for (auto& b : bodies_) {
        if (!b->inWorld || b->followers.empty()) continue;
        const bool active = b->body->isActive();
        for (ColliderProxy* f : b->followers) {
            if (!f->object) continue;
            if (active) {
                const btTransform pose = b->body->getWorldTransform() * f->localInBody;
                f->object->setWorldTransform(pose);
                f->object->setInterpolationWorldTransform(pose);
                // Followers are separate objects, so their boxes are brought up to date here.
                world_->updateSingleAabb(f->object.get());
                f->object->forceActivationState(ACTIVE_TAG);
            } else {
                // A follower sleeps with its body, so a resting one costs no updates and keeps its
                // last contacts.
                f->object->forceActivationState(ISLAND_SLEEPING);
            }
        }
    }
}

// Copies the simulated poses to the transforms. A kinematic body is written only when a target was
// applied, since otherwise its transform leads and Bullet follows.
void BulletPhysics::writeBack() {
    for (auto& up : bodies_) {
        BodyProxy& b = *up;
        if (!b.inWorld) continue;
        const bool moved =
            b.kinematic ? b.targetApplied : (b.activeBeforeStep || b.body->isActive());
        if (!moved) continue;
        const btTransform pose = b.objectPose();
        GameObject& o = b.rb->gameObject();
        // Its own stamp is taken here and colliders on its object go with it:
        // only what hangs below needs looking at next step.
        owner_.setPoseUnlisted(o.transform(), toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
        b.stamp.capture(o, nullptr);
    }
}

// Brings Bullet in line with the transforms without advancing time.
void BulletPhysics::syncTransforms() {
    pollTransforms();
    flush();
    placeFollowers();
}

void BulletPhysics::step(float dt) {
    // A zero or negative step changes nothing, and later divisions by dt rely on this.
    if (dt <= 0) return;
    pollTransforms();
    flush();
    prepareBodies(dt);
    placeFollowers();
    prepareJoints(dt);
    // Zero substeps makes Bullet take exactly one step of dt, without interpolation or leftover
    // time.
    world_->stepSimulation(dt, 0);
    writeBack();
    breakJoints();
    collectPairs();
    // Last, because callbacks may add, change or remove objects; such changes wait for the next
    // flush.
    deliver();
}

// ---- joints -------------------------------------------------------------------

void BulletPhysics::destroyConstraint(JointProxy& j) {
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    if (j.a) std::erase(j.a->joints, &j);
    if (j.b) std::erase(j.b->joints, &j);
    j.a = j.b = nullptr;
}

void BulletPhysics::createConstraint(JointProxy& j) {
    destroyConstraint(j);
    // Cleared even if the joint has to wait: flush() tries again because the constraint is still
    // missing.
    j.dirty = false;
    Joint& joint = *j.joint;
    if (joint.broken_) return;
    // Waits, quietly, until both bodies are simulated.
    Rigidbody* ra = joint.gameObject().getComponent<Rigidbody>();
    BodyProxy* a = ra ? ra->proxy_ : nullptr;
    if (!a || !a->inWorld) return;
    BodyProxy* b = nullptr;
    if (Rigidbody* rb = joint.connectedBody()) {
        b = rb->proxy_;
        // A partner that is not simulated means waiting, and a body cannot be joined to itself.
        if (!b || !b->inWorld || b == a) return;
    }
    // The partner is gone: hold on to the world where the body is now, not
    // at the partner's old frame read as world coordinates.
    if (j.partnered && !b) j.captured = false;
    auto* hinge = dynamic_cast<HingeJoint*>(&joint);
    // Frames are captured once, from where the bodies stand now, so the joint starts without a
    // pull. Later rebuilds reuse them, and a body that has drifted is drawn back instead of the
    // error becoming the new rest pose.
    if (!j.captured) {
        btMatrix3x3 basis = btMatrix3x3::getIdentity();
        if (hinge) {
            Vec3 axis = hinge->axis_;
            // An axis too short to normalize falls back to kRight.
            axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : kRight;
            btVector3 z = toBt(axis), x, y;
            btPlaneSpace1(z, x, y);
            // The perpendicular vectors and the axis become the columns x, y and z, because
            // Bullet's hinge turns about its frame's z axis.
            basis.setValue(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        }
        // The frame is unscaled, so the anchor is scaled by hand: 0.5 on an object twice as large
        // lies 1 unit out.
        j.frameInA = btTransform(basis, toBt(joint.anchor_ * ra->transform().lossyScale()));
        const btTransform world = a->objectPose() * j.frameInA;
        // Both frames describe the same world pose; without a partner the frame is in world
        // coordinates.
        j.frameInB = b ? b->objectPose().inverse() * world : world;
        j.captured = true;
        j.partnered = b != nullptr;
    }
    btRigidBody& bodyB = b ? *b->body : *fixedBody_;
    // The stored frames are relative to the objects and are converted here, so a shifted center of
    // mass does not move the joint.
    const btTransform fa = a->comFrame.inverse() * j.frameInA;
    const btTransform fb = b ? b->comFrame.inverse() * j.frameInB : j.frameInB;
    if (hinge) {
        auto h = std::make_unique<btHingeConstraint>(*a->body, bodyB, fa, fb);
        if (hinge->useLimits_)
            h->setLimit(glm::radians(hinge->limits_.min), glm::radians(hinge->limits_.max));
        j.constraint = std::move(h);
    } else {
        j.constraint = std::make_unique<btFixedConstraint>(*a->body, bodyB, fa, fb);
    }
    // The second argument turns off collisions between the joined bodies, hence the negation.
    world_->addConstraint(j.constraint.get(), !joint.enableCollision_);
    j.a = a;
    j.b = b;
    a->joints.push_back(&j);
    if (b) b->joints.push_back(&j);
    // Sleeping bodies would not react to the new constraint.
    a->body->activate(true);
    if (b) b->body->activate(true);
}

// Turns forces into impulses for this step, so it runs again whenever dt may have changed. A break
// force of 500 at dt 0.02 allows an impulse of 10; zero or less means unbreakable.
void BulletPhysics::prepareJoints(float dt) {
    for (auto& j : joints_) {
        if (!j->constraint) continue;
        const Joint& joint = *j->joint;
        j->constraint->setBreakingImpulseThreshold(joint.breakForce_ > 0 ? joint.breakForce_ * dt
                                                                         : SIMD_INFINITY);
        if (auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
            auto& h = static_cast<btHingeConstraint&>(*j->constraint);
            // The target speed is given in degrees per second, and the force becomes the largest
            // impulse the motor may apply in the step.
            if (hinge->useMotor_)
                h.enableAngularMotor(true, glm::radians(hinge->motor_.targetVelocity),
                                     hinge->motor_.force * dt);
            else
                h.enableMotor(false);
        }
    }
}

void BulletPhysics::breakJoints() {
    for (size_t i = 0; i < joints_.size(); ++i) {
        JointProxy& j = *joints_[i];
        // Bullet disables a constraint whose impulse passed the threshold; a disabled one is
        // therefore a broken one.
        if (!j.constraint || j.constraint->isEnabled()) continue;
        destroyConstraint(j);
        // Marked before the component is destroyed, so a flush cannot build the joint again in the
        // meantime.
        j.joint->broken_ = true;
        owner_.destroy(*j.joint);
    }
}

float BulletPhysics::hingeAngle(const HingeJoint& joint) const {
    const JointProxy* j = joint.proxy_;
    // Reads 0 while the joint waits for its bodies.
    if (!j || !j->constraint) return 0;
    return glm::degrees(static_cast<btHingeConstraint&>(*j->constraint).getHingeAngle());
}

// ---- pairs and their calls ------------------------------------------------------

ColliderProxy* BulletPhysics::colliderOf(const btCollisionObject* o, int childIndex) {
    const BulletTag* t = tagOf(o);
    if (!t) return nullptr;
    if (t->collider) return t->collider;
    const auto& solids = t->body->solids;
    if (childIndex >= 0 && size_t(childIndex) < solids.size()) return solids[size_t(childIndex)];
    return solids.size() == 1 ? solids[0] : nullptr;
}

// Returns null when the slot is empty or has been taken over by a later collider, which has a
// different serial.
ColliderProxy* BulletPhysics::live(std::uint32_t slot, std::uint64_t serial) const {
    if (slot >= colliders_.size()) return nullptr;
    ColliderProxy* p = colliders_[slot].get();
    return p && p->serial == serial ? p : nullptr;
}

// Turns Bullet's contact points into events. Points are reduced to the deepest one per collider
// pair, the pairs are compared with those of the last step, and the differences become events.
// Collisions are reported only when a contact begins, triggers also while they last and when they
// end.
void BulletPhysics::collectPairs() {
    samples_.clear();
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Contacts with another package's objects have no collider to report.
        if (!tagOf(o0) || !tagOf(o1)) continue;
        // Points of one manifold nearly always share a collider pair (a
        // compound keeps one manifold per part); runs of them become one
        // sample holding the deepest point.
        Sample* run = nullptr;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderProxy* a = colliderOf(o0, pt.m_index0);
            ColliderProxy* b = colliderOf(o1, pt.m_index1);
            if (!a || !b || a == b) continue;
            const PairKey key = makePairKey(a->slot, b->slot);
            const float distance = pt.getDistance();
            // The sample already holds a deeper or equal point of this pair.
            if (run && run->key == key && run->distance <= distance) continue;
            if (!run || run->key != key) {
                samples_.emplace_back();
                run = &samples_.back();
                run->key = key;
                run->trigger = a->trigger || b->trigger;
            }
            run->distance = distance;
            // Midway between the two surfaces, which are apart or overlap by the contact distance.
            run->point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            // The normal on B points from B toward A.
            run->normalTowardLo =
                a->slot == pairLo(key) ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
        }
    }
    // Sorting by distance within a key puts the deepest sample first when several manifolds or
    // runs share a pair.
    std::sort(samples_.begin(), samples_.end(), [](const Sample& x, const Sample& y) {
        return x.key != y.key ? x.key < y.key : x.distance < y.distance;
    });

    // A trigger pair starts on overlap and lasts while Bullet keeps contact
    // points (within its 2 cm breaking distance), so grazing does not flicker.
    std::vector<PairKey> overlapping, touching;
    overlapping.reserve(triggers_.pairs().size() + 8);
    touching.reserve(touching_.pairs().size() + 8);
    firstContact_.clear();
    for (size_t i = 0; i < samples_.size(); ++i) {
        const Sample& s = samples_[i];
        if (i > 0 && samples_[i - 1].key == s.key) continue;  // deepest came first
        if (s.trigger) {
            // A gap of 0.01 does not start a trigger pair but keeps one that had already begun.
            if (s.distance <= 0 || triggers_.contains(s.key)) overlapping.push_back(s.key);
        } else {
            touching.push_back(s.key);
            // Points into samples_, which must not change until the events are made.
            firstContact_.push_back(&s);
        }
    }
    PairDiff& trig = triggerDiff_;
    PairDiff& touch = touchDiff_;
    triggers_.advance(std::move(overlapping), trig);
    touching_.advance(std::move(touching), touch);

    events_.clear();
    auto add = [&](Event::Kind kind, PairKey key) -> Event* {
        // Both slots are occupied because removeCollider() makes the pair sets forget a slot
        // before freeing it.
        ColliderProxy* lo = colliders_[pairLo(key)].get();
        ColliderProxy* hi = colliders_[pairHi(key)].get();
        // A pair that no longer qualifies (its body removed, its trigger
        // turned solid) ends without a word, like a deactivated collider.
        if (kind == Event::Kind::Exit && (!(lo->body || hi->body) || !(lo->trigger || hi->trigger)))
            return nullptr;
        Event e;
        e.kind = kind;
        e.slot[0] = lo->slot;
        e.slot[1] = hi->slot;
        e.serial[0] = lo->serial;
        e.serial[1] = hi->serial;
        events_.push_back(e);
        // Valid only until the next event is appended, so the caller fills it in at once.
        return &events_.back();
    };
    // Exits are queued before enters, so an object changing zones leaves the old one first;
    // collisions come after the trigger events.
    for (PairKey k : trig.left) add(Event::Kind::Exit, k);
    for (PairKey k : trig.entered) add(Event::Kind::Enter, k);
    for (PairKey k : trig.stayed) add(Event::Kind::Stay, k);
    size_t next = 0;
    // New pairs and firstContact_ are both in key order, so one forward pass finds the contact for
    // each of them.
    for (PairKey k : touch.entered) {
        while (firstContact_[next]->key != k) ++next;
        const Sample& s = *firstContact_[next];
        Event* e = add(Event::Kind::Collision, k);
        e->point = s.point;
        e->normalTowardLo = s.normalTowardLo;
        for (int side = 0; side < 2; ++side)
            if (BodyProxy* b = colliders_[e->slot[side]]->body)
                e->velocity[side] = b->preStepVelocity;
    }
}

// Sends each event to both sides, and on each side to the collider's object and then to its body's
// object if that is a different one. The list is swapped out first, so it stays fixed while
// callbacks run.
void BulletPhysics::deliver() {
    // Callbacks may deactivate, disable or add colliders: every send looks
    // both sides up again by slot and serial.
    std::swap(delivering_, events_);
    events_.clear();
    for (const Event& e : delivering_) {
        for (int side = 0; side < 2; ++side) {
            const int other = 1 - side;
            for (int target = 0; target < 2; ++target) {
                // Looked up again for the second receiver too, as the first callback may have
                // removed either collider.
                ColliderProxy* self = live(e.slot[side], e.serial[side]);
                ColliderProxy* them = live(e.slot[other], e.serial[other]);
                if (!self || !them) break;
                GameObject* to = &self->collider->gameObject();
                if (target == 1) {
                    // A static collider has no second receiver, and a collider on the body's own
                    // object has already been told.
                    if (!self->body || &self->body->rb->gameObject() == to) break;
                    to = &self->body->rb->gameObject();
                }
                switch (e.kind) {
                    case Event::Kind::Exit:
                        owner_.sendTrigger(*to, TriggerPhase::Exit, *them->collider);
                        break;
                    case Event::Kind::Enter:
                        owner_.sendTrigger(*to, TriggerPhase::Enter, *them->collider);
                        break;
                    case Event::Kind::Stay:
                        owner_.sendTrigger(*to, TriggerPhase::Stay, *them->collider);
                        break;
                    case Event::Kind::Collision: {
                        Collision c;
                        c.collider = them->collider;
                        c.gameObject = &them->collider->gameObject();
                        c.rigidbody = them->body ? them->body->rb : nullptr;
                        // The other side's velocity as seen from the receiver: a car at 10 hitting
                        // a wall gets -10 along its direction, and the wall gets +10.
                        c.relativeVelocity = toGlm(e.velocity[other] - e.velocity[side]);
                        c.point = toGlm(e.point);
                        // The normal points toward the receiver, so it is reversed for the hi
                        // side.
                        c.normal = toGlm(side == 0 ? e.normalTowardLo : -e.normalTowardLo);
                        owner_.sendCollision(*to, c);
                        break;
                    }
                }
            }
        }
    }
}

}  // namespace detail
}  // namespace cc
