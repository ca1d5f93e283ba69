// Ray casts and overlap queries.
#include <algorithm>
#include <cmath>
#include <functional>

#include "runtime/physics/bullet_physics.h"
#include "runtime/physics/conversions.h"

namespace cc::detail {

namespace {

// Longer rays lose precision in single floats; the city is a few km across.
constexpr float kMaxRayLength = 100000.0f;

// The cast is unchecked: a user pointer found on an object in this world has to be a BulletTag.
// Objects without one give null, which both needsCollision() overrides reject.
const BulletTag* tagOf(const btCollisionObject* o) {
    return static_cast<const BulletTag*>(o->getUserPointer());
}

// One accepted ray hit. The fraction runs from 0 at the ray's start to 1 at its end, and the
// normal is already in world space.
struct Candidate {
    ColliderProxy* proxy;
    float fraction;
    btVector3 normal;
};

}  // namespace

// Bit n of the mask stands for layer n: mask 5 (binary 101) accepts layers 0 and 2. The range test
// has to come before the shift, because shifting a 32-bit value by a negative count or by 32 and
// more is undefined.
bool BulletPhysics::layerPasses(const ColliderProxy& p, std::uint32_t mask) const {
    const int layer = p.collider->gameObject().layer;
    return layer >= 0 && layer < 32 && (mask >> layer) & 1u;
}

RaycastHit BulletPhysics::makeHit(const ColliderProxy& p, const btVector3& point,
                                  const btVector3& normal, float distance) const {
    RaycastHit hit;
    hit.point = toGlm(point);
    // A near-zero normal is passed on as it is, since normalizing would divide by its length.
    hit.normal = toGlm(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = distance;
    hit.collider = p.collider;
    hit.rigidbody = p.body ? p.body->rb : nullptr;
    // A collider that belongs to a body reports the body's transform, so a hit on a child part
    // leads to the moving object; otherwise it is the collider's own.
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &p.collider->transform();
    return hit;
}

namespace {

// Filters by layer and trigger flag per collider, including the parts of a
// compound, which Bullet only tells apart once it has hit them.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    const BulletPhysics& physics;
    // True collects all accepted hits and leaves the ray at full length; false keeps one and
    // shortens the ray to it.
    bool all;
    std::function<bool(const ColliderProxy&)> passes;
    std::vector<Candidate> hits;  // every accepted hit, or the nearest one

    RayCallback(const BulletPhysics& p, bool a, std::function<bool(const ColliderProxy&)> pass)
        : physics(p), all(a), passes(std::move(pass)) {}

    // Coarse test on a whole Bullet object. A tag with a collider can be judged here; a tag
    // without one stands for a body with several parts, which is let through if it has solids and
    // filtered part by part in addSingleResult(). Bullet's own group and mask test is not
    // consulted.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const BulletTag* t = tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!t) return false;  // not a collider of ours
        if (t->collider) return passes(*t->collider);
        return !t->body->solids.empty();
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound, Bullet passes the child's index in m_triangleIndex. A plain convex shape
        // comes without shape info, hence -1.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* p = physics.colliderOf(r.m_collisionObject, child);
        // Returning the fraction unchanged keeps a rejected hit from shortening the ray, so
        // colliders behind it can still be found.
        if (!p || !passes(*p)) return m_closestHitFraction;
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        if (all) {
            hits.push_back({p, r.m_hitFraction, n});
            return m_closestHitFraction;
        }
        // Nearest mode holds at most one hit. A reported tie goes to the lower slot: if slots 7
        // and 3 are both reported at 0.25, 3 is kept in either order.
        if (hits.empty() || r.m_hitFraction < hits[0].fraction ||
            (r.m_hitFraction == hits[0].fraction && p->slot < hits[0].proxy->slot)) {
            hits.assign(1, {p, r.m_hitFraction, n});
            // Bullet clips the rest of the test to this fraction, so farther objects are skipped.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;
    }
};

}  // namespace

std::optional<RaycastHit> BulletPhysics::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) {
    const float len = glm::length(direction);
    // Written as !(x > 0) so that NaN is refused along with zero and negatives; a zero direction
    // would also divide by zero below.
    if (!(len > 0) || !(maxDistance > 0)) return std::nullopt;
    // Queued changes must reach the Bullet world before it is tested, or the ray would meet
    // outdated colliders.
    flush();
    const float dist = std::min(maxDistance, kMaxRayLength);
    // Dividing by len makes the reach independent of the direction's length: direction (0,0,5)
    // with distance 40 ends 40 units away, not 200. An infinite maxDistance has already become
    // kMaxRayLength.
    const btVector3 from = toBt(origin), to = toBt(origin + direction / len * dist);
    RayCallback cb(*this, false, [&](const ColliderProxy& p) {
        return (hitTriggers || !p.trigger) && layerPasses(p, layerMask);
    });
    world_->rayTest(from, to, cb);
    if (cb.hits.empty()) return std::nullopt;
    const Candidate& c = cb.hits[0];
    // Point and distance come from the same fraction: 0.25 on a 40 unit ray is 10 units from the
    // origin.
    return makeHit(*c.proxy, from.lerp(to, c.fraction), c.normal, c.fraction * dist);
}

