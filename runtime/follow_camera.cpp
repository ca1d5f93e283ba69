/*
 * Keeps a camera behind and above its target, easing towards that place after the frame's updates
 * and jumping there when the target changes.
 */
#include "platform/follow_camera.h"

#include <cmath>

namespace cc {

Vec3 FollowCamera::place() const {
    const Transform& t = *target;
    Vec3 heading = t.forward();
    heading.y = 0;
    // A target facing straight up or down has no level heading to normalize, so a fixed one is
    // used.
    heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : kForward;
    return t.position() - heading * distance + kUp * height;
}

void FollowCamera::snap() {
    if (!target) return;
    followed_ = target.get();
    transform().setPosition(place());
    transform().lookAt(target->position() + kUp * lookHeight);
}

void FollowCamera::LateUpdate() {
    if (!target) return;
    if (target.get() != followed_) return snap();
    // The exponential makes the easing independent of frame rate: two half steps cover as much as
    // one whole step.
    const float k = 1.0f - std::exp(-followRate * world().time().deltaTime);
    const Vec3 from = transform().position();
    transform().setPosition(from + (place() - from) * k);
    transform().lookAt(target->position() + kUp * lookHeight);
}

void FollowCamera::fields(FieldVisitor& f) {
    f("target", target);
    f("distance", distance);
    f("height", height);
    f("lookHeight", lookHeight);
    f("followRate", followRate);
}

}  // namespace cc
