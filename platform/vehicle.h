#pragma once
// The car package: cars on Bullet's raycast vehicle, their wheels, fuel,
// nitro and aerodynamics, the player's vehicle registry with the package's
// settings, a chase camera, the on-screen input reader and a paint customiser.
//
// A car is a tree: a root with a Rigidbody (the chassis, real mass), its
// colliders, a CarController, an Aerodynamics and a FuelTank, and one child
// per wheel with a WheelCollider. WheelColliders work on their own: whatever
// has them under a Rigidbody rides on its suspension, with or without an
// enabled controller, so a parked car stands on its wheels with its brakes
// on. The controller turns pedals into drive, brake and steering for them.
//
// Units are SI (metres, kilograms, seconds, newtons); speeds the game reads
// are km/h. The car's frame is the world's: +X right, +Y up, +Z forward.
// Everything runs at the fixed physics step and is deterministic.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/drive_input.h"
#include "platform/engine.h"

namespace cc {

class Collider;
class Image;
class MeshRenderer;
class Rigidbody;
struct Collision;
class Slider;
class CarController;
class WheelCollider;
struct CarAxle;

namespace detail {
class WheelRig;
class WheelRigs;
}  // namespace detail

// ---- hooks ------------------------------------------------------------------

// Calls the game adds to the package. Each hook belongs to an owner and runs
// only while the owner lives; a copied component starts with none.
template <class... Args>
class Hooks {
  public:
    Hooks() = default;
    Hooks(const Hooks&) {}
    Hooks& operator=(const Hooks&) { return *this; }

    void add(const Object& owner, std::function<void(Args...)> fn) {
        if (fn) entries_.push_back({owner.liveness(), std::move(fn)});
    }
    // Hooks added while calling run from the next call. (A deque: adding one
    // never moves the hook that is running.)
    void call(Args... args) {
        bool dead = false;
        ++depth_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (entries_[i].owner->alive)
                entries_[i].fn(args...);
            else
                dead = true;
        }
        // Gone owners' hooks are dropped by the outermost call only.
        if (--depth_ == 0 && dead)
            std::erase_if(entries_, [](const Entry& e) { return !e.owner->alive; });
    }
    int count() const { return int(entries_.size()); }

  private:
    struct Entry {
        std::shared_ptr<Liveness> owner;
        std::function<void(Args...)> fn;
    };
    std::deque<Entry> entries_;
    int depth_ = 0;
};

// ---- settings, presets and the player's vehicle ------------------------------

// Where the on-screen input reader takes steering from.
enum class MobileController {
    TouchScreen = 0,    // the left and right buttons
    Gyro = 1,           // the device's sideways tilt
    SteeringWheel = 2,  // an input axis written by the steering-wheel control
};

// How a car handles, on top of its own tuning. Selected by index, per car or
// for every car at once (VehicleSceneManager::setHandlingPreset).
struct HandlingPreset {
    const char* name;
    float frontGrip;       // multiplies the front wheels' grip
    float rearGrip;        // multiplies the rear wheels' grip
    float steerLock;       // multiplies the steering lock
    float stability;       // 0..1: how strongly yaw is damped while the car slides
    float counterSteer;    // 0..1: automatic opposite lock while the car slides
    float handbrakeGrip;   // rear grip multiplier with the handbrake fully on
    bool tractionControl;  // drive force held within what the tyres can take
};

// 0 standard, 1 grip, 2 arcade, 3 drift.
std::span<const HandlingPreset> handlingPresets();

// One per world, on a persistent object created on first use. Holds the
// package's settings, the player's vehicle and the world-wide hooks.
class VehicleSceneManager final : public Behaviour {
    CC_COMPONENT(VehicleSceneManager)
  public:
    static constexpr const char* kObjectName = "VehicleSceneManager";

    VehicleSceneManager();
    // A copy takes the settings only.
    VehicleSceneManager(const VehicleSceneManager& o);
    ~VehicleSceneManager() override;

    // The world's manager, created (on a persistent object) when missing.
    static VehicleSceneManager& of(World& world);
    // The world's manager, or null; never creates one.
    static VehicleSceneManager* find(const World& world);

