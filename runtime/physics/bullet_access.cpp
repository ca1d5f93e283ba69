/*
 * Translates between platform physics objects and their Bullet counterparts. Going in, pending
 * registrations are flushed before a Bullet pointer is handed out; coming back, the user pointer's
 * tag leads from a hit to its collider or body.
 */
#include "runtime/physics/bullet_access.h"

#include <btBulletDynamicsCommon.h>

#include "runtime/physics/bullet_physics.h"

namespace cc::bullet {

using detail::BulletPhysics;
using detail::BulletTag;

namespace {
const BulletTag* tagOf(const btCollisionObject* o) {
    return o ? static_cast<const BulletTag*>(o->getUserPointer()) : nullptr;
}
detail::ColliderProxy* proxyOf(const btCollisionObject* o, int child) {
    return o ? BulletPhysics::colliderOf(o, child) : nullptr;
}
}  // namespace

btDiscreteDynamicsWorld* dynamicsWorld(Physics& physics) {
    // Another Physics implementation gives null.
    auto* b = dynamic_cast<BulletPhysics*>(&physics);
    if (!b) return nullptr;
    b->flush();
    return &b->dynamicsWorld();
}

btRigidBody* rigidBody(Rigidbody& body) {
    BulletPhysics* b = BulletPhysics::of(body.world());
    if (!b) return nullptr;
    b->flush();
    const detail::BodyProxy* p = BulletPhysics::proxyOf(body);
    // A proxy can exist while its body is out of the world, so inWorld is tested too.
    return p && p->inWorld ? p->body.get() : nullptr;
}

void centerOfMassFrame(Rigidbody& body, btTransform& out) {
    // Asking rigidBody() first flushes pending work, so the frame belongs to the current shape.
    const detail::BodyProxy* p = rigidBody(body) ? BulletPhysics::proxyOf(body) : nullptr;
    out = p ? p->comFrame : btTransform::getIdentity();
}

Collider* colliderOf(const btCollisionObject* object, int childIndex) {
    detail::ColliderProxy* p = proxyOf(object, childIndex);
    return p ? p->collider : nullptr;
}

Rigidbody* rigidbodyOf(const btCollisionObject* object) {
    const BulletTag* t = tagOf(object);
    if (!t) return nullptr;
    // A collider's own object answers through its attached body, null when static; a body's object
    // answers directly.
    detail::BodyProxy* b = t->collider ? t->collider->body : t->body;
    return b ? b->rb : nullptr;
}

bool isTrigger(const btCollisionObject* object, int childIndex) {
    detail::ColliderProxy* p = proxyOf(object, childIndex);
    return p && p->trigger;
}

}  // namespace cc::bullet
