/*
 * Spins the rotor blades to match the engine, easing a speed share between 0 and 1 and turning
 * both rotors from one shared angle.
 */
#include <algorithm>
#include <cmath>

#include "platform/helicopter.h"

namespace cc {

bool HeliRotors::engineRunning() const {
    const HelicopterController* h = heli.get();
    return h && (h->isControlled() || h->engineForce > 0);
}

void HeliRotors::Update() {
    const float dt = world().time().deltaTime;
    const bool on = engineRunning();
    // A spin-up time of 4 adds a quarter of full speed per second. The floor avoids dividing by
    // zero.
    const float rate = on ? dt / std::max(spinUpTime, 1e-3f) : -dt / std::max(runDownTime, 1e-3f);
    share_ = std::clamp(share_ + rate, 0.0f, 1.0f);
    if (share_ <= 0) return;  // still: leave the blades where they stopped
    constexpr float kTurn = 2 * 3.14159265f;
    // Wrapping after sixteen whole turns keeps the float small without moving the main blades.
    angle_ = std::fmod(angle_ + share_ * fullSpeed * kTurn * dt, kTurn * 16);
    if (Transform* t = mainRotor.get()) t->setLocalRotation(glm::angleAxis(angle_, kUp));
    if (Transform* t = tailRotor.get())
        t->setLocalRotation(glm::angleAxis(std::fmod(angle_ * tailRatio, kTurn), Vec3(1, 0, 0)));
}

void HeliRotors::fields(FieldVisitor& f) {
    f("heli", heli, required);
    f("mainRotor", mainRotor);
    f("tailRotor", tailRotor);
    f("fullSpeed", fullSpeed);
    f("tailRatio", tailRatio);
    f("spinUpTime", spinUpTime);
    f("runDownTime", runDownTime);
    f.shown("speedShare", share_);
}

}  // namespace cc