    // The car the player is at or in. Set when the character walks up to a
    // car; empty on foot away from cars.
    CarController* activePlayerVehicle() const { return active_.get(); }
    void setActivePlayerVehicle(CarController* car);
    // The player takes the car: it becomes the active player vehicle and the
    // chase cameras without a target of their own follow it.
    void registerPlayer(CarController& car);
    // The player leaves it: no active player vehicle, nothing registered.
    void deRegisterPlayer();
    bool playerRegistered() const { return registered_ && active_; }

    // Read by the on-screen input reader every frame.
    MobileController mobileController = MobileController::TouchScreen;
    // Index of handlingPresets() every car follows, or -1 until one is chosen
    // (each car then keeps its own). False, and nothing changes, for an
    // index that is not a preset.
    bool setHandlingPreset(int index);
    int handlingPreset() const { return handlingPreset_; }

    // Every frame, for each axle of each enabled car, after the wheels'
    // ground check of the last physics step.
    Hooks<CarController&, const CarAxle&> onAxleUpdate;
    // The end of a car's collision handling, with the contact (its
    // relativeVelocity is the impact speed).
    Hooks<CarController&, const Collision&> onCollision;

    void fields(FieldVisitor& f) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    friend class WheelCollider;
    detail::WheelRigs& rigs();

    Ref<CarController> active_;
    bool registered_ = false;
    int handlingPreset_ = -1;
    std::unique_ptr<detail::WheelRigs> rigs_;
};

// ---- wheels -------------------------------------------------------------------

// A wheel on a suspension ray, hanging from its object's position straight
// down along the chassis's up axis. Needs a Rigidbody on an ancestor (or its
// own object) when it is enabled; that body is the chassis. Not a physics
// Collider: it takes no part in contacts or ray casts of others.
//
// The object's scale scales the wheel: radius × |lossy scale y| (the game
// grows the front wheels during nitro). Disabling it takes it off the car.
class WheelCollider final : public Behaviour {
    CC_COMPONENT(WheelCollider)
  public:
    WheelCollider() = default;
    // A copy takes the settings; it starts off the ground.
    WheelCollider(const WheelCollider& o);

    float radius = 0.34f;              // m, before the object's scale
    float suspensionDistance = 0.25f;  // m the wheel hangs below its mount at full droop
    float spring = 35000;              // N/m
    float damperCompression = 3500;    // N·s/m while compressing
    float damperRelaxation = 4500;     // N·s/m while extending
    float grip = 1.1f;                 // tyre friction coefficient
    float rollingResistance = 0.015f;  // of the wheel's load, while neither driven nor braked
    float rollInfluence = 0.25f;       // 0..1: how much cornering force rolls the body
    float maxSuspensionForce = 0;      // N; 0: 1.5 times the car's weight
    // Posed each frame with the suspension, steering and spin (the wheel mesh).
    Ref<Transform> visual;

    // Set by a controller each physics step. A braked wheel is not driven.
    float driveForce = 0;  // N at the tyre along the wheel's heading, negative backwards
    float brakeForce = 0;  // N, most the brakes hold back
    float steerAngle = 0;  // degrees, positive to the right
    float gripScale = 1;   // multiplies grip (handling presets, handbrake)

    // State after the last physics step.
    bool isGrounded() const { return state_.grounded; }
    Vec3 contactPoint() const { return state_.point; }
    Vec3 contactNormal() const { return state_.normal; }
    // 0 hanging free .. 1 pushed up to its mount.
    float compression() const { return state_.compression; }
    float suspensionForce() const { return state_.load; }  // N
    float rpm() const { return state_.rpm; }
    // 0 full grip .. 1 sliding.
    float skid() const { return state_.skid; }
    float effectiveRadius() const;
    Rigidbody* attachedRigidbody() const { return state_.chassis.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void fields(FieldVisitor& f) override;

  private:
    friend class detail::WheelRig;
    struct State {
        bool grounded = false;
        Vec3 point{0.0f};
        Vec3 normal{0.0f, 1.0f, 0.0f};
        float compression = 0;
        float suspensionLength = 0;  // m below the mount, as last simulated
        float load = 0;
        float rpm = 0;
        float skid = 0;
        float spin = 0;      // radians the wheel has turned
        float steering = 0;  // degrees, as last simulated
        Ref<Rigidbody> chassis;
    };
    struct Pose {
        float drop = -1, steering = 0, spin = 0;
    };
    State state_;
    Pose posed_;  // what the visual shows, so still wheels cost nothing
    Quat visualRest_{1, 0, 0, 0};
    Ref<VehicleSceneManager> manager_;
};

// Two wheels side by side and what the controller does with them.
struct CarAxle {
    Ref<WheelCollider> leftWheel;
    Ref<WheelCollider> rightWheel;
    bool powered = false;     // the engine drives it
    bool steered = false;     // the steering turns it
    bool handbrake = false;   // the handbrake acts on it
    float brakeShare = 0.5f;  // share of the car's brake force

