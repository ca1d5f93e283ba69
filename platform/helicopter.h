#pragma once
// The helicopter package: flight on real physics, its follow camera and a
// reader for its on-screen controls.
//
// Lift is the engine force along the helicopter's up axis: it hovers when the
// engine force equals its weight and climbs with more. The engine force is
// read and set in engine units of 512 N (kHeliNewtonsPerUnit): the game
// compares it with speeds (a speed trap wants ReqSpeed / 2.5 of it), and on
// this scale the 1500 kg helicopter hovers at 28.7 and climbs at full power
// with 62.5, so hovering never passes a 100 km/h trap (40) while a hard climb
// does. A power of two, so the units convert exactly: the flight is the same
// as one worked out in newtons. While
// flown, the collective (throttle up, brake down) asks for a climb rate and
// the engine force spools toward what that needs; the cyclic tilts the
// helicopter (pitch from forward, roll from right) and the pedals (steer) yaw
// it. Left alone, the engine force stays where it was: the game sets it to 0
// when the pilot gets out, and the helicopter settles on its skids.
//
// The helicopter is flown while canControl is set and its control panel, if
// it has one, is shown; held inputs (Drivable) fly it either way. The cyclic
// comes from setCyclic plus the input axes "Vertical" (forward) and
// "Horizontal" (right).
#include <array>

#include "platform/drive_input.h"
#include "platform/engine.h"
#include "platform/follow_camera.h"
#include "platform/ui.h"

namespace cc {

class Rigidbody;

inline constexpr float kHeliNewtonsPerUnit = 512;  // N in one unit of engine force

struct HeliTuning {
    float maxEngineForce = 32000 / kHeliNewtonsPerUnit;  // engine units (32 kN)
    // Engine units per second: how fast the engine force can change (15 kN/s).
    float engineResponse = 15000 / kHeliNewtonsPerUnit;
    float maxClimbRate = 8;       // m/s at full collective up
    float maxDescentRate = 6;     // m/s at full collective down
    float climbResponse = 1.5f;   // 1/s: how firmly the climb rate is held
    float maxTilt = 22;           // degrees of pitch and roll at full cyclic
    float maxYawRate = 70;        // degrees/s at full pedal
    float attitudeStiffness = 3;  // 1/s: how fast tilt errors close
    float attitudeResponse = 6;   // 1/s: how fast the rotation follows
    float horizontalDrag = 2.3f;  // N per (m/s)²
    float verticalDrag = 8;       // N per (m/s)²
    float linearDrag = 300;       // N per m/s, so it stops drifting at low speed
    float skidProbe = 0.15f;      // m below a skid that still counts as ground
};

class HelicopterController final : public Behaviour, public Drivable {
    CC_COMPONENT(HelicopterController)
  public:
    HeliTuning tuning;
    float engineForce = 0;  // lift, in engine units (kHeliNewtonsPerUnit)
    bool canControl = true;
    Ref<GameObject> controlPanel;  // shown while the player flies
    Ref<Transform> exitPoint;      // where the pilot stands after getting out
    Ref<Rigidbody> rigidBody;      // its own body when left empty
    // Bottom of each skid, local; its ground ray starts a little above.
    std::array<Vec3, 2> skids{Vec3(-0.75f, 0.0f, 0.3f), Vec3(0.75f, 0.0f, 0.3f)};

    // What the on-screen controls hold this frame; read while flown.
    void setInput(const DriveInput& input) { controls_ = input; }
    // Pitch forward and roll right, -1..1, added to the input axes.
    void setCyclic(float forward, float right);
    bool isControlled() const;
    // Engine force that holds it level in the air: its weight, in engine units.
    float hoverForce() const;
    float verticalSpeed() const;  // m/s, up positive

    // Drivable: throttle and brake are the collective, steer the pedals.
    void holdInput(const DriveInput& input) override;
    void releaseInput() override;
    float speedKmh() const override;
    int wheelCount() const override { return 2; }  // skids
    int groundedWheels() const override;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void fields(FieldVisitor& f) override;

  private:
    struct Live {  // simulation state: a copy starts fresh
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        bool holding = false;
        DriveInput held;
        std::array<bool, 2> skidGrounded{false, false};
        int restingFor = 0;  // steps parked and still
    };

    bool flown() const { return live_.holding || isControlled(); }
    void probeSkids(Rigidbody& rb);

    DriveInput controls_;
    float cyclicForward_ = 0, cyclicRight_ = 0;
    Live live_;
};

// The rotors, presentation only: they spin up while the engine runs (flown,
// or lifting) and run down once it stops. Changes nothing it simulates.
class HeliRotors final : public Behaviour {
    CC_COMPONENT(HeliRotors)
  public:
    Ref<HelicopterController> heli;
    Ref<Transform> mainRotor;  // turns about its up axis
    Ref<Transform> tailRotor;  // turns about its right axis
    float fullSpeed = 6;       // main rotor turns per second at full speed
    float tailRatio = 4.5f;    // tail rotor turns per main rotor turn
    float spinUpTime = 3;      // seconds from still to full speed
    float runDownTime = 6;     // seconds from full speed to still

    bool engineRunning() const;
    float speedShare() const { return share_; }  // 0 still .. 1 full speed
    void Update() override;
    void fields(FieldVisitor& f) override;

  private:
    float share_ = 0;
    float angle_ = 0;  // main rotor, radians
};

// The helicopter's chase camera: far back and high, for its size.
class HeliCamera final : public FollowCamera {
    CC_COMPONENT(HeliCamera)
  public:
    HeliCamera()
        : FollowCamera(/*distance=*/13, /*height=*/5, /*lookHeight=*/1.5f,
                       /*followRate=*/4) {}
};

// Reads the helicopter HUD's buttons each frame; lets go when hidden.
class HeliControls final : public Behaviour {
    CC_COMPONENT(HeliControls)
  public:
    Ref<HelicopterController> heli;
    Ref<Button> up, down, yawLeft, yawRight;  // collective and pedals
    Ref<Button> forward, back, left, right;   // cyclic

    void Update() override;
    void OnDisable() override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
