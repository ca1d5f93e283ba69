#include <cmath>

#include "platform/bike.h"

namespace cc {

Vec3 BikeCamera::place() const {
    const Transform& t = *target;
    Vec3 heading = t.forward();
    heading.y = 0;
    heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : kForward;
    return t.position() - heading * distance + kUp * height;
}

void BikeCamera::snap() {
    if (!target) return;
    followed_ = target.get();
    transform().setPosition(place());
    transform().lookAt(target->position() + kUp * lookHeight);
}

void BikeCamera::LateUpdate() {
    if (!target) return;
    if (target.get() != followed_) return snap();
    const float k = 1.0f - std::exp(-followRate * world().time().deltaTime);
    const Vec3 from = transform().position();
    transform().setPosition(from + (place() - from) * k);
    transform().lookAt(target->position() + kUp * lookHeight);
}

void BikeCamera::remapRefs(const CloneMap& map) {
    map.remap(target);
}

void BikeControls::Update() {
    if (!bike) return;
    auto held = [](const Ref<Button>& b) { return b && b->isPressed() ? 1.0f : 0.0f; };
    DriveInput in;
    in.throttle = held(throttle);
    in.brake = held(brake);
    in.steer = held(right) - held(left);
    in.handbrake = held(handbrake);
    bike->setInput(in);
}

void BikeControls::OnDisable() {
    if (bike) bike->setInput({});
}

void BikeControls::remapRefs(const CloneMap& map) {
    map.remap(bike);
    map.remap(throttle);
    map.remap(brake);
    map.remap(left);
    map.remap(right);
    map.remap(handbrake);
}

}  // namespace cc