    // Both wheels exist and are enabled, and neither touches the ground.
    bool airborne() const;

    void fields(FieldVisitor& f) {
        f("leftWheel", leftWheel, required);
        f("rightWheel", rightWheel, required);
        f("powered", powered);
        f("steered", steered);
        f("handbrake", handbrake);
        f("brakeShare", brakeShare);
    }
};

// ---- the car ------------------------------------------------------------------

// Tunables of a car; SI units unless a field says otherwise.
struct CarTuning {
    // Engine: power at peakPowerRpm; the torque curve rises from idle to its
    // peak at peakTorqueRpm and falls to the limiter at maxRpm.
    float enginePower = 150000;  // W
    float idleRpm = 900;
    float peakTorqueRpm = 4000;
    float peakPowerRpm = 5800;
    float maxRpm = 6800;
    // Automatic gearbox.
    std::vector<float> gearRatios{3.4f, 2.2f, 1.55f, 1.2f, 0.98f, 0.8f};
    float reverseRatio = 3.3f;
    float finalDrive = 3.7f;
    float efficiency = 0.85f;  // of engine torque that reaches the tyres
    float upshiftRpm = 6200;
    float downshiftRpm = 2800;
    float maxSpeedKmh = 220;  // no drive beyond, but with nitro 20% more
    float maxReverseKmh = 35;
    float engineBrakeForce = 900;  // N at the powered wheels off the throttle

    float brakeForce = 11000;        // N, the whole car at full pedal
    float handbrakeForce = 8000;     // N, shared by the handbrake axles
    float parkingBrakeForce = 6000;  // N over all wheels while nobody drives

    // Steering lock falls from maxSteerAngle at a standstill to
    // highSpeedSteerAngle at highSpeedKmh and above.
    float maxSteerAngle = 36;       // degrees
    float highSpeedSteerAngle = 9;  // degrees
    float highSpeedKmh = 140;
    float steerRate = 160;  // degrees per second the wheels turn toward the input

    float nitroForce = 5000;    // N pushing the car forward while nitro burns
    float nitroDrain = 0.2f;    // gauge per second while burning (5 s from full)
    float nitroRefill = 0.08f;  // gauge per second once the pedal is let go
};

// A car's controller. Drives its axles' wheels from the pedals: the
// on-screen input reader's (setInput, each frame) or, overriding them, held
// inputs (Drivable: the console and tests). The pedals act only while
// canControl is set and the controller enabled; otherwise the parking brake
// holds the car. Without the engine running there is no drive.
class CarController final : public Behaviour, public Drivable {
    CC_COMPONENT(CarController)
  public:
    CarController() = default;
    // A copy takes the settings; it starts at rest in first gear.
    CarController(const CarController& o);

    CarTuning tuning;
    std::vector<CarAxle> axles;  // front first
    int handlingPreset = 0;      // own choice; the manager's overrides it once set

    bool canControl = true;  // the player (or a script) may drive it
    bool engineRunning = true;

    void startEngine();
    void killEngine();

    // What the on-screen controls hold this frame; counts for one frame.
    void setInput(const DriveInput& input);
    // The pedals acted on at the last physics step (zero without control).
    const DriveInput& input() const { return live_.acted; }
    float throttleInput() const { return live_.acted.throttle; }
    float brakeInput() const { return live_.acted.brake; }
    float steerInput() const { return live_.acted.steer; }
    float handbrakeInput() const { return live_.acted.handbrake; }
    float nitroInput() const { return live_.acted.nitro; }
    // The pedals act: canControl set and the controller enabled on an active object.
    bool isControlled() const;

