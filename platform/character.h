#pragma once
// The third-person character package: a walking, running and jumping
// character on a capsule rigid body, and its orbiting camera.
//
// The character's object carries a Rigidbody (rotation frozen) and a
// CapsuleCollider whose bottom is the object's origin. Moves are relative to
// the camera: forward is where it looks, flattened. The body has no friction
// of its own; the controller sets its horizontal velocity, within an
// acceleration limit, and gravity does the rest. A ray down from the
// capsule's middle finds the ground.
//
// Input: held walks (Walkable) first; otherwise the axes "Horizontal" and
// "Vertical" with the virtual buttons "Run" and "Jump".
#include <string_view>

#include "platform/drive_input.h"
#include "platform/engine.h"

namespace cc {

class Animator;
class Rigidbody;

struct CharacterTuning {
    float walkSpeed = 1.8f;         // m/s
    float runSpeed = 5.5f;          // m/s
    float groundAcceleration = 20;  // m/s² toward the wanted velocity
    float airAcceleration = 4;      // m/s², steering in the air
    float turnSpeed = 720;          // degrees/s, turning to face the way it moves
    float jumpHeight = 1.1f;        // m
    float groundProbe = 0.2f;       // m below the capsule that still counts as ground
    float maxSlope = 50;            // degrees; steeper is a wall, not ground
};

class ThirdPersonCharacter final : public Behaviour, public Walkable {
    CC_COMPONENT(ThirdPersonCharacter)
  public:
    // Animator parameters written every frame.
    static constexpr std::string_view kSpeedParam = "Speed";        // float, m/s over the ground
    static constexpr std::string_view kGroundedParam = "Grounded";  // bool
    static constexpr std::string_view kJumpTrigger = "Jump";        // trigger, on take-off

    CharacterTuning tuning;
    Ref<Transform> cameraTransform;  // moves are relative to it; world axes without one
    Ref<Animator> animator;          // its own object's when left empty

    // Jumps at the next physics step if standing on the ground.
    void Jump();
    // Horizontal speed over the ground, m/s.
    float speed() const;
    bool isRunning() const { return live_.running; }
    Rigidbody* body() const;

    // Walkable
    void holdWalk(float forward, float right, bool run) override;
    void releaseWalk() override;
    float speedKmh() const override { return speed() * 3.6f; }
    bool grounded() const override { return live_.grounded; }

    const OperationTable& operations() const override;
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void fields(FieldVisitor& f) override;

  private:
    struct Live {  // simulation state: a copy starts fresh
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        bool holding = false;
        float heldForward = 0, heldRight = 0;
        bool heldRun = false;
        bool jumpRequested = false;
        bool grounded = false;
        bool running = false;
        float airborneFor = 0;        // s since take-off; the ground is ignored just after
        mutable Ref<Rigidbody> body;  // found on first use
    };

    void groundCheck(Rigidbody& rb);
    Vec3 wantedVelocity(bool& run) const;

    Live live_;
};

// Orbits its target at a distance, looking at a point above it; yaw and pitch
// follow the axes "Mouse X" and "Mouse Y" (degrees per unit). Pulls in when a
// wall stands between the target and the camera. Moves its own object in
// LateUpdate; starts behind the target when shown or given a new target.
class ThirdPersonCamera final : public Behaviour {
    CC_COMPONENT(ThirdPersonCamera)
  public:
    Ref<Transform> target;
    float distance = 4;
    float pivotHeight = 1.6f;  // the point looked at, above the target's origin
    float yaw = 0;             // degrees; 0 looks along +Z
    float pitch = 15;          // degrees, looking down
    float minPitch = -20, maxPitch = 70;
    float lookSensitivity = 3;  // degrees per unit of the look axes
    float wallMargin = 0.2f;    // m kept clear of walls

    // Puts the camera behind the target, level with its heading.
    void snapBehind();
    void OnEnable() override { followed_ = nullptr; }
    void LateUpdate() override;
    void fields(FieldVisitor& f) override;

  private:
    const Transform* followed_ = nullptr;  // compared only, never read
};

}  // namespace cc
