#pragma once
// The dog's legs and tail, posed every frame from how far it moved and its
// animator's "IsWalking" / "IsRunning": a trot, a gallop, standing with a
// wagging tail. Looks only: it turns the pivots it is given.
#include <vector>

#include "platform/animation.h"
#include "platform/engine.h"

namespace cc {

// Legs in the order front left, front right, back left, back right.
// Degrees: swings forward (+), the tail's wag sideways and its lift up from
// pointing straight back, the torso's pitch nose up (+).
struct PetPose {
    float legSwing[4] = {0, 0, 0, 0};
    float hipHeight[4] = {0, 0, 0,
                          0};  // m above the ground: planted paws touch it, swinging ones clear it
    float tailWag = 0;
    float tailLift = 0;
    float pitch = 0;
    float bob = 0;  // m, the torso raised
};

struct PetGait {
    float phase = 0;    // step cycles so far
    float moving = 0;   // 0 standing .. 1 in its stride
    float running = 0;  // 0 trot .. 1 gallop
    float clock = 0;    // s
};

PetPose petPose(const PetGait& gait, float legLength);
// Step cycles covered over `distance`, so the planted paws do not slide.
float petStepCycles(float distance, const PetGait& gait, float legLength);

class PetRig final : public Behaviour {
    CC_COMPONENT(PetRig)
  public:
    Ref<Animator> animator;
    Ref<Transform> torso, tail;
    std::vector<Ref<Transform>> legs;  // in PetPose's order
    float legLength = 0.32f;           // m, hip to paw

    const PetGait& gait() const { return gait_; }
    const PetPose& pose() const { return pose_; }

    void OnEnable() override;
    void LateUpdate() override;
    void fields(FieldVisitor& f) override;

  private:
    void apply();

    PetGait gait_;
    PetPose pose_;
    Vec3 last_{0.0f};
    bool placed_ = false;  // last_ holds a position seen while enabled
    Vec3 torsoRest_{0.0f};
    std::vector<Vec3> legRest_;
    bool rested_ = false;
};

}  // namespace cc
