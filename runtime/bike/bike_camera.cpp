/*
 * Polls the buttons every update and passes the bike one DriveInput, with an unset button counting
 * as released.
 */
#include "platform/bike.h"

namespace cc {

void BikeControls::Update() {
    if (!bike) return;
    auto held = [](const Ref<Button>& b) { return b && b->isPressed() ? 1.0f : 0.0f; };
    DriveInput in;
    in.throttle = held(throttle);
    in.brake = held(brake);
    // Right alone steers +1, left alone -1; both held give 1 - 1 = 0.
    in.steer = held(right) - held(left);
    in.handbrake = held(handbrake);
    bike->setInput(in);
}

void BikeControls::OnDisable() {
    // Update no longer runs once disabled, so the last held input is replaced here.
    if (bike) bike->setInput({});
}

void BikeControls::fields(FieldVisitor& f) {
    f("bike", bike, required);
    f("throttle", throttle);
    f("brake", brake);
    f("left", left);
    f("right", right);
    f("handbrake", handbrake);
}

}  // namespace cc
