#pragma once
// glm <-> Bullet, and the rigid pose of a transform (scale stays with the shapes).
#include <btBulletDynamicsCommon.h>

#include "platform/engine.h"

namespace cc::detail {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat toGlm(const btQuaternion& q) {
    Quat r;
    r.x = q.x();
    r.y = q.y();
    r.z = q.z();
    r.w = q.w();
    return r;
}

inline btTransform rigidPose(const Transform& t) {
    return btTransform(toBt(t.rotation()), toBt(t.position()));
}

inline btTransform translation(Vec3 offset) {
    return btTransform(btQuaternion::getIdentity(), toBt(offset));
}

}  // namespace cc::detail
