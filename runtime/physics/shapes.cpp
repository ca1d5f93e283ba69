/*
 * Turns a collider and its lossy scale into a Bullet shape with a volume, and finds the world box
 * around a collider's current pose. buildShape takes box and sphere sizes from localHalfExtents
 * and capsule sizes from capsuleDims, and hands meshes to buildMesh; colliderBounds measures the
 * first three with the same helpers and walks the vertices of a mesh. Scale is baked into the
 * shape, so a change of scale needs a new one. Position, rotation and center are not in it:
 * whoever places the shape adds the offset from scaledCenter.
 */
#include "runtime/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "runtime/physics/conversions.h"

namespace cc::detail {

namespace {

constexpr float kMinExtent = 1e-3f;  // metres; Bullet misbehaves on flat shapes
constexpr float kDefaultMargin = 0.04f;

float maxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

// Radius and cylinder length of a capsule after scaling, along its own axis.
struct CapsuleDims {
    float radius;
    float cylinder;
};
// The radius follows the larger of the two scales across the axis, and the caps are taken out of
// the scaled height. Radius 0.5 and height 2 along Y at scale 1 give a cylinder of 1; at scale (3,
// 1, 1) the radius is 1.5, 2 - 3 is negative, and the cylinder becomes 0, which leaves a sphere.
CapsuleDims capsuleDims(const CapsuleCollider& c, Vec3 s) {
    const int axis = int(c.direction());
    const float along = std::abs(s[axis]);
    const float across = maxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = std::max(kMinExtent, c.radius() * across);
    const float height = c.height() * along;
    return {radius, std::max(0.0f, height - 2.0f * radius)};
}

// Half extents of the shape around its center, in the object's axes, scaled.
Vec3 localHalfExtents(const Collider& collider, Vec3 s) {
    switch (collider.shape()) {
        case ColliderShape::Box:
            return glm::abs(static_cast<const BoxCollider&>(collider).size() * s) * 0.5f;
        case ColliderShape::Sphere: {
            // A sphere cannot become an ellipsoid, so the largest scale wins: radius 0.5 at (1, 2,
            // -3) gives 1.5.
            const float r = static_cast<const SphereCollider&>(collider).radius() *
                            std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            return Vec3(r);
        }
        case ColliderShape::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            const CapsuleDims d = capsuleDims(c, s);
            Vec3 h(d.radius);
            h[int(c.direction())] += d.cylinder * 0.5f;
            return h;
        }
        case ColliderShape::Mesh:
            break;
    }
    return Vec3(0.0f);
}

std::unique_ptr<btCollisionShape> capsuleShape(const CapsuleCollider& c, Vec3 s) {
    const CapsuleDims d = capsuleDims(c, s);
    switch (c.direction()) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(d.radius, d.cylinder);
        case Axis::Y:
            return std::make_unique<btCapsuleShape>(d.radius, d.cylinder);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(d.radius, d.cylinder);
    }
    return nullptr;
}

