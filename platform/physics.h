#pragma once
// 3D physics: rigid bodies, colliders, triggers, collisions, joints and ray casts.
//
// Units are SI: metres, kilograms, seconds, newtons; angular velocities in
// radians per second, joint angles and limits in degrees.
//
// Colliders and rigid bodies are components. A collider belongs to the
// Rigidbody on its own object or on the nearest ancestor (several colliders
// make one compound body); a collider with no body is static. Colliders follow
// their object's lossy scale.
//
// Transforms and the simulation meet at each physics step:
//   - before it, moved static colliders and kinematic bodies are placed where
//     their transforms are, and a dynamic body whose transform game code
//     changed is teleported there (velocity kept);
//   - after it, dynamic bodies write their poses back to their transforms.
// Ray casts and overlap queries see new and removed colliders at once, but
// transform changes only from the next step (or syncTransforms()).
//
// Trigger and collision calls are per pair of colliders and reach the
// behaviours of each collider's object and of its rigid body's object, on both
// sides. A pair needs a rigid body (kinematic counts) on at least one side.
// Deactivating, disabling or destroying a collider forgets its pairs without an
// exit: only moving out of a trigger is leaving it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine.h"

namespace cc {

class Collider;
class Rigidbody;

namespace detail {
struct ColliderProxy;
struct BodyProxy;
struct JointProxy;
class BulletPhysics;
}  // namespace detail

// Axis-aligned box in world space.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  // half the size

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(Vec3 p) const {
        const Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool intersects(const Bounds& o) const {
        const Vec3 d = glm::abs(o.center - center);
        const Vec3 e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
};

// One contact that started this step, as seen from the receiving side.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the object carrying the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    // Velocity of the other body relative to this one, taken before the
    // contact was resolved: hitting a still wall at 20 m/s reads 20 m/s.
    Vec3 relativeVelocity{0.0f};
    Vec3 point{0.0f};   // world, the deepest point of the contact
    Vec3 normal{0.0f};  // world, unit, pointing from the other collider toward this one
};

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0;
    Collider* collider = nullptr;
    // The hit body's transform if the collider has one, else the collider's own.
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
};

enum class ForceMode {
    Force,           // N, applied over the step, scaled by 1/mass
    Impulse,         // N·s, applied now, scaled by 1/mass
    VelocityChange,  // m/s, applied now, mass ignored
    Acceleration,    // m/s², applied over the step, mass ignored
};

// Freezes motion along or about world axes; combine with |.
enum RigidbodyConstraints : std::uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// ---- rigid bodies -----------------------------------------------------------

class Rigidbody final : public Behaviour {
    CC_COMPONENT(Rigidbody)
  public:
    Rigidbody() = default;
    // A copy takes the settings and the velocities, never the simulation state.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float kilograms);
    // Linear damping per second: each step scales velocity by 1 / (1 + drag * dt).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // Kinematic bodies are moved by their transform or movePosition/moveRotation,
    // push dynamic bodies and are never pushed.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    std::uint32_t constraints() const { return constraints_; }
    void setConstraints(std::uint32_t freezeFlags);
    // Sweeps fast motion against static geometry so thin walls cannot be skipped.
    bool continuousCollision() const { return continuous_; }
    void setContinuousCollision(bool on);

    // Live while simulated; otherwise the values the body will start with.
    Vec3 velocity() const;
    void setVelocity(Vec3 metresPerSecond);
    Vec3 angularVelocity() const;  // rad/s, world
    void setAngularVelocity(Vec3 radiansPerSecond);
    // Velocity of a world point moving with the body.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

    // The body's pose (its object's origin). Setting them teleports the body
    // and its transform at once.
    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    // Kinematic bodies: reach this pose by the end of the next step, moving
    // with the velocity that takes, so they push what is in the way.
    // Dynamic bodies: the same as setPosition / setRotation.
    void movePosition(Vec3 p);
    void moveRotation(Quat q);

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // Local, relative to the object's origin, unscaled. Computed from the
    // colliders' volumes until set.
    Vec3 centerOfMass() const;
    void setCenterOfMass(Vec3 local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    void describe(nlohmann::json& out) const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class detail::BulletPhysics;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool continuous_ = false;
    std::uint32_t constraints_ = kFreezeNone;
    std::optional<Vec3> centerOfMass_;  // set by hand
    Vec3 velocity_{0.0f};               // kept while not simulated
    Vec3 angularVelocity_{0.0f};
    detail::BodyProxy* proxy_ = nullptr;
};

// ---- colliders --------------------------------------------------------------

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Behaviour {
  public:
    Collider() = default;
    // A copy takes the settings only.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    // Local offset of the shape from the object's origin (scaled with the object).
    Vec3 center() const { return center_; }
    void setCenter(Vec3 local);

    // World-space box around the shape at its transform's current pose.
    Bounds bounds() const;
    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape shape() const = 0;
    void describe(nlohmann::json& out) const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // The shape's size changed: rebuilt before the next step or query.
    void shapeChanged();

  private:
    friend class detail::BulletPhysics;
    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    detail::ColliderProxy* proxy_ = nullptr;
};

class BoxCollider final : public Collider {
    CC_COMPONENT(BoxCollider)
  public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);
    ColliderShape shape() const override { return ColliderShape::Box; }
    void describe(nlohmann::json& out) const override;

