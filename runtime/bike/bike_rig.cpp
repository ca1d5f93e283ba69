#include <cmath>

#include "platform/bike.h"

namespace cc {

namespace {

// The wheels' rest pose: a Y-standing wheel rolled onto the bike's X axis.
const Quat kWheelRest = glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1));

}  // namespace

void BikeRig::LateUpdate() {
    BikeController* b = bike.get();
    if (!b) return;
    const float steer = b->steerAngle(), lean = b->leanAngle();
    if (Transform* t = fork.get()) t->setLocalRotation(glm::angleAxis(glm::radians(steer), kUp));
    // Positive spin rolls the top of the wheel forward.
    spin_ = std::fmod(spin_ + b->forwardSpeed() / b->tuning.wheelRadius * world().time().deltaTime,
                      2 * 3.14159265f);
    const Quat roll = glm::angleAxis(spin_, Vec3(1, 0, 0));
    for (Transform* t : {frontWheel.get(), rearWheel.get()})
        if (t) t->setLocalRotation(roll * kWheelRest);
    // A lean to the right (positive) turns the rider's up toward +X: about -Z.
    if (Transform* t = rider.get())
        t->setLocalRotation(glm::angleAxis(glm::radians(riderTurn * steer), kUp) *
                            glm::angleAxis(glm::radians(-riderLean * lean), Vec3(0, 0, 1)));
}

void BikeRig::fields(FieldVisitor& f) {
    f("bike", bike, required);
    f("fork", fork);
    f("frontWheel", frontWheel);
    f("rearWheel", rearWheel);
    f("rider", rider);
    f("riderLean", riderLean);
    f("riderTurn", riderTurn);
    f.shown("wheelAngle", spin_);
}

}  // namespace cc
