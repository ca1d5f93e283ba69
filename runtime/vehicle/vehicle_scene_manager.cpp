// The package's per-world manager, its settings and the handling presets.
#include <array>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "runtime/vehicle/wheel_rig.h"

namespace cc {

namespace {

// clang-format off
constexpr std::array<HandlingPreset, 4> kPresets{{
    // name        front  rear  lock  stab  counter handbrake traction
    {"Standard",   1.00f, 1.00f, 1.00f, 0.30f, 0.00f, 0.55f, true},
    {"Grip",       1.15f, 1.25f, 0.90f, 0.70f, 0.00f, 0.70f, true},
    {"Arcade",     1.35f, 1.35f, 1.05f, 0.85f, 0.25f, 0.60f, true},
    {"Drift",      1.00f, 0.70f, 1.25f, 0.00f, 0.50f, 0.40f, false},
}};
// clang-format on

// The world's manager. Looked up often (every reader, camera and car), so the
// world keeps it rather than it being searched for among the objects; a
// manager that has gone reads as empty.
struct ManagerSlot {
    Ref<VehicleSceneManager> manager;
};

void enter(VehicleSceneManager& m) {
    Ref<VehicleSceneManager>& slot = m.world().service<ManagerSlot>().manager;
    if (!slot) slot = Ref<VehicleSceneManager>(m);
}

const char* schemeName(MobileController c) {
    switch (c) {
        case MobileController::TouchScreen:
            return "TouchScreen";
        case MobileController::Gyro:
            return "Gyro";
        case MobileController::SteeringWheel:
            return "SteeringWheel";
    }
    return "?";
}

}  // namespace

std::span<const HandlingPreset> handlingPresets() {
    return kPresets;
}

VehicleSceneManager::VehicleSceneManager() = default;

VehicleSceneManager::VehicleSceneManager(const VehicleSceneManager& o)
    : Behaviour(o), mobileController(o.mobileController), handlingPreset_(o.handlingPreset_) {}

VehicleSceneManager::~VehicleSceneManager() = default;

VehicleSceneManager* VehicleSceneManager::find(const World& world) {
    const ManagerSlot* slot = world.findService<ManagerSlot>();
    return slot ? slot->manager.get() : nullptr;
}

VehicleSceneManager& VehicleSceneManager::of(World& world) {
    if (VehicleSceneManager* m = find(world)) return *m;
    GameObject& o = world.createObject(kObjectName);
    world.dontDestroyOnLoad(o);
    auto& m = o.addComponent<VehicleSceneManager>();
    enter(m);
    return m;
}

void VehicleSceneManager::setActivePlayerVehicle(CarController* car) {
    active_ = Ref<CarController>(car);
}

void VehicleSceneManager::registerPlayer(CarController& car) {
    active_ = Ref<CarController>(car);
    registered_ = true;
}

void VehicleSceneManager::deRegisterPlayer() {
    active_.reset();
    registered_ = false;
}

bool VehicleSceneManager::setHandlingPreset(int index) {
    if (index < 0 || index >= int(kPresets.size())) {
        logWarn("no handling preset " + std::to_string(index) + "; the handling stays as it is");
        return false;
    }
    handlingPreset_ = index;
    return true;
}

detail::WheelRigs& VehicleSceneManager::rigs() {
    if (!rigs_) {
        enter(*this);
        rigs_ = std::make_unique<detail::WheelRigs>(world().physics());
    }
    return *rigs_;
}

void VehicleSceneManager::Awake() {
    enter(*this);
}

void VehicleSceneManager::OnDestroy() {
    // The rigs leave the physics world while it still stands.
    rigs_.reset();
}

void VehicleSceneManager::fields(FieldVisitor& f) {
    f("activePlayerVehicle", active_);  // the player's pick, never wired
    f.shown("registered", playerRegistered());
    f.shown("mobileController", schemeName(mobileController));
    f.shown("handlingPreset", handlingPreset_);
    f.shown("rigs", rigs_ ? rigs_->count() : 0);
}

}  // namespace cc
