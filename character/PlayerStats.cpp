#include "character/PlayerStats.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "levels/current_car.h"
#include "platform/rendering.h"
#include "platform/vehicle.h"

namespace cc {

namespace {

// The shortest rotation taking unit vector `from` onto unit vector `to`.
Quat fromTo(Vec3 from, Vec3 to) {
    const float d = glm::dot(from, to);
    if (d < -0.9999f) {
        // Opposite: half a turn about any axis square to `from`.
        Vec3 axis = glm::cross(kRight, from);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(kForward, from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const Vec3 c = glm::cross(from, to);
    return glm::normalize(Quat(1 + d, c.x, c.y, c.z));
}

// The heading of `q` alone: its yaw, with pitch and roll taken out.
Quat headingOnly(const Quat& q) {
    const Vec3 nose = q * kForward;
    Vec3 ahead{nose.x, 0, nose.z};
    if (glm::dot(ahead, ahead) < 1e-6f) {
        // Nose straight down or up: the roof, or the floor, points the way it faced.
        ahead = nose.y < 0 ? q * kUp : -(q * kUp);
        ahead.y = 0;
        if (glm::dot(ahead, ahead) < 1e-6f) return Quat(1, 0, 0, 0);
    }
    const float yaw = std::atan2(ahead.x, ahead.z);
    return glm::angleAxis(yaw, kUp);
}

}  // namespace

void PlayerStats::Awake() {
    // The car's own parts stand in for references the scene left empty.
    if (!Rigidbody1) Rigidbody1 = Ref<Rigidbody>(gameObject().getComponent<Rigidbody>());
    if (!Player) Player = Ref<CarController>(gameObject().getComponent<CarController>());
    if (!Fuel) Fuel = Ref<FuelTank>(gameObject().getComponent<FuelTank>());
}

void PlayerStats::Start() {
    Instance = this;
    if (const Rigidbody* body = Rigidbody1.get()) currentDrag = body->drag();
    if (Aerodynamics* aero = gameObject().getComponent<Aerodynamics>()) {
        aero_ = Ref<Aerodynamics>(*aero);
        if (aero->wheels.size() > 0) wheelCollideL = aero->wheels[0];
        if (aero->wheels.size() > 1) wheelCollideR = aero->wheels[1];
        // The package asks for the ground probe each physics step; it knows no game code.
        aero->onDownForce.add(*this, [this] { ApplyDownForce(); });
    }
    invoke("FullHealth", 1, [this] { Currenthealth = Maxhealth; });
}

void PlayerStats::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PlayerStats::ApplyDownForce() {
    const GameObject* origin = Point1Z.get();
    if (!origin) return;
    const std::optional<RaycastHit> hit =
        world().physics().raycast(origin->transform().position(), -kUp, kProbeLength, GorundLayer);
    Point1ZRay = hit.value_or(RaycastHit{});
    GroundHit = hit.has_value();
    if (Aerodynamics* aero = aero_.get()) aero->groundFlag = GroundHit;
}

void PlayerStats::FixedUpdate() {
    const Aerodynamics* aero = aero_.get();
    if (aero && aero->inAir() && IsRayCasting && GroundHit) alignInAir();
}

// Turns the car's up toward the ground below, so it lands on its wheels.
void PlayerStats::alignInAir() {
    Transform& t = transform();
    const std::optional<RaycastHit> hit =
        world().physics().raycast(t.position(), -kUp, kProbeLength, AligmentGround);
    if (!hit) return;
    const Quat current = t.rotation();
    const Quat target = fromTo(glm::normalize(t.up()), glm::normalize(hit->normal)) * current;
    const float amount = std::clamp(TimeForRot * world().time().fixedDeltaTime, 0.0f, 1.0f);
    const Quat next = glm::normalize(glm::slerp(current, target, amount));
    if (Rigidbody* body = Rigidbody1.get()) {
        body->setRotation(next);
        body->setDrag(temp);
    } else {
        t.setRotation(next);
    }
}

void PlayerStats::ResetCar() {
    CarController* car = levels::activePlayerCar(world());
    if (!car) return;
    const Transform& t = car->transform();
    // Stopped as well: a car set back on its wheels should not keep tumbling.
    car->transport(t.position() + kUp * 3.0f, headingOnly(t.rotation()), false);
}

void PlayerStats::setBrakeLight(Color c) {
    MeshRenderer* body = myBody.get();
    if (!body || BrakLightIndex < 0) return;
    // Its own copy: the other cars sharing the material keep their lights.
    if (MaterialPtr light = body->material(std::size_t(BrakLightIndex))) {
        // An emission colour is drawn only with emission on.
        light->setEmissionEnabled(true);
        light->setColor(Material::kEmissionColor, c);
    }
}

void PlayerStats::OnBrakeDown() {
    setBrakeLight(Color::white());
}
void PlayerStats::OnBrakeUp() {
    setBrakeLight(Color::black());
}

void PlayerStats::SwitchCamtoCinematic() {
    // Both keep the chase view: the cinematic one is not offered while driving.
    if (VehicleCamera* cam = Camera.get()) cam->setMode(VehicleCameraMode::ThirdPerson);
}

void PlayerStats::SwitchCameratoTPS() {
    if (VehicleCamera* cam = Camera.get()) cam->setMode(VehicleCameraMode::ThirdPerson);
}

const OperationTable& PlayerStats::operations() const {
    static const OperationTable table{
        op("ApplyDownForce", &PlayerStats::ApplyDownForce),
        op("ResetCar", &PlayerStats::ResetCar),
        op("OnBrakeDown", &PlayerStats::OnBrakeDown),
        op("OnBrakeUp", &PlayerStats::OnBrakeUp),
        op("SwitchCamtoCinematic", &PlayerStats::SwitchCamtoCinematic),
        op("SwitchCameratoTPS", &PlayerStats::SwitchCameratoTPS),
        op("EnterCar", &PlayerStats::EnterCar),
    };
    return table;
}

void PlayerStats::fields(FieldVisitor& f) {
    f("Car_Id", Car_Id);
    f("Point1Z", Point1Z);
    f.shown("Point1ZRay", Point1ZRay.point);
    f("GroundHit", GroundHit);
    f("AligmentGround", AligmentGround);
    f("TimeForRot", TimeForRot);
    f("GorundLayer", GorundLayer);
    f("Rigidbody1", Rigidbody1, required);
    f("currentDrag", currentDrag);
    f("temp", temp);
    f("camShake", camShake);
    f("IsRayCasting", IsRayCasting);
    f("Lock", Lock);
    f("MissionCar", MissionCar);
    f("Camera", Camera);
    f("myBody", myBody, required);
    f("BrakLightIndex", BrakLightIndex);
    f("getOutPos", getOutPos, required);
    f("Distance", Distance);
    f("Height", Height);
    f("Pitch", Pitch);
    f("Player", Player);
    f("Fuel", Fuel);
    f("CarUnlockObj", CarUnlockObj, required);
    f("EngineSound", EngineSound, required);
    f("FreeCarCanvas", FreeCarCanvas);
    f("BlueEnterZone", BlueEnterZone, required);
    f("Hud", Hud);
    f("Currenthealth", Currenthealth);
    f("Maxhealth", Maxhealth);
    f("sp", sp, required);
    f("wheelCollideL", wheelCollideL);
    f("wheelCollideR", wheelCollideR);
}

}  // namespace cc
