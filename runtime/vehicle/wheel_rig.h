#pragma once
// The raycast vehicles behind WheelColliders.
//
// One WheelRig per chassis Rigidbody groups the enabled WheelColliders under
// it. A rig is a Bullet action, stepped inside the physics step after the
// bodies moved. There it:
//   - checks the chassis's btRigidBody (it is replaced when the Rigidbody is
//     disabled and enabled again) and skips the step while the chassis is
//     missing, kinematic or asleep: a parked car costs nothing;
//   - (re)builds its btRaycastVehicle when the chassis body or its set of
//     wheels changed;
//   - puts a car that stands still on its wheels to sleep itself (see settle());
//   - copies each wheel's settings and the controller's drive, brake and
//     steering into the vehicle (mounts in the chassis's centre-of-mass frame,
//     which the physics may move), runs the vehicle, and writes every wheel's
//     contact state back to its component.
// Components are only read and written inside the step, never created or
// destroyed there, and a rig touches no body but its chassis.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/physics.h"
#include "platform/vehicle.h"

namespace cc::detail {

class ChassisRaycaster;

class WheelRig final : public btActionInterface {
  public:
    explicit WheelRig(Rigidbody& chassis);
    ~WheelRig() override;

    Rigidbody* chassis() const { return chassis_.get(); }
    void add(WheelCollider& wheel);
    bool remove(WheelCollider& wheel);  // whether it had the wheel
    bool empty() const { return wheels_.empty(); }

    void updateAction(btCollisionWorld* world, btScalar dt) override;
    void debugDraw(btIDebugDraw*) override {}

  private:
    void rebuild(btCollisionWorld& world, btRigidBody& body);
    void sync(btScalar dt);
    void writeBack(btScalar dt);
    void settle(btRigidBody& body, btScalar dt);
    Vec3 mountInChassis(const WheelCollider& wheel) const;

    Ref<Rigidbody> chassis_;
    std::vector<Ref<WheelCollider>> wheels_;  // in the order they joined
    std::unique_ptr<ChassisRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    btRigidBody* built_ = nullptr;  // compared only: the body the vehicle was built on
    btTransform comFrame_ = btTransform::getIdentity();
    bool dirty_ = true;
    btVector3 lastPosition_{0, 0, 0};  // centre of mass after the last step
    float restTime_ = 0;               // seconds the car has stood still on its wheels
};

// The rigs of one world.
class WheelRigs {
  public:
    explicit WheelRigs(Physics& physics);
    ~WheelRigs();
    WheelRigs(const WheelRigs&) = delete;
    WheelRigs& operator=(const WheelRigs&) = delete;

    void add(WheelCollider& wheel, Rigidbody& chassis);
    // Takes the wheel off whichever rig has it; an emptied rig goes.
    void remove(WheelCollider& wheel);
    int count() const { return int(rigs_.size()); }

  private:
    btDynamicsWorld* world_;
    std::vector<std::unique_ptr<WheelRig>> rigs_;
};

}  // namespace cc::detail
