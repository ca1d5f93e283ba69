/*
 * Places objects in a parent and child tree and converts between local and world space. The pose
 * is kept in local terms, and world values are worked out afresh on each call by walking up the
 * parents. World setters run the other way: they bring the value into the parent's space and hand
 * it to the local setters. Reparenting moves ownership of the object between child and root lists,
 * then restores the pose, reports the change and refreshes the active state.
 */
#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace cc {

namespace {
// Scales the columns of the rotation matrix, which equals translation * rotation * scale: a point
// is scaled first, then turned, then moved.
Mat4 trs(Vec3 p, Quat q, Vec3 s) {
    Mat4 m = glm::mat4_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(p, 1.0f);
    return m;
}
}  // namespace

Transform& Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::compareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Mat4 Transform::localToWorldMatrix() const {
    const Mat4 local = trs(localPosition_, localRotation_, localScale_);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    // Normalizing at each level keeps rounding errors from building up down a deep chain.
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

// Multiplies the scales axis by axis and ignores the rotations between levels, so skew from a
// turned child under an unevenly scaled parent is not expressed.
Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    // The parent's inverse goes on the left, so that parent rotation * local rotation gives back
    // the world rotation.
    setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::changed() {
    gameObject().world().transformChanged(*this);
}

// Takes the highest local version from here up to the root, so a change to a parent can show in
// its whole branch without a write to each child.
std::uint64_t Transform::version() const {
    std::uint64_t v = localVersion_;
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        v = std::max(v, o->transform().localVersion_);
    return v;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return Vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 dir = target - position();
    // A target at our own position gives no direction to normalize, so the rotation stays as it
    // is.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH points +Z at the target, as forward() expects.
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    // The world pose must be read before the detach, while the old parents still define it.
    const Vec3 pos = position();
    const Quat rot = rotation();
    const Vec3 scale = lossyScale();
    World& w = world();
    GameObject& self = gameObject();
    if (newParent && newParent->isChildOf(*this)) return;  // would make a cycle
    Scene* keepScene = self.scene();
    // Watches below move with the branch.
    for (Transform* a = parent(); a && watchedBelow_; a = a->parent())
        a->watchedBelow_ -= watchedBelow_;
    // From here until a child or root list takes it, this pointer alone owns the object. The
    // object itself does not move, so self stays valid.
    std::unique_ptr<GameObject> owned = w.detach(self);
    if (newParent) {
        self.parent_ = &newParent->gameObject();
        self.scene_ = nullptr;
        newParent->gameObject().children_.push_back(std::move(owned));
    } else {
        w.placeRoot(std::move(owned), keepScene ? *keepScene : w.targetSceneForNewRoots());
    }
    // parent() now walks the new chain. With a count of 2, each old ancestor lost 2 above and each
    // new one gains 2 here.
    for (Transform* a = parent(); a && watchedBelow_; a = a->parent())
        a->watchedBelow_ += watchedBelow_;
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        const Transform* p = parent();
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5. An axis where the
        // parent's scale is zero takes the world scale unchanged, avoiding the division.
        const Vec3 ps = p ? p->lossyScale() : Vec3(1.0f);
        setLocalScale(Vec3(ps.x ? scale.x / ps.x : scale.x, ps.y ? scale.y / ps.y : scale.y,
                           ps.z ? scale.z / ps.z : scale.z));
    }
    changed();  // a new parent is a new chain, whatever the numbers say
    const GameObject* p = self.parent();
    // A root has no parent to switch it off, so it counts as having an active one.
    w.refreshActive(self, p ? p->activeInHierarchy() : true);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

int Transform::childCount() const {
    return int(gameObject().children().size());
}

Transform* Transform::child(int index) const {
    auto& kids = gameObject().children();
    if (index < 0 || index >= int(kids.size())) return nullptr;
    return &kids[size_t(index)]->transform();
}

Transform* Transform::find(std::string_view path) const {
    GameObject* o = gameObject().find(path);
    return o ? &o->transform() : nullptr;
}

int Transform::siblingIndex() const {
    const GameObject& self = gameObject();
    const auto& list = self.parent() ? self.parent()->children() : self.scene()->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &self) return int(i);
    return 0;
}

void Transform::setSiblingIndex(int index) {
    GameObject& self = gameObject();
    auto& list = self.parent() ? self.parent()->children_ : self.scene()->roots_;
    const int from = siblingIndex();
    // The index is where the object ends up after its removal: moving A to 2 in A B C D gives B C
    // A D. The upper limit, size - 1, is then the end of the shortened list.
    index = std::clamp(index, 0, int(list.size()) - 1);
    auto moved = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(moved));
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as its own child; setParent relies on that
    // to refuse itself as parent.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

void Transform::fields(FieldVisitor& f) {
    f.shown("position", position());
    f.shown("rotation", eulerAngles());
    if (localScale_ != Vec3(1.0f)) f.shown("scale", localScale_);
}

}  // namespace cc
