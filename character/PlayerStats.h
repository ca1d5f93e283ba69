#pragma once
// The per-car record on every drivable car: which car it is, its health, the
// scene objects that belong to it (sound, lock marker, walk-in zone, HUD,
// chase-camera view, spawn and exit points) and a few physical aids: the
// ground probe the aerodynamics step asks for, the landing alignment in the
// air, the brake lights and the reset of a stuck car.
#include <cstdint>

#include "platform/engine.h"
#include "platform/physics.h"

namespace cc {

class Aerodynamics;
class CarController;
class FuelTank;
class MeshRenderer;
class VehicleCamera;
class WheelCollider;

class PlayerStats final : public Behaviour {
    CC_COMPONENT(PlayerStats)
  public:
    static constexpr float kProbeLength = 500;  // m, both downward rays

    // The record that most recently ran its first frame.
    static inline PlayerStats* Instance = nullptr;

    int Car_Id = 0;  // garage index; 200..208 for the toy-car mission cars

    // Ground probe, asked for by the aerodynamics step.
    Ref<GameObject> Point1Z;  // origin of the probe; without it there is no probe
    RaycastHit Point1ZRay;    // last probe hit (zeroed when it missed)
    bool GroundHit = false;
    std::uint32_t GorundLayer = ~0u;

    // Air alignment.
    std::uint32_t AligmentGround = ~0u;
    float TimeForRot = 1;  // alignment speed factor
    float temp = 0;        // drag applied while aligning
    Ref<Rigidbody> Rigidbody1;
    float currentDrag = 0;  // the body's drag at start; missions overwrite it

    bool camShake = false;
    bool IsRayCasting = false;  // also turns on the air alignment
    bool Lock = false;
    bool MissionCar = false;
    // StressReceiver1 (the phone call sets it): the camera-shake feature will provide its type.
    Ref<VehicleCamera> Camera;  // set when the car is called by phone

    Ref<MeshRenderer> myBody;  // body mesh whose materials include the brake lights
    int BrakLightIndex = 0;

    Ref<Transform> getOutPos;  // where the character stands on leaving the car
    float Distance = 6.5f;     // chase-camera view for this car
    float Height = 2.0f;
    float Pitch = 8.0f;

    Ref<CarController> Player;  // empty in the scene: the car's own controller
    Ref<FuelTank> Fuel;         // empty in the scene: the car's own tank
    Ref<GameObject> CarUnlockObj;
    Ref<GameObject> EngineSound;  // active while this car is the one driven
    Ref<GameObject> FreeCarCanvas;
    Ref<GameObject> BlueEnterZone;
    Ref<GameObject> Hud;

    // Maxhealth's default, so a car is whole before its first second has run.
    float Currenthealth = 100;
    float Maxhealth = 100;
    Ref<Transform> sp;  // spawn point in front, for vehicles called by phone

    // The first two wheels of the car's aerodynamics component.
    Ref<WheelCollider> wheelCollideL;
    Ref<WheelCollider> wheelCollideR;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void ApplyDownForce();
    void ResetCar();
    void OnBrakeDown();
    void OnBrakeUp();
    void SwitchCamtoCinematic();
    void SwitchCameratoTPS();
    void EnterCar() {}

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void alignInAir();
    void setBrakeLight(Color c);

    Ref<Aerodynamics> aero_;
};

}  // namespace cc
