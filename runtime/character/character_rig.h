#pragma once
// The walking figure's limbs, posed every frame from its animator's "Speed",
// "Grounded" and "Jump": idle, walk, run and the air pose. Looks only: it
// turns the pivots it is given and touches nothing that collides.
#include "platform/animation.h"
#include "platform/engine.h"

namespace cc {

// Angles in degrees. Swings are forward (+) about the hip or shoulder, spread
// is outward from the body, lean forward about the hips.
struct FigurePose {
    float legSwing[2] = {0, 0};  // left, right
    float legLift[2] = {0, 0};   // 0..1 of the leg drawn up (a swinging step, a tuck)
    float armSwing[2] = {0, 0};
    float armSpread = 0;
    float lean = 0;
    float hipHeight = 0;  // m, feet to hips
    float breath = 0;     // the chest's stretch, 0..~0.02
};

struct FigureGait {
    float speed = 0;  // m/s over the ground
    float phase = 0;  // step cycles so far; one cycle is a step with each foot
    float air = 0;    // 0 on the ground .. 1 in the air pose
    float clock = 0;  // s, for breathing
};

inline constexpr float kFigureWalkSpeed = 1.8f;  // m/s, the character's walk
inline constexpr float kFigureRunSpeed = 5.5f;   // m/s, its run

FigurePose figurePose(const FigureGait& gait, float legLength);
// Step cycles covered by walking `distance` at `speed`: the planted foot
// moves back exactly as fast as the body moves on, so it does not slide.
float figureStepCycles(float distance, float speed, float legLength);

class CharacterRig final : public Behaviour {
    CC_COMPONENT(CharacterRig)
  public:
    Ref<Animator> animator;
    Ref<Transform> hips, chest, head;
    Ref<Transform> armL, armR, legL, legR;
    float legLength = 0.88f;  // m, hip to sole

    const FigureGait& gait() const { return gait_; }
    const FigurePose& pose() const { return pose_; }

    void LateUpdate() override;
    void fields(FieldVisitor& f) override;

  private:
    void apply();

    FigureGait gait_;
    FigurePose pose_;
    float airborneFor_ = 0;
    float sinceJump_ = 1e3f;
    bool jumping_ = false;  // from the jump until it lands
    int jumps_ = -1;        // the animator's jump count last seen; -1 before the first look
};

}  // namespace cc
