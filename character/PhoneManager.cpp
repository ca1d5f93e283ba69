/*
 * Delivers a car, bike or helicopter ordered on the phone by copying a template at the delivery
 * point, and switches the phone's screens. CarClicked stores the index in tempInt,
 * CallSingleCarOrBike checks index and room and asks for a rewarded ad, and then cALL, CreateHeli
 * and CreateNow follow one another through delayed calls. Those take no argument, so tempInt must
 * still hold the order when CreateNow reads it. PlayerSet has to choose the delivery point
 * beforehand, from the driven car or the character on foot. CreateNow then records the copy in
 * CharStats, as if the character had touched it.
 */
#include "character/PhoneManager.h"

#include "ads/MaxSDK_Handler.h"
#include "character/CharStats.h"
#include "character/PlayerStats.h"
#include "gameplay/GameController.h"
#include "levels/detectPlayer.h"
#include "platform/analytics.h"
#include "platform/bike.h"
#include "platform/helicopter.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "rewards/AutoAdWithSpin.h"

namespace cc {

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

void PhoneManager::Start() {
    instance = this;
    if (!handler) handler = Ref<MaxSDK_Handler>(world().findObjectOfType<MaxSDK_Handler>());
    // Entries already set are kept; only the missing slots up to kCount are added, empty.
    if (products.size() < size_t(kCount)) products.resize(size_t(kCount));
    calls_.assign(size_t(kCount), 0);
    PlayerSet();
}

void PhoneManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    // The templates were made for this scene: a reload makes its own.
    for (const Ref<GameObject>& p : products)
        if (GameObject* made = p.get()) world().destroy(*made);
}

void PhoneManager::PlayerSet() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    if (gc->inCar) {
        VehicleSceneManager* vehicles = VehicleSceneManager::find(world());
        CarController* car = vehicles ? vehicles->activePlayerVehicle() : nullptr;
        PlayerStats* stats = car ? car->gameObject().getComponent<PlayerStats>() : nullptr;
        // Checked before either member is written, so realPlayer and the delivery point keep
        // belonging together.
        if (!stats || !stats->sp) return;  // a car without a delivery point keeps the last one
        realPlayer = Ref<Transform>(car->transform());
        transformToInstantiateProduct = stats->sp;
        return;
    }
    if (GameObject* body = gc->TpsForSpawn.get()) realPlayer = Ref<Transform>(body->transform());
    if (GameObject* point = gc->TpsSp.get())
        transformToInstantiateProduct = Ref<Transform>(point->transform());
}

// ---- the call ---------------------------------------------------------------

void PhoneManager::CarClicked(int num) {
    // This is why OpenPhone refuses to open while the time scale is 0.
    world().setTimeScale(1);
    tempInt = num;
    CallSingleCarOrBike();
}

void PhoneManager::CallSingleCarOrBike() {
    // No button asks for another; a video for nothing would be no fair trade.
    if (tempInt < 0 || tempInt >= kCount) {
        logError("PhoneManager: there is no vehicle " + std::to_string(tempInt) +
                 " to call (0 to " + std::to_string(kCount - 1) + ")");
        return;
    }
    // Tested before the ad is shown, so the player does not watch one for a spot that is blocked.
    if (!CanSpawnHere()) {
        show(ChangePostion, true);
        return;
    }
    // Without a handler the order ends here and nothing is delivered.
    if (MaxSDK_Handler* ads = handler.get()) ads->ShowRewardedAd(bindOperation(*this, "cALL"));
}

bool PhoneManager::CanSpawnHere() {
    const Transform* point = transformToInstantiateProduct.get();
    if (!point) return false;  // nowhere to deliver to
    // Walls and cars moved this frame count where they stand now.
    Physics& physics = world().physics();
    physics.syncTransforms();
    const Vec3 origin = point->position() + Vec3(0, kRayRise, 0);
    // 45 degrees to the front right; level while the point is.
    const Vec3 direction = glm::normalize(point->forward() + point->right());
    // For a level point with forward (0, 0, 1) and right (1, 0, 0) the sum is 1.41 long;
    // normalised it is (0.71, 0, 0.71), so kRoomRay is a true distance. Any hit within it means no
    // room.
    return !physics.raycast(origin, direction, kRoomRay).has_value();
}

void PhoneManager::cALL() {
    invoke("CreateHeli", kCallDelay);
}

// Serves cars and bikes as well, whatever its name says. Both delays start now, so kCreateDelay
// and kCloseDelay count from the same moment and not one after the other.
void PhoneManager::CreateHeli() {
    invoke("CreateNow", kCreateDelay);
    invoke("DisableWannaWatch", kCloseDelay);
}

