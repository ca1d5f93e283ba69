#include "levels/LookAtTargetController.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

namespace cc {

void LookAtTargetController::LateUpdate() {
    const Transform* target = Target.get();
    if (!target) return;
    Transform& self = transform();
    const Vec3 dir = target->position() - self.position();
    if (glm::length(dir) < 1e-6f) return;  // on top of it: no direction to face
    if (!smooth) {
        self.lookAt(target->position());
        return;
    }
    // quatLookAtLH points +Z at the target, as Transform::lookAt does.
    const Quat look = glm::quatLookAtLH(glm::normalize(dir), kUp);
    const float t = std::clamp(world().time().deltaTime * damping, 0.0f, 1.0f);
    self.setRotation(glm::slerp(self.rotation(), look, t));
}

void LookAtTargetController::fields(FieldVisitor& f) {
    f("Target", Target);
    f("smooth", smooth);
    f("damping", damping);
}

}  // namespace cc