    // km/h along the car's floor, either way (a resting car reads 0).
    float speed() const { return speedKmh(); }
    float forwardSpeed() const;              // m/s along the heading, negative backing up
    int gear() const { return live_.gear; }  // 1.. forward, -1 reverse
    float engineRpm() const { return live_.rpm; }
    float steerAngle() const { return live_.steerAngle; }  // degrees, positive to the right
    int appliedHandlingPreset() const;

    // The nitro gauge: 1 full .. 0 empty. Burns while the nitro pedal is
    // held and anything is left, refills slowly once it is let go.
    float nitroFill() const { return live_.nitroFill; }
    void setNitroFill(float fill);
    bool nitroBurning() const { return live_.nitroBurning; }

    Rigidbody* rigidbody() const;
    // Moves the car to a pose at once, keeping its velocity or stopping it.
    void transport(Vec3 position, Quat rotation, bool keepVelocity);

    // Drivable
    void holdInput(const DriveInput& input) override;
    void releaseInput() override;
    float speedKmh() const override;
    int wheelCount() const override;
    int groundedWheels() const override;

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    // Simulation state: a copy starts fresh.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        DriveInput fed;  // from the input reader
        std::int64_t fedFrame = -2;
        bool holding = false;
        DriveInput held;
        DriveInput acted;
        int gear = 1;
        float rpm = 0;
        float steerAngle = 0;
        float nitroFill = 1;
        bool nitroBurning = false;
        bool brakeWasHeld = false;
        bool brakeFromStandstill = false;
        Ref<Rigidbody> body;
        Ref<VehicleSceneManager> manager;
    };

    DriveInput pedals() const;
    void applyParkingBrake();
    void drive(const DriveInput& in, const HandlingPreset& preset);

    Live live_;
};

// ---- aerodynamics ---------------------------------------------------------------

// Air drag and down-force, every physics step. Tells whether the car is in the
// air, takes a ground flag from the game's ground probe, and calls its
// down-force hooks (the game's probe) each step before it applies its forces.
class Aerodynamics final : public Behaviour {
    CC_COMPONENT(Aerodynamics)
  public:
    // The car's wheels; the first two are the front pair.
    std::vector<Ref<WheelCollider>> wheels;
    float airDrag = 0.42f;   // N per (m/s)², ½·air density·drag area
    float downForce = 1.0f;  // N per (m/s)² pressing the car down while on the ground
    // 1/s: in the air over ground, roll and pitch rates die away this fast so
    // the car lands on its wheels. 0 turns it off.
    float airStabilizer = 0.6f;

    // Set by the game each step: there is ground below within its probe's reach.
    bool groundFlag = true;
    // No wheel touched the ground at the last physics step.
    bool inAir() const;

    Hooks<> onDownForce;

    void FixedUpdate() override;
    void fields(FieldVisitor& f) override;
};

// ---- fuel -------------------------------------------------------------------------

// The car's tank. Burns fuel while the engine runs, more with the throttle,
// and stops the engine when empty.
class FuelTank final : public Behaviour {
    CC_COMPONENT(FuelTank)
  public:
    FuelTank() = default;
    // A copy takes the settings and the fuel; it has not started.
    FuelTank(const FuelTank& o);

    float capacity = 60;                    // litres of a normal fill
    float fuel = 60;                        // litres now; refills may take it above capacity
    float idleConsumption = 0.004f;         // litres per second, engine running
    float fullThrottleConsumption = 0.08f;  // litres per second at full throttle

    // Fuel over the amount held when the car started (before that, over
    // capacity), clamped to 0..1.
    float fillRatio() const;
    float startingFuel() const { return startingFuel_ > 0 ? startingFuel_ : capacity; }
    bool empty() const { return fuel <= 0; }
    // Puts `litres` in the tank (0 or more); empty, the engine stops at the next step.
    // For the console and tests, to reach an empty tank without an hour's drive.
    void SetFuel(float litres) { fuel = std::max(0.0f, litres); }

    void Start() override;
    void FixedUpdate() override;
    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    float startingFuel_ = -1;
    Ref<CarController> car_;
};

// ---- chase camera -------------------------------------------------------------------

enum class VehicleCameraMode { ThirdPerson, Cinematic };

