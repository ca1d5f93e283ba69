#pragma once
// Bullet shapes for colliders, scaled by their object's lossy scale.
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "platform/physics.h"

namespace cc::detail {

// A shape with whatever it points into; destroyed after the objects using it.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> unscaled;             // BVH under a scaled mesh
    std::unique_ptr<btTriangleIndexVertexArray> triangles;  // views into `mesh`
    std::shared_ptr<const MeshCollider::Mesh> mesh;
    float volume = 0;  // m³, shares a body's mass between its colliders
};

BuiltShape buildShape(const Collider& collider, Vec3 lossyScale);

// True for colliders Bullet cannot put in a compound body: concave meshes.
bool isConcave(const Collider& collider);

// The shape's offset from its object's origin, in the object's rotated but
// unscaled frame.
Vec3 scaledCenter(const Collider& collider, Vec3 lossyScale);

// World box around the collider at its transform's current pose.
Bounds colliderBounds(const Collider& collider);

}  // namespace cc::detail