void buildMesh(const MeshCollider& collider, Vec3 s, BuiltShape& out) {
    const MeshCollider::Mesh* mesh = collider.mesh();
    if (!mesh || mesh->indices.empty()) {
        // An empty shape keeps out.shape non-null for a collider without triangles; its volume
        // stays 0.
        out.shape = std::make_unique<btEmptyShape>();
        return;
    }
    if (collider.convex()) {
        auto hull = std::make_unique<btConvexHullShape>();
        Vec3 lo(1e30f), hi(-1e30f);
        for (Vec3 v : mesh->vertices) {
            // Passing false puts off the bounds update, which recalcLocalAabb then does once for
            // all points.
            hull->addPoint(toBt(v), false);
            lo = glm::min(lo, v * s);
            hi = glm::max(hi, v * s);
        }
        hull->recalcLocalAabb();
        hull->setLocalScaling(btVector3(std::abs(s.x), std::abs(s.y), std::abs(s.z)));
        // The volume is that of the scaled points' bounding box, so it is at least the hull's own;
        // the clamp keeps it above zero for flat meshes.
        const Vec3 d = glm::max(hi - lo, Vec3(kMinExtent));
        out.volume = d.x * d.y * d.z;
        out.shape = std::move(hull);
        return;
    }
    // Bullet reads the vertices and indices in place, so the result shares ownership of the mesh
    // to keep them alive.
    out.mesh = collider.sharedMesh();
    btIndexedMesh part;
    part.m_numTriangles = int(mesh->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = int(mesh->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    out.triangles = std::make_unique<btTriangleIndexVertexArray>();
    out.triangles->addIndexedMesh(part, PHY_INTEGER);
    auto bvh = std::make_unique<btBvhTriangleMeshShape>(out.triangles.get(), true);
    if (s == Vec3(1.0f)) {
        out.shape = std::move(bvh);
    } else {
        // The scaled shape only points at the BVH shape, so `unscaled` has to own that one.
        out.shape = std::make_unique<btScaledBvhTriangleMeshShape>(bvh.get(), toBt(s));
        out.unscaled = std::move(bvh);
    }
}

}  // namespace

bool isConcave(const Collider& collider) {
    return collider.shape() == ColliderShape::Mesh &&
           !static_cast<const MeshCollider&>(collider).convex();
}

Vec3 scaledCenter(const Collider& collider, Vec3 lossyScale) {
    return collider.center() * lossyScale;
}

BuiltShape buildShape(const Collider& collider, Vec3 s) {
    BuiltShape out;
    switch (collider.shape()) {
        case ColliderShape::Box: {
            // Clamped so a side of zero still has thickness. Half extents (0.5, 0.5, 0.05) get a
            // margin of 0.01, a fifth of the thinnest; from 0.2 up the default 0.04 applies.
            const Vec3 h = glm::max(localHalfExtents(collider, s), Vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // The margin lies inside the box; it must not exceed the thinnest side.
            box->setMargin(std::min(kDefaultMargin, 0.2f * std::min({h.x, h.y, h.z})));
            out.volume = 8.0f * h.x * h.y * h.z;
            out.shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere: {
            const float r = std::max(kMinExtent, localHalfExtents(collider, s).x);
            out.shape = std::make_unique<btSphereShape>(r);
            out.volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
            break;
        }
        case ColliderShape::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            const CapsuleDims d = capsuleDims(c, s);
            out.shape = capsuleShape(c, s);
            const float pi = std::numbers::pi_v<float>;
            // Cylinder plus two caps that make one sphere, with pi times the squared radius
            // factored out.
            out.volume = pi * d.radius * d.radius * (d.cylinder + 4.0f / 3.0f * d.radius);
            break;
        }
        case ColliderShape::Mesh:
            buildMesh(static_cast<const MeshCollider&>(collider), s, out);
            break;
    }
    return out;
}

Bounds colliderBounds(const Collider& collider) {
    const Transform& t = collider.transform();
    const Vec3 s = t.lossyScale();
    const Quat q = t.rotation();
    const Vec3 p = t.position();
    if (collider.shape() == ColliderShape::Mesh) {
        const MeshCollider::Mesh* mesh = static_cast<const MeshCollider&>(collider).mesh();
        if (!mesh || mesh->vertices.empty()) return {p, Vec3(0.0f)};
        Vec3 lo(1e30f), hi(-1e30f);
        for (Vec3 v : mesh->vertices) {
            const Vec3 w = p + q * (v * s);
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    const glm::mat3 r = glm::mat3_cast(q);
    const Vec3 h = localHalfExtents(collider, s);
    Vec3 e(0.0f);
    // Each rotated axis adds its absolute reach along the world axes: half extents (1, 1, 0)
    // turned 45 degrees about Z give (1.41, 1.41, 0). For a turned sphere or capsule the box may
    // be larger than needed, but not smaller.
    for (int col = 0; col < 3; ++col) e += glm::abs(r[col]) * h[col];
    return {p + q * scaledCenter(collider, s), e};
}

}  // namespace cc::detail