// Chases a car from behind and above in LateUpdate (third person), or watches
// it go by from spots along its way (cinematic). Moves its own object.
class VehicleCamera final : public Behaviour {
    CC_COMPONENT(VehicleCamera)
  public:
    // Empty: the registered player vehicle.
    Ref<CarController> target;
    float distance = 6.5f;  // m behind the car
    float height = 2.0f;    // m above the car's origin
    float pitch = 8.0f;     // degrees the view looks down
    float followRate = 5;   // 1/s: how quickly the camera closes on its place
    VehicleCameraMode mode = VehicleCameraMode::ThirdPerson;
    float cinematicRange = 45;  // m the car may get from a cinematic spot before the next

    void setTarget(CarController* car);
    void setMode(VehicleCameraMode m);
    CarController* followed() const;
    // Jumps to its place now.
    void snap();

    void OnEnable() override { followed_ = nullptr; }
    void LateUpdate() override;
    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void thirdPerson(const CarController& car, float dt);
    void cinematic(const CarController& car, bool fresh);
    void ThirdPersonView() { setMode(VehicleCameraMode::ThirdPerson); }
    void CinematicView() { setMode(VehicleCameraMode::Cinematic); }

    const CarController* followed_ = nullptr;  // compared only, never read
    float yaw_ = 0;                            // degrees, smoothed heading
    int spot_ = 0;                             // cinematic spots taken, for the side
};

// ---- on-screen input ------------------------------------------------------------------

// A held control with a value 0..1 (the game's touch buttons).
class PedalSource : public Behaviour {
  public:
    virtual float pedal() const = 0;
};

// A pedal that is 1 while the Button on its object is pressed.
class ButtonPedal final : public PedalSource {
    CC_COMPONENT(ButtonPedal)
  public:
    float pedal() const override;
};

// Reads the six driving buttons every frame into the active player vehicle
// (or `target`). Steering is right minus left on touch screens, the device's
// tilt with the gyro, `steeringWheelAxis` with the steering wheel; nitro also
// counts as throttle. Lets go of the car when disabled.
class MobileInputReader final : public Behaviour {
    CC_COMPONENT(MobileInputReader)
  public:
    Ref<PedalSource> throttle, brake, left, right, handbrake, nitro;
    std::string steeringWheelAxis = "SteeringWheel";  // -1 left .. 1 right
    float gyroSensitivity = 2.0f;                     // steering per g of sideways tilt
    Ref<CarController> target;                        // empty: the active player vehicle

    // The input by the current scheme.
    DriveInput read() const;

    void Update() override;
    void OnDisable() override;
    void fields(FieldVisitor& f) override;

  private:
    CarController* car() const;
    Ref<CarController> fed_;
};

// The on-screen steering wheel: the Slider on its object (-1 full left .. 1
// full right) turned by a finger or the mouse, written every frame to the
// input axis the reader takes in the SteeringWheel scheme. Let go, it turns
// back toward `keyAxis` (the desktop's keys and pad stick; 0 on a phone) at
// `returnRate`, so it also shows the steering the keys give. Hidden, it
// centres and writes 0.
class SteeringWheelInput final : public Behaviour {
    CC_COMPONENT(SteeringWheelInput)
  public:
    std::string axis = "SteeringWheel";
    std::string keyAxis = "Horizontal";
    float returnRate = 4;  // turn per second back to centre (full lock in 0.25 s)

    // Held at a turn, as a finger on the wheel would (scripts, tests); until letGo.
    void grab(float turn);
    void letGo();
    float turn() const;

    void Update() override;
    void OnDisable() override;
    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    Slider* wheel() const;
    bool grabbed_ = false;
};

// Shows a car's nitro gauge in the Image on its object.
class NitroGauge final : public Behaviour {
    CC_COMPONENT(NitroGauge)
  public:
    Ref<CarController> car;  // empty: the active player vehicle

    void LateUpdate() override;
    void fields(FieldVisitor& f) override { f("car", car); }
};

// ---- customiser ------------------------------------------------------------------------

// The paint of a car's body, for the garage. With a saveKey the colour is kept
// in the preference store and comes back on the next start.
class VehicleCustomizer final : public Behaviour {
    CC_COMPONENT(VehicleCustomizer)
  public:
    Ref<MeshRenderer> body;
    int paintMaterial = 0;  // index of the paint among the body's materials
    Color paintColor{0.8f, 0.1f, 0.1f, 1.0f};
    std::string saveKey;

    void paint(Color color);

    void Start() override;
    void fields(FieldVisitor& f) override;

  private:
    void apply();
};

}  // namespace cc
