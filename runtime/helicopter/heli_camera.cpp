/*
 * Turns held on-screen buttons into helicopter input each frame. Opposite buttons cancel out, and
 * an unassigned button counts as not held.
 */
#include "platform/helicopter.h"

namespace cc {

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
    // Update stops while disabled, so the last input would otherwise stay in force.
    heli->setInput({});
    heli->setCyclic(0, 0);
}

void HeliControls::fields(FieldVisitor& f) {
    f("heli", heli, required);
    f("up", up);
    f("down", down);
    f("yawLeft", yawLeft);
    f("yawRight", yawRight);
    f("forward", forward);
    f("back", back);
    f("left", left);
    f("right", right);
}

}  // namespace cc
