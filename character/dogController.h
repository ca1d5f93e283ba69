#pragma once
// The dog companion on a granted pet: follows the walking character at an
// offset (walking or running with it), and on a throw runs to the ball, takes
// it (the ball is removed) and runs back to the character's side before it
// follows again.
//
// States: following -> (throw; after 0.65 s) fetching -> (ball reached)
// returning -> (back at the character) following. `nextBall` blocks further
// throws from the tap until the dog is back. A ball removed by anything else
// during a fetch leaves the dog standing in the fetch state until it is
// disabled and enabled again.
#include "platform/engine.h"

namespace cc {

class Animator;
class AudioSource;

class dogController final : public Behaviour {
    CC_COMPONENT(dogController)
  public:
    static constexpr double kBarkDelay = 0.5;       // s after the throw starts
    static constexpr double kReleaseDelay = 0.15;   // s after the bark
    static constexpr float kThrowImpulse = 10;      // N·s along the character's forward
    static constexpr float kPickUpDistance = 0.5f;  // m from the ball's target point
    static constexpr float kBackDistance = 0.1f;    // m from the return point

    Ref<Transform> player;
    Ref<Animator> playerAnim;
    float distanceFromPlayer = 2;  // m to the character's right while following
    float forwardDistance = 2;     // m ahead while following and returning
    float upwardDistance = 1;      // m up while following, fetching and returning
    float walkSpeedThreshold = 1;  // m/s: slower walks, faster runs
    float followSpeed = 5;         // 1/s, smoothing of the follow
    float fetchSpeed = 10;         // m/s to the ball
    float returnSpeed = 5;         // m/s back to the character
    Ref<Animator> dogAnimator;     // bools "IsRunning", "IsWalking"
    Ref<GameObject> ballPrefab;    // a template: a ball with a rigid body
    Ref<GameObject> ball;          // the ball thrown, in flight or on the ground
    bool isFollowingPlayer = true;
    bool isFetchingBall = false;
    bool nextBall = false;  // a throw is under way
    Ref<AudioSource> dogSound;
    bool adShow = false;  // set by the first throw after each return

    void OnEnable() override;
    void FixedUpdate() override;

    void ballThrowing();
    void THROW();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    Sequence throwBall();
    void follow(Transform& p, float dt);
    void fetch(float dt);
    void comeBack(Transform& p, float dt);
    void setGait(bool running, bool walking);
    const char* state() const;
};

}  // namespace cc
