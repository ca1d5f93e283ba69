/*
 * Connects collider components to the physics backend. Enabling registers the collider with its
 * world's BulletPhysics; disabling or destroying it takes it out again. Setters store the new
 * value before calling shapeChanged(), which reaches the backend only while proxy_ is set, so
 * changes to an unregistered collider are just kept in the component.
 */
#include <algorithm>

#include "platform/log.h"
#include "runtime/physics/bullet_physics.h"

namespace cc {

using detail::BulletPhysics;

namespace {

// The proxy is tested first, so an unregistered component's world is not asked for at all.
BulletPhysics* backendOf(const Component& c, const void* proxy) {
    return proxy ? BulletPhysics::of(c.world()) : nullptr;
}

}  // namespace

// Copies the settings but not proxy_, so the copy does not share the original's registration.
Collider::Collider(const Collider& o)
    : Behaviour(o), isTrigger_(o.isTrigger_), center_(o.center_) {}

Collider::~Collider() {
    if (BulletPhysics* b = backendOf(*this, proxy_)) b->removeCollider(*this);
}

void Collider::OnEnable() {
    if (BulletPhysics* b = BulletPhysics::of(world())) b->addCollider(*this);
}

void Collider::OnDisable() {
    if (BulletPhysics* b = backendOf(*this, proxy_)) b->removeCollider(*this);
}

void Collider::shapeChanged() {
    if (BulletPhysics* b = backendOf(*this, proxy_)) b->colliderChanged(*this);
}

void Collider::setIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    shapeChanged();
}

void Collider::setCenter(Vec3 local) {
    if (local == center_) return;
    center_ = local;
    shapeChanged();
}

Bounds Collider::bounds() const {
    return detail::colliderBounds(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    BulletPhysics* b = backendOf(*this, proxy_);
    if (!b) return nullptr;
    // Flushed before proxy_->body is read, so that queued changes are reflected in the answer.
    b->flush();
    return proxy_->body ? proxy_->body->rb : nullptr;
}

// The shape's settings go through setters that rebuild it: shown only.
void Collider::fields(FieldVisitor& f) {
    f.shown("isTrigger", isTrigger_);
    f.shown("center", center_);
    if (Rigidbody* rb = attachedRigidbody()) f.shown("attachedRigidbody", rb->gameObject().path());
}

void BoxCollider::setSize(Vec3 size) {
    // Done before the comparison, so setting (-1,2,3) on a box of (1,2,3) causes no rebuild.
    size = glm::abs(size);
    if (size == size_) return;
    size_ = size;
    shapeChanged();
}

void BoxCollider::fields(FieldVisitor& f) {
    Collider::fields(f);
    f.shown("size", size_);
}

void SphereCollider::setRadius(float r) {
    // Negative radii become 0. So does NaN, because std::max returns its first argument when the
    // comparison is false.
    r = std::max(0.0f, r);
    if (r == radius_) return;
    radius_ = r;
    shapeChanged();
}

void SphereCollider::fields(FieldVisitor& f) {
    Collider::fields(f);
    f.shown("radius", radius_);
}

void CapsuleCollider::setRadius(float r) {
    r = std::max(0.0f, r);
    if (r == radius_) return;
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    h = std::max(0.0f, h);
    if (h == height_) return;
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(Axis axis) {
    if (axis == direction_) return;
    direction_ = axis;
    shapeChanged();
}

void CapsuleCollider::fields(FieldVisitor& f) {
    Collider::fields(f);
    f.shown("radius", radius_);
    f.shown("height", height_);
    f.shown("direction", direction_);
}

// Both checks run before anything is replaced, so a refused mesh leaves the old one in use. Seven
// indices are not whole triangles, and four vertices allow indices 0 to 3. Empty lists pass.
bool MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    const bool whole = indices.size() % 3 == 0;
    const bool inside = std::all_of(indices.begin(), indices.end(),
                                    [&](std::uint32_t i) { return i < vertices.size(); });
    if (!whole || !inside) {
        logError("MeshCollider " + name() + ": " +
                 (whole ? "an index points past the vertices" : "indices are not whole triangles") +
                 "; mesh kept");
        return false;
    }
    // A new immutable mesh replaces the old one as a whole, so a holder of the old pointer still
    // sees matching vertices and indices.
    mesh_ = std::make_shared<const Mesh>(Mesh{std::move(vertices), std::move(indices)});
    shapeChanged();
    return true;
}

void MeshCollider::setConvex(bool on) {
    if (on == convex_) return;
    convex_ = on;
    shapeChanged();
}

void MeshCollider::fields(FieldVisitor& f) {
    Collider::fields(f);
    f.shown("convex", convex_);
    f.shown("triangles", mesh_ ? mesh_->indices.size() / 3 : 0);
}

}  // namespace cc