// Puts a car the player is sitting in out of use: controls, engine, motion, then its sound,
// canvases and prompt, each skipped where the car lacks it. CreateNow runs this before it makes
// the copy active, so deregistering meets the old car and not the new one.
void PhoneManager::leaveDrivenCar(CarController& car) {
    car.canControl = false;
    car.setEnabled(false);
    car.killEngine();
    // It stays where it is: still, not coasting into the new car ahead.
    if (Rigidbody* rb = car.rigidbody()) {
        rb->setVelocity(Vec3(0));
        rb->setAngularVelocity(Vec3(0));
    }
    if (PlayerStats* stats = car.gameObject().getComponent<PlayerStats>()) {
        show(stats->EngineSound, false);
        show(stats->FreeCarCanvas, true);
        show(stats->Hud, true);
        show(stats->BlueEnterZone, true);
        stats->camShake = false;
        stats->IsRayCasting = false;
        stats->setEnabled(false);
    }
    if (auto* prompt = car.gameObject().getComponentInChildren<detectPlayer>(true)) {
        prompt->Equiped = false;
        prompt->IsRayCasting = false;
        prompt->camShake = false;
    }
    if (auto* vehicles = VehicleSceneManager::find(world())) vehicles->deRegisterPlayer();
    // Seated in the new car straight from the old one: the character stays away.
    if (GameController::instance) GameController::instance->inCar = false;
}

// Counts the calls for each vehicle to keep the copies' names apart: the first call of index 0
// gives "PhoneCar1", the second "PhoneCar1_2". The index must already be in range, as it is not
// checked here.
std::string PhoneManager::nameFor(int index) {
    if (calls_.size() < size_t(kCount)) calls_.resize(size_t(kCount), 0);
    const int n = ++calls_[size_t(index)];
    const std::string base = "Phone" + eventName(index);
    return n == 1 ? base : base + "_" + std::to_string(n);
}

void PhoneManager::CreateNow() {
    const int index = tempInt;
    // This method can also be run by name through operations, past the checks in
    // CallSingleCarOrBike, so the range is tested again.
    if (index < 0 || index >= kCount) return;
    if (CharStats* stats = CharStats::instance) show(stats->UnlockPanel, false);
    const Transform* point = transformToInstantiateProduct.get();
    GameObject* original = product(index);
    // Has to come before the current car is given up: without a point or a template the player
    // keeps driving what they had.
    if (!point || !original) return;

    VehicleSceneManager& vehicles = VehicleSceneManager::of(world());
    GameController* gc = GameController::instance;
    // Only a new car replaces the current one; calling a bike or helicopter leaves it alone. The
    // current car may also be one merely touched on foot, which then loses control but needs no
    // leaving.
    if (index < kCars)
        if (CarController* current = vehicles.activePlayerVehicle()) {
            current->canControl = false;
            if (gc && gc->inCar) leaveDrivenCar(*current);
        }

    GameObject& copy = world().instantiate(*original, point->position(), point->rotation());
    copy.name = nameFor(index);
    // Switched on explicitly, in case the template is kept inactive.
    copy.setActive(true);
    lastCalled_ = Ref<GameObject>(copy);
    CharStats* character = CharStats::instance;

    if (index < kCars) {
        auto* car = copy.getComponent<CarController>();
        auto* stats = copy.getComponent<PlayerStats>();
        // OutPos and the active vehicle are set before EnterAfterAd, the same state touchCar
        // leaves behind before UnlockAD makes that call.
        if (character && stats) character->OutPos = Ref<PlayerStats>(*stats);
        vehicles.setActivePlayerVehicle(car);
        if (stats) stats->Camera = Camera;
        if (gc) gc->EnterAfterAd();
    } else if (index < kHelicopter) {
        // Bikes and helicopters are only recorded as if touched; the player is not seated in them
        // here.
        auto* bike = copy.getComponent<BikeController>();
        if (character && bike) character->BikeCon = Ref<BikeController>(*bike);
    } else {
        auto* heli = copy.getComponent<HelicopterController>();
        if (character && heli) character->HeliCopter = Ref<HelicopterController>(*heli);
    }
    world().analytics().logEvent(eventName(index));
}