// Same ray as raycast(), but returns one hit per collider, nearest first.
std::vector<RaycastHit> BulletPhysics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                  std::uint32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0)) return out;
    flush();
    const float dist = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = toBt(origin), to = toBt(origin + direction / len * dist);
    RayCallback cb(*this, true, [&](const ColliderProxy& p) {
        return (hitTriggers || !p.trigger) && layerPasses(p, layerMask);
    });
    world_->rayTest(from, to, cb);
    // A mesh reports every triangle it crosses: keep each collider's nearest.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const Candidate& a, const Candidate& b) {
        // Equal fractions fall back to the slot, so the result order does not follow the order in
        // which Bullet reported them.
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.proxy->slot < b.proxy->slot;
    });
    std::vector<const ColliderProxy*> seen;
    for (const Candidate& c : cb.hits) {
        // The list is sorted, so a collider's first entry is its nearest. A mesh hit at 0.2 and
        // 0.6 with a box at 0.4 gives mesh 0.2, then box 0.4.
        if (std::find(seen.begin(), seen.end(), c.proxy) != seen.end()) continue;
        seen.push_back(c.proxy);
        out.push_back(makeHit(*c.proxy, from.lerp(to, c.fraction), c.normal, c.fraction * dist));
    }
    return out;
}

namespace {

// Gathers the colliders that touch a probe object. Bullet reports contact points, so one collider
// can land in found several times; overlapSphere() removes the repeats.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    const BulletPhysics& physics;
    const btCollisionObject* probe;
    std::function<bool(const ColliderProxy&)> passes;
    std::vector<ColliderProxy*> found;

    OverlapCallback(const BulletPhysics& p, const btCollisionObject* pr,
                    std::function<bool(const ColliderProxy&)> pass)
        : physics(p), probe(pr), passes(std::move(pass)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const BulletTag* t = tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!t) return false;
        if (t->collider) return passes(*t->collider);
        return !t->body->solids.empty();
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // A positive distance is a gap: Bullet also reports points that are merely close. Exactly
        // 0 counts as touching.
        if (cp.getDistance() > 0) return 0;
        // The probe may be on either side of the pair, so the other side is looked up together
        // with its own child index.
        const bool probeFirst = w0->getCollisionObject() == probe;
        ColliderProxy* p = probeFirst ? physics.colliderOf(w1->getCollisionObject(), index1)
                                      : physics.colliderOf(w0->getCollisionObject(), index0);
        if (p && passes(*p)) found.push_back(p);
        return 0;
    }
};

}  // namespace

std::vector<Collider*> BulletPhysics::overlapSphere(Vec3 center, float radius,
                                                    std::uint32_t layerMask, bool hitTriggers) {
    std::vector<Collider*> out;
    if (!(radius > 0)) return out;
    flush();
    // The probe keeps a pointer to the sphere, so the sphere is declared first and outlives it.
    // The probe is passed to contactTest() without being added to the world.
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCallback cb(*this, &probe, [&](const ColliderProxy& p) {
        return (hitTriggers || !p.trigger) && layerPasses(p, layerMask);
    });
    world_->contactTest(&probe, cb);
    // unique() drops neighbouring repeats only, so sorting must come first: slots 5, 2, 5 become
    // 2, 5. It also fixes the order of the result.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->slot < b->slot; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    for (ColliderProxy* p : cb.found) out.push_back(p->collider);
    return out;
}

}  // namespace cc::detail
