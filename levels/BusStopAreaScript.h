#pragma once
// The stopping area in front of a bus stop. Any "Player" vehicle in the area
// is braked (ground velocity / (1 + areaFriction) each physics step, per collider);
// inside the stopping box (`tolarance`, world half-extents x and z), lined up
// with the kerb (the area's local x axis, either way, within
// `angleDifferenceTolarance` degrees) and slower than `maxSpeed`, it is braked
// harder and, once below 1 mm/s over the ground, held still and reported to the
// stop (each step it stays so).
//
// The bobbing marker ("BusStopMarker") shows when a vehicle leaves the area
// while the area is open (`closed` false); nothing opens it but Activate().
// The cube ("Cube") takes `entercolor` on any enter and `exitcolor` on any leave.
#include <vector>

#include "platform/engine.h"

namespace cc {

class MeshRenderer;

class BusStopAreaScript final : public Behaviour {
    CC_COMPONENT(BusStopAreaScript)
  public:
    static constexpr float kStoppedSpeed = 0.001f;  // m/s

    Vec2 tolarance{2.0f, 2.0f};           // m, half-extents of the box: x world x, y world z
    float maxSpeed = 3;                   // m/s
    float areaFriction = 0.05f;           // braking anywhere in the area, per step
    float tolaranceAreaFriction = 0.2f;   // extra braking in the box when aligned and slow
    float angleDifferenceTolarance = 15;  // degrees
    bool showOnEnter = true;              // the area's own mesh while a vehicle is outside the box
    Color entercolor{0.2f, 0.9f, 0.3f, 1}, exitcolor{0.9f, 0.8f, 0.2f, 1};
    bool closed = true;
    bool marketEnabled = false;       // the marker shows and bobs
    float markerEffectDirection = 1;  // +1 up, -1 down
    float markerEffectHeight = 0.4f;  // m
    float markerEffectSpeed = 1;      // m/s
    Vec3 markerCurrent{0.0f};         // offset from the marker's rest position
    bool converted = false;           // turned during this swing
    Ref<Transform> markerTransform;   // child "BusStopMarker"
    Ref<Transform> Cube;              // child "Cube"
    std::vector<Ref<GameObject>> Guides;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void Activate();
    void Deactivate();
    // Passes the report to the BusStopScript above.
    void StopDetected(Collider& col, Vec3 fark);

    // Lined up with the kerb: `vehicleYaw` and `areaYaw` in degrees, any range.
    static bool aligned(float vehicleYaw, float areaYaw, float tolerance);

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void showMarker();
    void hideMarker();
    void setCubeColor(Color c);
    Ref<MeshRenderer> ownMesh_;
};

}  // namespace cc
