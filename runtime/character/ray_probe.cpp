#include "runtime/character/ray_probe.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "runtime/physics/bullet_access.h"
#include "runtime/physics/conversions.h"

namespace cc::bodies {

namespace {

using detail::toBt;
using detail::toGlm;

// Where a ray from a to b (fractions 0..1) first enters a box of half extents
// h centred on the origin; false when it misses or starts inside.
bool enterBox(const btVector3& a, const btVector3& b, const btVector3& h, float& fraction,
              btVector3& normal) {
    float t0 = 0, t1 = 1;
    int axis = -1;
    float side = 0;
    for (int k = 0; k < 3; ++k) {
        const float d = b[k] - a[k];
        if (std::abs(d) < 1e-12f) {
            if (a[k] < -h[k] || a[k] > h[k]) return false;
            continue;
        }
        float near = (-h[k] - a[k]) / d, far = (h[k] - a[k]) / d;
        if (near > far) std::swap(near, far);
        if (near > t0) {
            t0 = near;
            axis = k;
            side = d > 0 ? -1.0f : 1.0f;
        }
        t1 = std::min(t1, far);
        if (t0 > t1) return false;
    }
    if (axis < 0) return false;
    fraction = t0;
    normal = btVector3(0, 0, 0);
    normal[axis] = side;
    return true;
}

struct Callback final : btCollisionWorld::RayResultCallback {
    const Rigidbody* self;
    std::uint32_t mask;
    btVector3 from, to;
    btVector3 normal{0, 1, 0};
    Collider* collider = nullptr;

    Callback(const Rigidbody* s, std::uint32_t m, const btVector3& f, const btVector3& t)
        : self(s), mask(m), from(f), to(t) {
        // Nearer the surface than Bullet's default for the other convex shapes.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool passes(const Collider* c, const btCollisionObject* o, int child) const {
        if (!c || bullet::isTrigger(o, child)) return false;
        const int layer = c->gameObject().layer;
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
    }

    void take(float fraction, const btCollisionObject* o, Collider* c, const btVector3& n) {
        if (fraction >= m_closestHitFraction) return;
        m_closestHitFraction = fraction;
        m_collisionObject = o;
        collider = c;
        normal = n;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Objects other packages put in the world carry no collider of ours.
        if (!o->getUserPointer()) return false;
        if (self && bullet::rigidbodyOf(o) == self) return false;
        if (!RayResultCallback::needsCollision(proxy)) return false;
        // Bullet's convex ray tests lose the surface of a box some hundred
        // metres across (centimetres off, or no hit at all): boxes, the
        // ground among them, are solved here exactly.
        if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        const auto* box = static_cast<const btBoxShape*>(o->getCollisionShape());
        const btTransform inv = o->getWorldTransform().inverse();
        float fraction;
        btVector3 n;
        if (enterBox(inv * from, inv * to, box->getHalfExtentsWithMargin(), fraction, n)) {
            Collider* c = bullet::colliderOf(o, -1);
            // Bullet asks through a const method; the answer is ours to keep.
            if (passes(c, o, -1))
                const_cast<Callback*>(this)->take(fraction, o, c,
                                                  o->getWorldTransform().getBasis() * n);
        }
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = bullet::colliderOf(r.m_collisionObject, child);
        if (passes(c, r.m_collisionObject, child))
            take(r.m_hitFraction, r.m_collisionObject, c,
                 normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        return m_closestHitFraction;
    }
};

}  // namespace

std::optional<ProbeHit> probe(Physics& physics, const Rigidbody* self, Vec3 origin, Vec3 direction,
                              float length, std::uint32_t layerMask) {
    if (!(length > 0)) return std::nullopt;
    btDiscreteDynamicsWorld* world = bullet::dynamicsWorld(physics);
    if (!world) return std::nullopt;
    const btVector3 from = toBt(origin), to = toBt(origin + direction * length);
    Callback cb(self, layerMask, from, to);
    world->rayTest(from, to, cb);
    if (!cb.collider) return std::nullopt;
    ProbeHit hit;
    hit.point = toGlm(from.lerp(to, cb.m_closestHitFraction));
    hit.normal = cb.normal.fuzzyZero() ? kUp : toGlm(cb.normal.normalized());
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = cb.collider;
    hit.rigidbody = cb.collider->attachedRigidbody();
    return hit;
}

}  // namespace cc::bodies
