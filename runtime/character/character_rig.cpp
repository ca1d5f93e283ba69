#include "runtime/character/character_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/character.h"
#include "runtime/character/rig_math.h"

namespace cc {

namespace {

using namespace rigmath;

// Below this the gait fades into the idle stance.
constexpr float kStepInSpeed = 0.4f;
// The smallest stride angle the step clock counts with, so a creeping
// figure's phase does not race.
constexpr float kMinStride = 3.0f;
// Off the ground this long without a jump (a kerb, a slope) before the
// figure takes the air pose.
constexpr float kFallDelay = 0.15f;
// A jump's first frames, while the ground probe may still find the ground.
constexpr float kTakeOff = 0.1f;

float runness(float speed) {
    return std::clamp((speed - kFigureWalkSpeed) / (kFigureRunSpeed - kFigureWalkSpeed), 0.0f,
                      1.0f);
}

// The stride half-angle in degrees at `speed`, faded in from standing.
float stride(float speed) {
    const float walkIn = std::clamp(speed / kStepInSpeed, 0.0f, 1.0f);
    const float angle =
        speed <= kFigureWalkSpeed
            ? mix(10.0f, 24.0f, speed / kFigureWalkSpeed)
            : mix(24.0f, 40.0f,
                  std::min((speed - kFigureWalkSpeed) / (kFigureRunSpeed - kFigureWalkSpeed),
                           1.2f));
    return walkIn * angle;
}

Quat aboutX(float degrees) {
    return glm::angleAxis(radians(degrees), Vec3(1, 0, 0));
}
Quat aboutZ(float degrees) {
    return glm::angleAxis(radians(degrees), Vec3(0, 0, 1));
}

}  // namespace

float figureStepCycles(float distance, float speed, float legLength) {
    const float a = radians(std::max(stride(speed), kMinStride));
    return distance / (4.0f * legLength * std::sin(a));
}

FigurePose figurePose(const FigureGait& gait, float legLength) {
    const float speed = std::max(gait.speed, 0.0f);
    const float walkIn = std::clamp(speed / kStepInSpeed, 0.0f, 1.0f);
    const float run = runness(speed);
    const float sinStride = std::sin(radians(stride(speed)));
    const float breathing = 0.5f + 0.5f * std::sin(gait.clock * kTau / 3.2f);

    FigurePose ground;
    for (int leg = 0; leg < 2; ++leg) {
        const float phase = gait.phase + 0.5f * float(leg);
        // The foot's reach ahead of the hip runs straight with the phase.
        const float swing = std::asin(sinStride * triangle(phase)) * 360.0f / kTau;
        ground.legSwing[leg] = swing;
        const float f = fraction(phase);
        ground.legLift[leg] = f < 0.5f ? walkIn * std::sin(kTau * f) : 0.0f;
        // Arms against the leg of their side; held forward, bent, in a run.
        ground.armSwing[1 - leg] = (0.8f + 0.3f * run) * swing + 18.0f * run;
    }
    // The planted leg is as tilted as the other: the hips ride on it.
    ground.hipHeight = legLength * std::cos(radians(ground.legSwing[0]));
    ground.lean = walkIn * (2.0f + 8.0f * run);
    ground.armSpread = 5.0f + (1.0f - walkIn) * 2.0f * breathing;
    ground.breath = (1.0f - walkIn) * 0.015f * breathing;

    if (gait.air <= 0) return ground;
    FigurePose air;
    air.legSwing[0] = 30, air.legSwing[1] = -12;
    air.legLift[0] = 0.6f, air.legLift[1] = 0.1f;
    air.armSwing[0] = air.armSwing[1] = 25;
    air.armSpread = 45;
    air.lean = -4;
    air.hipHeight = legLength;
    const float t = std::min(gait.air, 1.0f);
    FigurePose out;
    for (int i = 0; i < 2; ++i) {
        out.legSwing[i] = mix(ground.legSwing[i], air.legSwing[i], t);
        out.legLift[i] = mix(ground.legLift[i], air.legLift[i], t);
        out.armSwing[i] = mix(ground.armSwing[i], air.armSwing[i], t);
    }
    out.armSpread = mix(ground.armSpread, air.armSpread, t);
    out.lean = mix(ground.lean, air.lean, t);
    out.hipHeight = mix(ground.hipHeight, air.hipHeight, t);
    out.breath = mix(ground.breath, air.breath, t);
    return out;
}

void CharacterRig::LateUpdate() {
    const Animator* a = animator.get();
    if (!a) return;
    const float dt = float(world().time().deltaTime);
    const float speed = std::max(a->getFloat(ThirdPersonCharacter::kSpeedParam), 0.0f);
    // An animator nobody has told about the ground yet stands on it.
    const bool grounded = !a->hasParameter(ThirdPersonCharacter::kGroundedParam) ||
                          a->getBool(ThirdPersonCharacter::kGroundedParam);
    // Counted, not consumed: the trigger is the game's to reset.
    const int jumps = a->triggerCount(ThirdPersonCharacter::kJumpTrigger);
    if (jumps_ >= 0 && jumps > jumps_) jumping_ = true, sinceJump_ = 0;
    sinceJump_ += dt;
    jumps_ = jumps;
    // The take-off shows at once, before the ground probe lets go; ground
    // after that is the landing.
    if (grounded && sinceJump_ > kTakeOff) jumping_ = false;
    airborneFor_ = grounded ? 0.0f : airborneFor_ + dt;
    const bool inAir = jumping_ || (!grounded && airborneFor_ > kFallDelay);
    const float target = inAir ? 1.0f : 0.0f;
    gait_.air =
        std::clamp(gait_.air + std::clamp(target - gait_.air, -dt / 0.15f, dt / 0.1f), 0.0f, 1.0f);
    gait_.speed = speed;
    gait_.phase += figureStepCycles(speed * dt, speed, legLength) * (1.0f - gait_.air);
    gait_.phase = fraction(gait_.phase);  // keeps its precision over a long walk
    gait_.clock = std::fmod(gait_.clock + dt, 1000.0f);
    pose_ = figurePose(gait_, legLength);
    apply();
}

void CharacterRig::apply() {
    if (Transform* t = hips.get()) t->setLocalPosition({0, pose_.hipHeight, 0});
    if (Transform* t = chest.get()) {
        t->setLocalRotation(aboutX(pose_.lean));
        t->setLocalScale({1, 1 + pose_.breath, 1});
    }
    if (Transform* t = head.get()) t->setLocalRotation(aboutX(-0.4f * pose_.lean));
    // Left is -X (the figure faces +Z); a forward swing turns the limb's end to +Z.
    Transform* arms[2] = {armL.get(), armR.get()};
    Transform* legs[2] = {legL.get(), legR.get()};
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        if (arms[i])
            arms[i]->setLocalRotation(aboutZ(side * pose_.armSpread) * aboutX(-pose_.armSwing[i]));
        if (legs[i]) {
            legs[i]->setLocalRotation(aboutX(-pose_.legSwing[i]));
            // Drawn up by a bent knee the straight leg does not have.
            legs[i]->setLocalScale({1, 1 - 0.14f * pose_.legLift[i], 1});
        }
    }
}

void CharacterRig::fields(FieldVisitor& f) {
    f("animator", animator, required);
    f("hips", hips, required);
    f("chest", chest, required);
    f("head", head, required);
    f("armL", armL, required);
    f("armR", armR, required);
    f("legL", legL, required);
    f("legR", legR, required);
    f("legLength", legLength);
    f.shown("phase", gait_.phase);
    f.shown("air", gait_.air);
}

}  // namespace cc
