/*
 * Derives the pose each frame from the rest pose saved in Start() and the absolute game time, so
 * rounding errors do not build up.
 */
#include "props/SpinBob.h"

#include <cmath>

namespace cc {

void SpinBob::Start() {
    rest_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

void SpinBob::Update() {
    const double t = world().time().time;
    // Wrapped in double before narrowing, which keeps the angle precise at large times: 90 degrees
    // a second at 5 s is 450, giving 90.
    const float turn = float(std::fmod(t * double(degreesPerSecond), 360.0));
    // A period of zero or less switches the bob off and avoids dividing by zero.
    const float bob =
        bobPeriod > 0 ? float(std::sin((t / double(bobPeriod) + double(phase)) * 6.283185307179586))
                      : 0.0f;
    transform().setLocalPosition(rest_ + Vec3(0, bobHeight * bob, 0));
    transform().setLocalRotation(eulerDegrees({0, turn, 0}) * restRotation_);
}

void SpinBob::fields(FieldVisitor& f) {
    f("degreesPerSecond", degreesPerSecond);
    f("bobHeight", bobHeight);
    f("bobPeriod", bobPeriod);
    f("phase", phase);
}

}  // namespace cc
