#include "runtime/character/pet_rig.h"

#include <algorithm>
#include <cmath>

#include "runtime/character/rig_math.h"

namespace cc {

namespace {

using namespace rigmath;

constexpr float kTrotStride = 24.0f;  // degrees either side
constexpr float kGallopStride = 38.0f;
// A jump this long between two frames is a placement, not a walk.
constexpr float kTeleport = 3.0f;  // m

float stride(const PetGait& g) {
    return mix(kTrotStride, kGallopStride, g.running);
}

}  // namespace

float petStepCycles(float distance, const PetGait& gait, float legLength) {
    return distance / (4.0f * legLength * std::sin(radians(stride(gait))));
}

PetPose petPose(const PetGait& g, float legLength) {
    // A trot moves diagonal pairs together; a gallop the front pair, then the back.
    constexpr float kTrot[4] = {0.0f, 0.5f, 0.5f, 0.0f};
    constexpr float kGallop[4] = {0.0f, 0.12f, 0.5f, 0.62f};
    PetPose p;
    const float sinStride = std::sin(radians(stride(g)));
    for (int i = 0; i < 4; ++i) {
        const float offset = mix(kTrot[i], kGallop[i], g.running);
        const float phase = g.phase + offset;
        p.legSwing[i] = g.moving * std::asin(sinStride * triangle(phase)) * 360.0f / kTau;
        // The hip drops to keep a slanted planted leg on the ground and rises
        // for a swing: the straight leg has no knee to fold.
        const float f = fraction(phase);
        const float raise = f < 0.5f ? 0.12f * legLength * g.moving * std::sin(kTau * f) : 0.0f;
        p.hipHeight[i] = legLength * std::cos(radians(p.legSwing[i])) + raise;
    }
    const float beat = std::sin(kTau * g.phase);
    p.pitch = g.moving * g.running * 6.0f * beat;
    p.bob = g.moving * (0.012f + 0.02f * g.running) * std::abs(std::sin(kTau * g.phase));
    // Quick and high while it walks along, slow standing, streaming back at a run.
    const float wagRate = mix(1.4f, 3.2f, g.moving * (1 - g.running));
    const float wagSize = mix(mix(22.0f, 30.0f, g.moving), 8.0f, g.running);
    p.tailWag = wagSize * std::sin(kTau * wagRate * g.clock);
    p.tailLift = mix(35.0f, 10.0f, g.running * g.moving);
    return p;
}

void PetRig::OnEnable() {
    placed_ = false;  // it may have been carried anywhere while off
}

void PetRig::LateUpdate() {
    const float dt = float(world().time().deltaTime);
    const Vec3 at = transform().position();
    float distance = 0;
    if (placed_) {
        distance = glm::length(Vec3(at.x - last_.x, 0, at.z - last_.z));
        if (distance > kTeleport) distance = 0;
    }
    last_ = at;
    placed_ = true;
    const Animator* a = animator.get();
    const bool running = a && a->getBool("IsRunning");
    const bool walking = a && a->getBool("IsWalking");
    gait_.moving = approach(gait_.moving, running || walking ? 1.0f : 0.0f, 5.0f, dt);
    gait_.running = approach(gait_.running, running ? 1.0f : 0.0f, 4.0f, dt);
    gait_.phase = fraction(gait_.phase + petStepCycles(distance, gait_, legLength));
    gait_.clock = std::fmod(gait_.clock + dt, 1000.0f);
    pose_ = petPose(gait_, legLength);
    apply();
}

void PetRig::apply() {
    const auto about = [](float degrees, Vec3 axis) {
        return glm::angleAxis(radians(degrees), axis);
    };
    if (!rested_) {
        rested_ = true;
        if (const Transform* t = torso.get()) torsoRest_ = t->localPosition();
        for (const Ref<Transform>& leg : legs)
            legRest_.push_back(leg ? leg->localPosition() : Vec3(0.0f));
    }
    if (Transform* t = torso.get()) {
        t->setLocalPosition(torsoRest_ + Vec3(0, pose_.bob, 0));
        t->setLocalRotation(about(-pose_.pitch, {1, 0, 0}));
    }
    for (std::size_t i = 0; i < legs.size() && i < 4 && i < legRest_.size(); ++i)
        if (Transform* t = legs[i].get()) {
            t->setLocalPosition({legRest_[i].x, pose_.hipHeight[i], legRest_[i].z});
            t->setLocalRotation(about(-pose_.legSwing[i], {1, 0, 0}));
        }
    // The tail's mesh runs along +Z: turned round to point back, then raised.
    if (Transform* t = tail.get())
        t->setLocalRotation(about(180.0f + pose_.tailWag, {0, 1, 0}) *
                            about(-pose_.tailLift, {1, 0, 0}));
}

void PetRig::fields(FieldVisitor& f) {
    f("animator", animator, required);
    f("torso", torso, required);
    f("tail", tail, required);
    f("legs", legs);
    f("legLength", legLength);
    f.shown("phase", gait_.phase);
    f.shown("moving", gait_.moving);
    f.shown("running", gait_.running);
}

}  // namespace cc