// Builds a template on its first use and keeps it in products, so later calls copy the same one.
// If building fails, the slot stays empty, null is returned and the next call tries again.
GameObject* PhoneManager::product(int index) {
    if (index < 0 || index >= kCount) return nullptr;
    if (products.size() < size_t(kCount)) products.resize(size_t(kCount));
    Ref<GameObject>& entry = products[size_t(index)];
    if (!entry && buildProduct) {
        if (GameObject* made = buildProduct(index))
            entry = Ref<GameObject>(*made);
        else
            logError("PhoneManager: no template for vehicle " + std::to_string(index));
    }
    return entry.get();
}

// Indices run cars first, then bikes, then the one helicopter: 0 gives "Car1", kCars gives "Bike1"
// and kHelicopter "Helicopter". Any other index gives an empty string.
std::string PhoneManager::eventName(int index) {
    if (index >= 0 && index < kCars) return "Car" + std::to_string(index + 1);
    if (index >= kCars && index < kHelicopter) return "Bike" + std::to_string(index - kCars + 1);
    if (index == kHelicopter) return "Helicopter";
    return {};
}

// ---- the screens ----------------------------------------------------------------

void PhoneManager::DisableWannaWatch() {
    // Closes the phone, both from OpenPhone and at the end of a delivery, and leaves it on its
    // main menu for the next opening.
    show(mainScreen, false);
    show(MainMenuPhone, true);
    show(CarPanel, false);
    show(PetPanel, false);
    // Attaches the delivery point to the body so that it moves along with it. A point that is the
    // body itself, or already its child, is left alone.
    if (Transform* point = transformToInstantiateProduct.get())
        if (Transform* body = realPlayer.get(); body && point != body && point->parent() != body)
            point->setParent(body, true);
    if (AutoAdWithSpin* offers = AutoAdWithSpin::instance) offers->AfterAd();
}

void PhoneManager::OpenPhone() {
    // The same button closes an open phone. This comes before the time scale check, so closing
    // also works in a stopped world.
    if (GameObject* phone = mainScreen.get(); phone && phone->activeSelf()) {
        DisableWannaWatch();
        return;
    }
    // Paused, failed or offline: a call would set the stopped world going again.
    if (world().timeScale() == 0) return;
    show(mainScreen, true);
    ShowMainMenuPhone();
}

void PhoneManager::ShowMainMenuPhone() {
    show(MainMenuPhone, true);
    show(CarPanel, false);
    show(PetPanel, false);
    // The warning from a blocked delivery is cleared too, so reopening the phone does not show an
    // old one.
    show(ChangePostion, false);
}

void PhoneManager::ShowCarPanel() {
    show(MainMenuPhone, false);
    show(CarPanel, true);
}

void PhoneManager::ShowPetPanel() {
    show(MainMenuPhone, false);
    show(PetPanel, true);
}

void PhoneManager::HideChangePostion() {
    show(ChangePostion, false);
}

const OperationTable& PhoneManager::operations() const {
    using P = PhoneManager;
    // invoke and bindOperation refer to "cALL", "CreateHeli", "CreateNow" and "DisableWannaWatch"
    // by these strings, so a renamed entry needs its callers changed as well.
    static const OperationTable table{
        op("PlayerSet", &P::PlayerSet),
        op("CarClicked", &P::CarClicked),
        op("CallSingleCarOrBike", &P::CallSingleCarOrBike),
        op("cALL", &P::cALL),
        op("CreateHeli", &P::CreateHeli),
        op("CreateNow", &P::CreateNow),
        op("DisableWannaWatch", &P::DisableWannaWatch),
        op("OpenPhone", &P::OpenPhone),
        op("ShowCarPanel", &P::ShowCarPanel),
        op("ShowPetPanel", &P::ShowPetPanel),
        op("ShowMainMenuPhone", &P::ShowMainMenuPhone),
        op("HideChangePostion", &P::HideChangePostion),
    };
    return table;
}

void PhoneManager::fields(FieldVisitor& f) {
    f.shown("instance", instance == this);
    f("mainScreen", mainScreen, required);
    f("CarPanel", CarPanel, required);
    f("PetPanel", PetPanel);
    f("MainMenuPhone", MainMenuPhone);
    f("ChangePostion", ChangePostion, required);
    f("products", products);  // filled on each vehicle's first call
    f("transformToInstantiateProduct", transformToInstantiateProduct);  // set by PlayerSet
    f("realPlayer", realPlayer);
    f("tempInt", tempInt);
    f("Camera", Camera);
    f("handler", handler);  // found on the first frame
    // The vehicle last called may be gone by now; the name is then shown as empty.
    f.shown("lastCalled", lastCalled_ ? lastCalled_->name : std::string());
}

}  // namespace cc
