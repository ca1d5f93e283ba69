#pragma once
// The Bullet backend behind Physics: one btDiscreteDynamicsWorld per World.
//
// Components register here when enabled and leave when disabled. Structural
// work (which body a collider belongs to, compound shapes, mass properties,
// constraints) is queued and done by flush(), which runs before every step and
// query, so a scene build that adds a hundred colliders to one car rebuilds it
// once.
//
// Bullet objects carry a BulletTag as user pointer; objects added by other
// runtime packages must leave theirs null.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics.h"
#include "runtime/physics/chain_stamp.h"
#include "runtime/physics/pair_set.h"
#include "runtime/physics/shapes.h"

namespace cc::detail {

struct BodyProxy;
struct ColliderProxy;

// User pointer of every Bullet object we own: a collider's own object, or a
// body whose compound children are its `solids`.
struct BulletTag {
    ColliderProxy* collider = nullptr;
    BodyProxy* body = nullptr;
};

struct ColliderProxy {
    // Hot in the per-step transform poll, so first.
    const GameObject* gameObject = nullptr;  // the collider's object, cached
    ChainStamp stamp;  // to the root when static, else up to the body's object
    Collider* collider = nullptr;
    std::uint32_t slot = 0;
    std::uint64_t serial = 0;   // tells a re-registered collider in a reused slot apart
    BodyProxy* body = nullptr;  // attached body, null when static
    bool needsResolve = true;   // which body it belongs to must be looked up again
    bool shapeDirty = true;     // static: own object must be rebuilt
    bool trigger = false;       // as built
    int childIndex = -1;        // in the body's compound; -1 when it has its own object
    BuiltShape shape;
    std::unique_ptr<btCollisionObject> object;             // static or follower object
    btTransform localInBody = btTransform::getIdentity();  // follower: pose in body frame
    BulletTag tag;
};

struct JointProxy {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyProxy* a = nullptr;
    BodyProxy* b = nullptr;  // null: anchored to the world
    bool dirty = true;
    bool captured = false;
    bool partnered = false;  // captured against a body, not the world
    btTransform frameInA;    // in A's object frame
    btTransform frameInB;    // in B's object frame, or world when anchored to it
    float angleSign = 1;
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    std::uint64_t order = 0;  // registration order: moved bodies are handled in it
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape emptyShape;
    std::vector<ColliderProxy*> colliders;  // attached, in attach order
    std::vector<ColliderProxy*> solids;     // compound children, by child index
    std::vector<ColliderProxy*> followers;  // own objects that move with the body
    std::vector<JointProxy*> joints;
    btTransform comFrame = btTransform::getIdentity();  // body frame in the object's frame
    ChainStamp stamp;
    BulletTag tag;
    bool dirty = true;
    bool adopt = true;  // colliders below must look for their body again
    bool inWorld = false;
    bool kinematic = false;  // as built
    bool activeBeforeStep = false;
    btVector3 preStepVelocity{0, 0, 0};
    std::optional<Vec3> targetPosition;  // kinematic movePosition / moveRotation
    std::optional<Quat> targetRotation;
    bool targetApplied = false;  // moved to its target this step
    float dampingDt = -1;        // fixed step the damping was converted for

    btTransform objectPose() const { return body->getWorldTransform() * comFrame.inverse(); }
};

class BulletPhysics final : public Physics {
  public:
    explicit BulletPhysics(World& world);
    ~BulletPhysics() override;

    static BulletPhysics* of(World& world);

    // Physics
    void step(float dt) override;
    Vec3 gravity() const override;
    void setGravity(Vec3 g) override;
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      std::uint32_t layerMask, bool hitTriggers) override;
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       std::uint32_t layerMask, bool hitTriggers) override;
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                         bool hitTriggers) override;
    void syncTransforms() override;

    // Component registration.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void bodyChanged(Rigidbody& rb);          // needs a rebuild
    void applyBodySettings(BodyProxy& body);  // cheap settings, now
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    void jointChanged(Joint& j, bool recapture);
    float hingeAngle(const HingeJoint& j) const;

    // Builds what registration queued.
    void flush();
    // Moves a body and its object to the object's current transform.
    void teleport(BodyProxy& body);

    btDiscreteDynamicsWorld& dynamicsWorld() { return *world_; }
    static ColliderProxy* colliderOf(const btCollisionObject* object, int childIndex);
    static BodyProxy* proxyOf(const Rigidbody& rb) { return rb.proxy_; }

  private:
    struct Sample;
    struct Event;
    class Filter;

    void markPending() { pending_ = true; }
    void detachFromBody(ColliderProxy& p);
    void destroyOwnObject(ColliderProxy& p);
    void rebuildBody(BodyProxy& b);
    void rebuildStatic(ColliderProxy& p);
    void removeFromWorld(BodyProxy& b);
    BodyProxy* resolveBody(const Collider& c) const;
    void pollTransforms();
    void moveStatic(ColliderProxy& p);
    void placeFollowers();
    void prepareBodies(float dt);
    void writeBack();
    void createConstraint(JointProxy& j);
    void destroyConstraint(JointProxy& j);
    void prepareJoints(float dt);
    void breakJoints();
    void wakeBodiesIn(const btVector3& lo, const btVector3& hi);
    void collectPairs();
    void deliver();
    ColliderProxy* live(std::uint32_t slot, std::uint64_t serial) const;
    bool layerPasses(const ColliderProxy& p, std::uint32_t mask) const;
    RaycastHit makeHit(const ColliderProxy& p, const btVector3& point, const btVector3& normal,
                       float distance) const;

    World& owner_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    btEmptyShape fixedShape_;
    std::unique_ptr<btRigidBody> fixedBody_;  // the world side of world-anchored joints

    std::vector<std::unique_ptr<ColliderProxy>> colliders_;  // by slot; null when free
    std::vector<std::uint32_t> freeSlots_;
    std::uint64_t nextSerial_ = 1;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;  // registration order
    std::uint64_t nextBodyOrder_ = 1;
    // What watches each transform the world reports as moved.
    struct Watched {
        std::vector<ColliderProxy*> colliders;
        BodyProxy* body = nullptr;
    };
    std::unordered_map<const Transform*, Watched> watched_;
    void watch(Transform& t, ColliderProxy* collider, BodyProxy* body);
    void unwatch(Transform& t, ColliderProxy* collider, BodyProxy* body);
    std::vector<std::unique_ptr<JointProxy>> joints_;
    bool pending_ = false;

    PairSet triggers_;
    PairSet touching_;
    // Per-step buffers, kept to spare the allocations.
    std::vector<Sample> samples_;
    std::vector<const Sample*> firstContact_;
    PairDiff triggerDiff_, touchDiff_;
    std::vector<Event> events_;
    std::vector<Event> delivering_;
    std::vector<Transform*> moved_;
    std::vector<ColliderProxy*> dueColliders_;
    std::vector<BodyProxy*> dueBodies_;
};

}  // namespace cc::detail
