#include <cmath>

#include "platform/helicopter.h"

namespace cc {

Vec3 HeliCamera::place() const {
    const Transform& t = *target;
    Vec3 heading = t.forward();
    heading.y = 0;
    heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : kForward;
    return t.position() - heading * distance + kUp * height;
}

void HeliCamera::snap() {
    if (!target) return;
    followed_ = target.get();
    transform().setPosition(place());
    transform().lookAt(target->position() + kUp * lookHeight);
}

void HeliCamera::LateUpdate() {
    if (!target) return;
    if (target.get() != followed_) return snap();
    const float k = 1.0f - std::exp(-followRate * world().time().deltaTime);
    const Vec3 from = transform().position();
    transform().setPosition(from + (place() - from) * k);
    transform().lookAt(target->position() + kUp * lookHeight);
}

void HeliCamera::remapRefs(const CloneMap& map) {
    map.remap(target);
}

void HeliControls::Update() {
    if (!heli) return;
    auto held = [](const Ref<Button>& b) { return b && b->isPressed() ? 1.0f : 0.0f; };
    DriveInput in;
    in.throttle = held(up);
    in.brake = held(down);
    in.steer = held(yawRight) - held(yawLeft);
    heli->setInput(in);
    heli->setCyclic(held(forward) - held(back), held(right) - held(left));
}

void HeliControls::OnDisable() {
    if (!heli) return;
    heli->setInput({});
    heli->setCyclic(0, 0);
}

void HeliControls::remapRefs(const CloneMap& map) {
    map.remap(heli);
    for (Ref<Button>* b : {&up, &down, &yawLeft, &yawRight, &forward, &back, &left, &right})
        map.remap(*b);
}

}  // namespace cc
