#pragma once
// The bike package: a motorbike on real physics that balances itself, its
// follow camera and a reader for its on-screen pedals.
//
// The bike is one rigid body riding on two suspension rays. The ground's forces
// act on the line through the centre of mass, so they never tip the bike over;
// a balance controller holds it upright and leans it into turns by the lean a
// real rider would take (tan lean = lateral acceleration / g), up to maxLean.
//
// The bike takes its controls while it is ridden: canControl is set and its
// rider object, if it has one, is shown. Otherwise it stands parked with its
// brakes on. Held inputs (Drivable) drive it either way.
#include <array>

#include "platform/drive_input.h"
#include "platform/engine.h"
#include "platform/follow_camera.h"
#include "platform/ui.h"

namespace cc {

class Rigidbody;

// Tunables; SI units unless a field says otherwise.
struct BikeTuning {
    float maxDriveForce = 1800;        // N at the rear tyre from a standstill
    float enginePower = 45000;         // W: at speed the drive force is power / speed
    float maxSpeedKmh = 150;           // no drive beyond this
    float reverseSpeedKmh = 12;        // the brake pressed at a standstill backs up to this
    float brakeForce = 3600;           // N, both tyres together
    float rollingResistance = 0.015f;  // of each tyre's load
    float airDrag = 0.35f;             // N per (m/s)²

    float maxSteerAngle = 30;       // degrees, at a standstill
    float highSpeedSteerAngle = 5;  // degrees, at highSpeedKmh and above
    float highSpeedKmh = 110;
    float steerRate = 4;  // full steering travel per second, either way

    float grip = 1.1f;            // tyre friction coefficient
    float handbrakeGrip = 0.45f;  // rear tyre's while the handbrake is held
    float wheelRadius = 0.33f;
    float suspensionTravel = 0.25f;  // m the wheel hangs below its mount at full droop
    float springStiffness = 18000;   // N/m, each wheel
    float springDamping = 1400;      // N·s/m, each wheel

    float maxLean = 25;           // degrees into a turn
    float balanceStiffness = 60;  // 1/s²: how hard the bike is pulled to its lean
    float balanceDamping = 14;    // 1/s
};

// What one wheel's suspension ray found at the last physics step.
struct BikeWheelState {
    bool grounded = false;
    float load = 0;  // N the suspension pushed with
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

class BikeController final : public Behaviour, public Drivable {
    CC_COMPONENT(BikeController)
  public:
    static constexpr int kFront = 0;
    static constexpr int kRear = 1;

    BikeTuning tuning;
    // Suspension mounts, local to the bike; the wheels hang straight down
    // from them along the bike's up axis.
    std::array<Vec3, 2> wheelMounts{Vec3(0, 0.55f, 0.7f), Vec3(0, 0.55f, -0.7f)};
    bool canControl = true;
    Ref<GameObject> rider;     // shown while the player rides
    Ref<Transform> exitPoint;  // where the rider stands after getting off

    // What the on-screen controls hold this frame; read while ridden.
    void setInput(const DriveInput& input) { controls_ = input; }
    // Ridden: canControl, and the rider shown when there is one.
    bool isControlled() const;

    float speed() const { return speedKmh(); }  // km/h, either way
    float forwardSpeed() const;                 // m/s along the heading, negative reversing
    float leanAngle() const;                    // degrees, positive to the right
    float steerAngle() const { return live_.steerAngle; }  // degrees, positive to the right
    const BikeWheelState& wheel(int index) const { return live_.wheels[index == kFront ? 0 : 1]; }
    Rigidbody* body() const;

    // Drivable
    void holdInput(const DriveInput& input) override;
    void releaseInput() override;
    float speedKmh() const override;
    int wheelCount() const override { return 2; }
    int groundedWheels() const override;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void fields(FieldVisitor& f) override;

  private:
    // Simulation state: a copy starts fresh.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        bool holding = false;
        DriveInput held;
        float steer = 0;  // smoothed -1..1
        float steerAngle = 0;
        bool braking = false;         // the brake was down at the last step
        bool reverseOnBrake = false;  // this press began at a standstill
        std::array<BikeWheelState, 2> wheels;
        mutable Ref<Rigidbody> body;  // found on first use
    };

    DriveInput currentInput() const;

    DriveInput controls_;
    Live live_;
};

// The bike's chase camera: close behind, just above the rider.
class BikeCamera final : public FollowCamera {
    CC_COMPONENT(BikeCamera)
  public:
    BikeCamera()
        : FollowCamera(/*distance=*/4.5f, /*height=*/1.8f, /*lookHeight=*/0.9f,
                       /*followRate=*/6) {}
};

// The bike's moving parts, presentation only: the fork and front wheel turn
// with the steering, both wheels roll with the speed, and the rider leans
// further into a turn than the bike (and turns a little with the bars).
// Reads the controller's state; changes nothing it simulates.
class BikeRig final : public Behaviour {
    CC_COMPONENT(BikeRig)
  public:
    Ref<BikeController> bike;
    Ref<Transform> fork;        // turns about its up axis by the steer angle
    Ref<Transform> frontWheel;  // wheels stand along their local Y (rolled onto X)
    Ref<Transform> rearWheel;
    Ref<Transform> rider;
    float riderLean = 0.4f;   // extra lean of the rider, as a share of the bike's
    float riderTurn = 0.25f;  // share of the steer angle the rider turns with

    float wheelAngle() const { return spin_; }  // radians rolled so far
    void LateUpdate() override;
    void fields(FieldVisitor& f) override;

  private:
    float spin_ = 0;
};

// Reads the bike HUD's buttons into the bike each frame; lets go when hidden.
class BikeControls final : public Behaviour {
    CC_COMPONENT(BikeControls)
  public:
    Ref<BikeController> bike;
    Ref<Button> throttle, brake, left, right, handbrake;

    void Update() override;
    void OnDisable() override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