  private:
    Vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
    CC_COMPONENT(SphereCollider)
  public:
    float radius() const { return radius_; }
    void setRadius(float r);
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    void describe(nlohmann::json& out) const override;

  private:
    float radius_ = 0.5f;
};

enum class Axis { X = 0, Y = 1, Z = 2 };

// Height is end to end, caps included.
class CapsuleCollider final : public Collider {
    CC_COMPONENT(CapsuleCollider)
  public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    Axis direction() const { return direction_; }
    void setDirection(Axis axis);
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    void describe(nlohmann::json& out) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

// A triangle list. Concave meshes serve static and kinematic objects only; on a
// dynamic body set convex, which wraps the vertices in their convex hull.
class MeshCollider final : public Collider {
    CC_COMPONENT(MeshCollider)
  public:
    struct Mesh {
        std::vector<Vec3> vertices;
        std::vector<std::uint32_t> indices;  // three per triangle
    };
    // Rejects (logs, keeps the old mesh) index lists that are not whole
    // triangles or point past the vertices.
    bool setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    const Mesh* mesh() const { return mesh_.get(); }
    std::shared_ptr<const Mesh> sharedMesh() const { return mesh_; }
    bool convex() const { return convex_; }
    void setConvex(bool on);
    ColliderShape shape() const override { return ColliderShape::Mesh; }
    void describe(nlohmann::json& out) const override;

  private:
    std::shared_ptr<const Mesh> mesh_;  // immutable, so copies may share it
    bool convex_ = false;
};

// ---- joints -----------------------------------------------------------------

// Ties the Rigidbody on its own object to another body, or to the world when
// none is connected. The relative pose at the moment the joint first takes
// hold is the one it keeps.
class Joint : public Behaviour {
  public:
    Joint() = default;
    Joint(const Joint& other);
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody* body);
    // Local to this object, scaled with it.
    Vec3 anchor() const { return anchor_; }
    void setAnchor(Vec3 local);
    // Whether the two joined bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);
    // The joint breaks (and its component is destroyed) above this force, N.
    float breakForce() const { return breakForce_; }
    void setBreakForce(float newtons);
    bool broken() const { return broken_; }

    void remapRefs(const CloneMap& map) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // recapture: take the bodies' present relative pose as the one to keep.
    void settingsChanged(bool recapture = false);

  private:
    friend class detail::BulletPhysics;
    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_{0.0f};
    bool enableCollision_ = false;
    float breakForce_ = 0;  // 0: unbreakable
    bool broken_ = false;
    detail::JointProxy* proxy_ = nullptr;
};

class FixedJoint final : public Joint {
    CC_COMPONENT(FixedJoint)
};

class HingeJoint final : public Joint {
    CC_COMPONENT(HingeJoint)
  public:
    struct Limits {
        float min = 0;  // degrees
        float max = 0;
    };
    struct Motor {
        float targetVelocity = 0;  // degrees per second
        float force = 0;           // N·m
    };
    // Local to this object.
    Vec3 axis() const { return axis_; }
    void setAxis(Vec3 local);
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    Limits limits() const { return limits_; }
    void setLimits(Limits limits);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    Motor motor() const { return motor_; }
    void setMotor(Motor motor);
    // Rotation of this body about the axis since the joint took hold, degrees.
    float angle() const;

  private:
    friend class detail::BulletPhysics;
    Vec3 axis_{1.0f, 0.0f, 0.0f};
    bool useLimits_ = false;
    Limits limits_;
    bool useMotor_ = false;
    Motor motor_;
};

// ---- the simulation ---------------------------------------------------------

class Physics {
  public:
    virtual ~Physics() = default;
    // One fixed step: simulate, write poses back, then deliver trigger and
    // collision calls through World::sendTrigger / sendCollision.
    virtual void step(float dt) = 0;

    virtual Vec3 gravity() const = 0;
    virtual void setGravity(Vec3 metresPerSecondSquared) = 0;

    // Nearest hit along the ray within maxDistance. Layers are
    // GameObject::layer (0..31) tested against layerMask. Rays that start
    // inside a shape do not hit it.
    virtual std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                              std::uint32_t layerMask = ~0u,
                                              bool hitTriggers = false) = 0;
    // Every collider along the ray, once each, nearest first.
    virtual std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                               std::uint32_t layerMask = ~0u,
                                               bool hitTriggers = false) = 0;
    // Colliders touching the sphere, in a fixed order.
    virtual std::vector<Collider*> overlapSphere(Vec3 center, float radius,
                                                 std::uint32_t layerMask = ~0u,
                                                 bool hitTriggers = false) = 0;
    // Applies transform changes to the simulation now instead of at the next step.
    virtual void syncTransforms() = 0;
};

std::unique_ptr<Physics> makePhysics(World& world);

}  // namespace cc
