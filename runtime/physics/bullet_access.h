#pragma once
// Runtime-only access to the Bullet objects behind Physics, for packages built
// on Bullet (the raycast vehicle). Game code never includes this.
//
// Lifetimes: the dynamics world lives as long as its World. A Rigidbody's
// btRigidBody exists while the component is enabled on an active object and
// keeps its address across rebuilds (a collider added or removed, a mass
// change); it is deleted when the component is disabled or destroyed.
//
// Frames: Bullet places a body at its center of mass, which need not be the
// object's origin; see centerOfMassFrame(). Objects you add to the world must
// leave their user pointer null: ours carry our bookkeeping there.
#include "platform/physics.h"

// Declared only, so this header does not need Bullet's include path.
class btDiscreteDynamicsWorld;
class btRigidBody;
class btCollisionObject;
class btTransform;

namespace cc::bullet {

// Pending registrations are built first, so new bodies are in the world.
btDiscreteDynamicsWorld* dynamicsWorld(Physics& physics);
// Null while the body is not simulated.
btRigidBody* rigidBody(Rigidbody& body);
// The Bullet body frame in the object's (unscaled) frame; identity while the
// body is not simulated.
void centerOfMassFrame(Rigidbody& body, btTransform& out);

// What a Bullet hit refers to. `childIndex` is the compound part: a ray's
// LocalShapeInfo::m_triangleIndex or a contact point's m_index0 / m_index1.
Collider* colliderOf(const btCollisionObject* object, int childIndex = -1);
Rigidbody* rigidbodyOf(const btCollisionObject* object);
// Triggers never stop a wheel ray.
bool isTrigger(const btCollisionObject* object, int childIndex = -1);

}  // namespace cc::bullet
