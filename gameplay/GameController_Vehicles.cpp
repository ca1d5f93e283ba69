// Switching bodies: from the walking character into a car, onto the bike or
// into the helicopter and back; the steering scheme, the handling preset, the
// car swap and the car reset.
#include "character/CharStats.h"
#include "character/HealthManager.h"
#include "character/PhoneManager.h"
#include "character/PlayerStats.h"
#include "gameplay/GameController.h"
#include "levels/Coll_Controller.h"
#include "levels/ScoreManager.h"
#include "levels/detectPlayer.h"
#include "platform/analytics.h"
#include "platform/bike.h"
#include "platform/helicopter.h"
#include "platform/minimap.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/traffic.h"
#include "platform/vehicle.h"
#include "platform/waypoints.h"
#include "profile/PrefKeys.h"

namespace cc {

namespace {

// An empty reference is skipped, so the enter and exit methods can pass optional scene objects
// without testing them first.
void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

void showMinimap(MiniMapRenderer* map, const Ref<MiniMapCamera>& camera) {
    if (map) map->showMap(camera.get());
}

// With recalculate false only the start point moves; with true the route is also worked out and
// shown at once. Entering a body passes false, going back on foot passes true.
void routeFrom(MiniMapRoute* route, Transform* start, bool recalculate) {
    if (!route) return;
    route->setStartPoint(start);
    if (recalculate) route->CalculateAndShow();
}

// Null when there is no CharStats or when its OutPos is empty, so callers have to test the result.
PlayerStats* touchedCar() {
    return CharStats::instance ? CharStats::instance->OutPos.get() : nullptr;
}

// Drift scoring runs in a car or on a bike.
void driftScoring(const Ref<ScoreManager>& scorer, bool on) {
    if (ScoreManager* s = scorer.get()) s->setEnabled(on);
}

// Null when the car carries no detectPlayer; entering and leaving both test for that before they
// set its flags.
detectPlayer* swapPromptOf(const PlayerStats& car) {
    return car.gameObject().getComponentInChildren<detectPlayer>(true);
}

}  // namespace

// While a mission is playing the four objects keep whatever state they have, so changing bodies in
// the middle of one neither reveals nor hides them.
void GameController::showWorldContent(bool on) {
    if (PlayingMission) return;
    // The list holds pointers because an initializer list cannot hold references; this way no Ref
    // is copied.
    for (const Ref<GameObject>* o : {&StarterTriggers, &Collectable, &SpeedCheck, &ParkingPoint})
        show(*o, on);
}

// A second press while the message is up returns early, so only one hide is pending for each
// showing. The hide is requested by name: renaming OffMesg means changing the string as well.
void GameController::slowDownMessage() {
    GameObject* message = CarSpeedExit.get();
    if (!message || message->activeSelf()) return;
    message->setActive(true);
    invoke("OffMesg", kSlowDownSeconds);
}

void GameController::OffMesg() {
    show(CarSpeedExit, false);
}

// Gives the traffic spawner and the waypoint HUD the same view, so they have to be switched
// together. The cc:: prefix is needed because GameController has a member called Camera that hides
// the type. The body may be null, as it is when CharPlayer is empty on the way out.
void GameController::followBody(const Ref<cc::Camera>& camera, Transform* body) {
    if (TrafficSpawner* traffic = Spawner.get()) traffic->mainCamera = camera;
    if (HudWaypointSystem* waypoints = Shyshtem_HUd.get()) waypoints->setPlayer(camera.get(), body);
}

// ---- the character ----------------------------------------------------------

void GameController::putCharacterAt(const Transform* spot) {
    // The order is stop, move, activate: old motion is cleared first, and the character becomes
    // active only once it stands at its new place. A null spot skips the move, so the character
    // reappears where it was switched off.
    GameObject* character = CharPlayer.get();
    if (!character) return;
    if (auto* rb = character->getComponent<Rigidbody>()) {
        rb->setVelocity(Vec3(0));
        rb->setAngularVelocity(Vec3(0));
    }
    if (spot) character->transform().setPositionAndRotation(spot->position(), spot->rotation());
    character->setActive(true);
}

// Takes the exit spot from the car in CharStats' OutPos, which EnterAfterAd sets to the car being
// entered. ExitAfterAd does not come through here; it asks the car being left.
void GameController::ActiveChar() {
    PlayerStats* car = touchedCar();
    putCharacterAt(car ? car->getOutPos.get() : nullptr);
}

void GameController::ActiveCharFromBike() {
    BikeController* bike = CharStats::instance ? CharStats::instance->BikeCon.get() : nullptr;
    putCharacterAt(bike ? bike->exitPoint.get() : nullptr);
}

void GameController::ActiveCharFromHeli() {
    HelicopterController* heli =
        CharStats::instance ? CharStats::instance->HeliCopter.get() : nullptr;
    putCharacterAt(heli ? heli->exitPoint.get() : nullptr);
}

// Clears the motion before hiding the character, as putCharacterAt does again before showing it,
// so no walking speed is carried through a ride.
void GameController::DeActiveChar() {
    GameObject* character = CharPlayer.get();
    if (!character) return;
    if (auto* rb = character->getComponent<Rigidbody>()) {
        rb->setVelocity(Vec3(0));
        rb->setAngularVelocity(Vec3(0));
    }
    // Deactivating sends no trigger leave: CharStats keeps the car it stood at.
    character->setActive(false);
}

// ---- the car ------------------------------------------------------------------

void GameController::EnterCar() {
    // EnterAfterAd does the whole switch; this wrapper adds only the analytics event, so a direct
    // call to EnterAfterAd logs nothing.
    EnterAfterAd();
    world().analytics().logEvent("Car_Enter_Free");
}

// Puts the player into the active vehicle. PlayerStats is optional throughout: a car without it
// still drives, but its sound, signs, chase camera settings and mission report are skipped.
void GameController::EnterAfterAd() {
    VehicleSceneManager& vehicles = VehicleSceneManager::of(world());
    CarController* car = vehicles.activePlayerVehicle();
    // Nothing touched, or already driving: there is no car to get into.
    if (!car || inCar || InBike || InHeli) return;
    PlayerStats* stats = car->gameObject().getComponent<PlayerStats>();
    // From here on CharStats names the entered car, which is where ActiveChar looks for the exit
    // spot.
    if (CharStats::instance && stats) CharStats::instance->OutPos = Ref<PlayerStats>(*stats);

    show(Rcc_cam, true);
    show(RccCanvas, true);
    show(TpsCam, false);
    show(TpsCanvas, false);

    vehicles.registerPlayer(*car);
    // This flag blocks a second entry into a car, bike or helicopter, and ExitAfterAd and
    // SwipedAfterAd do nothing without it.
    inCar = true;

    PlayerPrefs& prefs = world().prefs();
    // Only an empty tank is topped up: a stored 0 becomes kNosOnEntry, while a stored 1 stays 1.
    // ChangeNosValue follows the write, so it runs with the new amount already in the prefs.
    if (prefs.getInt(PrefKeys::NOS, 0) <= 0) {
        prefs.setInt(PrefKeys::NOS, prefs.getInt(PrefKeys::NOS, 0) + kNosOnEntry);
        ChangeNosValue();
    }

    car->setEnabled(true);
    if (stats) stats->setEnabled(true);
    car->startEngine();
    if (stats)
        if (detectPlayer* prompt = swapPromptOf(*stats)) {
            // ExitAfterAd clears the same three flags; a flag added here needs its counterpart
            // there.
            prompt->Equiped = true;
            prompt->IsRayCasting = true;
            prompt->camShake = true;
        }

    if (HealthManager* health = HealthManager::Instance) {
        health->DamageCarUpdate();
        health->Checker();
    }

    if (stats) {
        // The car's sound goes on and its free-car canvas, enter zone and Hud go off. ExitAfterAd
        // reverses all four, so a parked car is marked as free to enter again.
        show(stats->EngineSound, true);
        show(stats->FreeCarCanvas, false);
        show(stats->BlueEnterZone, false);
        show(stats->Hud, false);
    }
    // Control is granted only after the car component is enabled and the engine has been started.
    car->canControl = true;

    if (stats) {
        // The framing comes from the car, so a long vehicle can ask for more distance than a short
        // one. Without PlayerStats the camera keeps its previous values.
        if (VehicleCamera* chase = Camera.get()) {
            chase->distance = stats->Distance;
            chase->height = stats->Height;
            chase->pitch = stats->Pitch;
        }
        stats->camShake = true;
        stats->IsRayCasting = true;
    }

    driftScoring(Manager, true);
    // One car map for every car: it follows the one driven.
    if (MiniMapCamera* map = CarMiniMap.get()) map->target = Ref<Transform>(car->transform());
    showMinimap(MiniMap.get(), CarMiniMap);
    DeActiveChar();
    followBody(CarCam, &car->transform());
    routeFrom(Route.get(), &car->transform(), false);

    show(Retry_Cam, true);
    showWorldContent(true);
    // Comes after the car is registered and inCar is set, so mission code already finds the player
    // driving.
    if (stats) missionCarEntered(*stats);
    // In every enter and exit path PlayerSet comes after inCar, InBike or InHeli has changed; keep
    // that order when adding steps.
    if (PhoneManager* phone = PhoneManager::instance) phone->PlayerSet();
}

// Leaving is allowed up to and including kExitSpeedKmh; above it the player gets the slow-down
// message instead. With no active vehicle neither happens.
void GameController::ExitCar() {
    CarController* car = VehicleSceneManager::find(world())
                             ? VehicleSceneManager::find(world())->activePlayerVehicle()
                             : nullptr;
    if (!car) return;
    if (car->speed() <= kExitSpeedKmh)
        ExitAfterAd();
    else
        slowDownMessage();
}

// Reverses EnterAfterAd without looking at the speed, which ExitCar has already tested. The inCar
// check makes a repeated call do nothing.
void GameController::ExitAfterAd() {
    VehicleSceneManager* vehicles = VehicleSceneManager::find(world());
    CarController* car = vehicles ? vehicles->activePlayerVehicle() : nullptr;
    if (!car || !inCar) return;
    PlayerStats* stats = car->gameObject().getComponent<PlayerStats>();

    show(RccCanvas, false);
    show(Rcc_cam, false);
    show(TpsCam, true);
    show(TpsCanvas, true);

    if (stats) {
        stats->camShake = false;
        stats->IsRayCasting = false;
    }
    driftScoring(Manager, false);

    // Control is taken away first, before the component is disabled and the engine stopped.
    car->canControl = false;
    car->setEnabled(false);
    if (stats) {
        show(stats->EngineSound, false);
        show(stats->FreeCarCanvas, true);
        show(stats->Hud, true);
        show(stats->BlueEnterZone, true);
        stats->setEnabled(false);
    }
    car->killEngine();
    if (stats)
        if (detectPlayer* prompt = swapPromptOf(*stats)) {
            prompt->Equiped = false;
            prompt->IsRayCasting = false;
            prompt->camShake = false;
        }

    // Deregistering waits until the work on the car is finished; the car and stats pointers were
    // fetched before it and do not depend on the registration.
    vehicles->deRegisterPlayer();
    inCar = false;

    // The spot belongs to the car being left, not to the one in CharStats' OutPos. Without
    // PlayerStats the character reappears where it was hidden.
    putCharacterAt(stats ? stats->getOutPos.get() : nullptr);
    showMinimap(MiniMap.get(), TpsMinimap);
    followBody(CharCam, CharPlayer ? &CharPlayer->transform() : nullptr);
    // The route moves to the character and is redrawn only while ToyOne is set; otherwise its
    // start point is left alone.
    if (ToyOne) routeFrom(Route.get(), CharPlayer ? &CharPlayer->transform() : nullptr, true);

    show(Retry_Cam, false);
    showWorldContent(false);
    if (PhoneManager* phone = PhoneManager::instance) phone->PlayerSet();
    // The next empty tank raises the refill panel again.
    if (Coll_Controller* pickups = Coll_Controller::Instance) pickups->OnetimeFill = false;
    world().analytics().logEvent("Car_Exit");
}

// ---- the bike -----------------------------------------------------------------

void GameController::EnterBike() {
    EnterBikeAfterAd();
    world().analytics().logEvent("Bike_Enter_Free");
}

void GameController::EnterBikeAfterAd() {
    BikeController* bike = CharStats::instance ? CharStats::instance->BikeCon.get() : nullptr;
    if (!bike || inCar || InBike || InHeli) return;
    // The follow target is set before the camera object is shown, so the camera does not start on
    // an old target. BikeCamera alone means the GameObject member here, hence cc::BikeCamera for
    // the component type.
    if (GameObject* cam = BikeCamera.get())
        if (auto* follow = cam->getComponent<cc::BikeCamera>())
            follow->target = Ref<Transform>(bike->transform());
    show(BikeCamera, true);
    show(BikeCanvas, true);
    show(TpsCam, false);
    show(TpsCanvas, false);
    show(bike->rider, true);
    bike->canControl = true;
    showMinimap(MiniMap.get(), BikeMiniMap);
    driftScoring(Manager, true);
    DeActiveChar();
    // The waypoints and the route follow the bike's map camera when the scene has one, and the
    // bike itself otherwise.
    followBody(BikeCam, BikeMiniMap ? &BikeMiniMap->transform() : &bike->transform());
    routeFrom(Route.get(), BikeMiniMap ? &BikeMiniMap->transform() : &bike->transform(), false);
    show(Retry_Cam, true);
    showWorldContent(true);
    InBike = true;
    if (PhoneManager* phone = PhoneManager::instance) phone->PlayerSet();
}

void GameController::ExitBike() {
    ExitBikeAfterAd();
    world().analytics().logEvent("Bike_Exit_Free");
}

void GameController::ExitBikeAfterAd() {
    if (!InBike) return;
    // The bike may be missing by now. The player still gets back on foot: only the bike's own
    // steps are skipped, and ActiveCharFromBike then leaves the character where it got on.
    BikeController* bike = CharStats::instance ? CharStats::instance->BikeCon.get() : nullptr;
    show(BikeCamera, false);
    show(BikeCanvas, false);
    show(TpsCam, true);
    show(TpsCanvas, true);
    if (bike) {
        show(bike->rider, false);
        bike->canControl = false;
    }
    driftScoring(Manager, false);
    showMinimap(MiniMap.get(), TpsMinimap);
    ActiveCharFromBike();
    followBody(CharCam, CharPlayer ? &CharPlayer->transform() : nullptr);
    if (ToyOne) routeFrom(Route.get(), CharPlayer ? &CharPlayer->transform() : nullptr, true);
    show(Retry_Cam, true);
    showWorldContent(true);
    InBike = false;
    if (PhoneManager* phone = PhoneManager::instance) phone->PlayerSet();
}

// ---- the helicopter -------------------------------------------------------------

void GameController::EnterHeli() {
    EnterHeliAfterAd();
    world().analytics().logEvent("Heli_Enter_Free");
}

void GameController::EnterHeliAfterAd() {
    HelicopterController* heli =
        CharStats::instance ? CharStats::instance->HeliCopter.get() : nullptr;
    if (!heli || inCar || InBike || InHeli) return;
    show(HeliCamera, true);
    show(HeliCanvas, true);
    show(TpsCam, false);
    show(TpsCanvas, false);
    show(heli->controlPanel, true);
    if (GameObject* cam = HeliCamera.get())
        if (auto* follow = cam->getComponent<cc::HeliCamera>())
            follow->target = Ref<Transform>(heli->transform());
    // The rigidBody reference wins when it is set; otherwise the component on the helicopter
    // itself is used. It must not stay kinematic, since forces do not move a kinematic body.
    if (Rigidbody* rb =
            heli->rigidBody ? heli->rigidBody.get() : heli->gameObject().getComponent<Rigidbody>())
        rb->setIsKinematic(false);
    heli->canControl = true;
    showMinimap(MiniMap.get(), HeliMiniMap);
    DeActiveChar();
    followBody(HeliCam, HeliMiniMap ? &HeliMiniMap->transform() : &heli->transform());
    routeFrom(Route.get(), HeliMiniMap ? &HeliMiniMap->transform() : &heli->transform(), false);
    show(Retry_Cam, false);
    showWorldContent(true);
    InHeli = true;
    if (PhoneManager* phone = PhoneManager::instance) phone->PlayerSet();
}

void GameController::ExitHeli() {
    ExitHeliAfterAd();
    world().analytics().logEvent("Heli_Exit_Free");
}

void GameController::ExitHeliAfterAd() {
    if (!InHeli) return;
    HelicopterController* heli =
        CharStats::instance ? CharStats::instance->HeliCopter.get() : nullptr;
    if (heli) {
        show(heli->controlPanel, false);
        // The force is zeroed together with control, so the value from the flight does not remain
        // once nobody is steering.
        heli->engineForce = 0;
        heli->canControl = false;
    }
    show(HeliCamera, false);
    show(HeliCanvas, false);
    show(TpsCam, true);
    show(TpsCanvas, true);
    driftScoring(Manager, false);
    showMinimap(MiniMap.get(), TpsMinimap);
    ActiveCharFromHeli();
    followBody(CharCam, CharPlayer ? &CharPlayer->transform() : nullptr);
    if (ToyOne) routeFrom(Route.get(), CharPlayer ? &CharPlayer->transform() : nullptr, true);
    show(Retry_Cam, true);
    showWorldContent(true);
    InHeli = false;
    if (PhoneManager* phone = PhoneManager::instance) phone->PlayerSet();
}

// ---- settings, swap, reset ------------------------------------------------------

void GameController::control_Change(int scheme) {
    // Index: control set shown; the vehicle package's matching input.
    static constexpr MobileController kInput[] = {
        MobileController::TouchScreen, MobileController::SteeringWheel, MobileController::Gyro};
    // The scheme indexes kInput, which has three entries. A value outside 0 to 2 changes neither
    // the screen, the input nor the saved choice.
    if (scheme < 0 || scheme > 2) return;
    // Scheme 1 shows controls[1], hides the others and selects SteeringWheel. The loop follows the
    // list's own size, so a shorter list is not overrun and extra entries are hidden.
    for (size_t i = 0; i < controls.size(); ++i) show(controls[i], int(i) == scheme);
    VehicleSceneManager::of(world()).mobileController = kInput[scheme];
    world().prefs().setInt(PrefKeys::cotrolset, scheme);
}

void GameController::SetBehaviorType(int choice) {
    static constexpr int kPreset[] = {3, 1};  // drift, grip
    if (choice < 0 || choice > 1) return;
    VehicleSceneManager::of(world()).setHandlingPreset(kPreset[choice]);
    // The choice is saved, not the preset number: choice 0 applies preset 3 but stores 0. A reader
    // of this pref has to map it through the same table.
    world().prefs().setInt(PrefKeys::DriftSet, choice);
}

void GameController::carSwiped() {
    VehicleSceneManager* vehicles = VehicleSceneManager::find(world());
    CarController* car = vehicles ? vehicles->activePlayerVehicle() : nullptr;
    if (car && car->speed() <= kExitSpeedKmh)
        SwipedAfterAd();
    else
        slowDownMessage();
}

// Swaps into the car held in shiftingCar, and only while driving. The detectPlayer on that car
// does the swap in carShift; without one nothing changes, and the followers below stay on the old
// car.
void GameController::SwipedAfterAd() {
    GameObject* offered = shiftingCar.get();
    if (!offered || !inCar) return;
    auto* prompt = offered->getComponentInChildren<detectPlayer>(true);
    if (!prompt) return;
    prompt->carShift();
    // The map, traffic, waypoints and route follow the car now driven.
    Transform& car = offered->transform();
    if (MiniMapCamera* map = CarMiniMap.get()) map->target = Ref<Transform>(car);
    followBody(CarCam, &car);
    routeFrom(Route.get(), &car, false);
}

void GameController::CarPosReset() {
    VehicleSceneManager* vehicles = VehicleSceneManager::find(world());
    CarController* car = vehicles ? vehicles->activePlayerVehicle() : nullptr;
    if (!car) return;
    if (auto* stats = car->gameObject().getComponent<PlayerStats>()) stats->ResetCar();
}

}  // namespace cc
