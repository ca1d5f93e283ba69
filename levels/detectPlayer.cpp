/*
 * Lets the player swap cars by driving up to another one. The component on the undriven car does
 * the work: while the driven car, marked by Equiped, overlaps its trigger, OnTriggerStay checks
 * mayOffer(), remembers that car and shows the shared button. carShift() then takes control from
 * the remembered car and gives it to this one, keeping the flags, the character's record and the
 * active vehicle in step.
 */
#include "levels/detectPlayer.h"

#include "character/CharStats.h"
#include "character/HealthManager.h"
#include "character/PhoneManager.h"
#include "character/PlayerStats.h"
#include "frontend/PlayerCarStatus.h"
#include "gameplay/GameController.h"
#include "levels/level_helpers.h"
#include "platform/analytics.h"
#include "platform/vehicle.h"

namespace cc {

void detectPlayer::Awake() {
    // References set in the scene win; only empty ones are looked up through the parents.
    if (!_CarController) _CarController = gameObject().getComponentInParent<CarController>();
    if (!playerStats) playerStats = gameObject().getComponentInParent<PlayerStats>();
}

void detectPlayer::Start() {
    // The controller's button and chase camera, where the scene gave it them.
    const GameController* gc = GameController::instance;
    // Without a controller the button and camera set in the scene stay in use.
    if (!gc) return;
    if (gc->CarShuffle) shiftBtn = gc->CarShuffle;
    if (gc->Camera) Camera = gc->Camera;
}

// Called on the car on offer, with the driven car's component as the argument. The order matters:
// a running mission refuses even a mission car, while a mission car skips the lock tests. A car
// without a record counts as unlocked.
bool detectPlayer::mayOffer(const detectPlayer& other) const {
    if (!other.Equiped) return false;
    const GameController* gc = GameController::instance;
    if (gc && (gc->ToyOne || gc->PlayingMission)) return false;
    const PlayerStats* stats = playerStats.get();
    if (stats && stats->MissionCar) return true;
    // Locked: not unlocked in the garage (the in-world panel's list, by
    // Car_Id) and not freed in the world (the car's own Lock flag).
    if (!stats || !stats->Lock) return true;
    // Reached with the Lock flag set: the garage list can still free the car, but without that
    // list it stays locked.
    const PlayerCarStatus* status = PlayerCarStatus::instance;
    return status && !status->isLocked(stats->Car_Id);
}

void detectPlayer::OnTriggerStay(Collider& other) {
    if (Equiped) return;
    CarController* car = other.gameObject().getComponentInParent<CarController>();
    // The car's own colliders touch this trigger too and must not count as a second car.
    if (!car || car == _CarController.get()) return;
    const detectPlayer* otherPrompt = car->gameObject().getComponentInChildren<detectPlayer>(true);
    if (!otherPrompt || !mayOffer(*otherPrompt)) return;
    if (GameController* gc = GameController::instance) gc->shiftingCar = &gameObject();
    otherPlayerCar = &car->gameObject();
    levels::setShown(shiftBtn, true);
}

// Anything leaving hides the button. If the driven car still overlaps, the next OnTriggerStay
// shows it again and restores otherPlayerCar.
void detectPlayer::OnTriggerExit(Collider&) {
    levels::setShown(shiftBtn, false);
    otherPlayerCar = nullptr;
}

void detectPlayer::carShift() {
    GameObject* otherCar = otherPlayerCar.get();
    CarController* mine = _CarController.get();

    // With the flags exchanged, this car stops making offers and the one left behind can offer the
    // way back.
    Equiped = true;
    if (otherCar)
        if (auto* prompt = otherCar->getComponentInChildren<detectPlayer>(true))
            prompt->Equiped = false;

    // The old car gives up control and its engine before the new one is registered, so two cars
    // never answer the controls together.
    if (otherCar) {
        if (auto* car = otherCar->getComponent<CarController>()) {
            car->canControl = false;
            car->killEngine();
        }
    }
    levels::setShown(shiftBtn, false);
    if (otherCar) {
        if (auto* stats = otherCar->getComponentInChildren<PlayerStats>(true)) {
            levels::setShown(stats->EngineSound, false);
            levels::setShown(stats->FreeCarCanvas, true);
            levels::setShown(stats->BlueEnterZone, true);
            stats->camShake = false;
            stats->IsRayCasting = false;
        }
    }

    if (mine) mine->setEnabled(true);
    PlayerStats* stats = playerStats.get();
    if (stats) stats->setEnabled(true);
    // OutPos is what currentCarStats() returns, so it must change along with the vehicle
    // registered below; otherwise record and active vehicle would name different cars.
    if (CharStats::instance && stats) CharStats::instance->OutPos = Ref<PlayerStats>(*stats);
    if (mine) {
        VehicleSceneManager::of(world()).registerPlayer(*mine);
        mine->startEngine();
        mine->canControl = true;
    }

    // Comes after the record and the registration, when both already name the new car.
    if (HealthManager* health = HealthManager::Instance) health->DamageCarUpdate();

    if (stats) {
        levels::setShown(stats->EngineSound, true);
        levels::setShown(stats->FreeCarCanvas, false);
        levels::setShown(stats->BlueEnterZone, false);
        if (VehicleCamera* camera = Camera.get()) {
            // Each record holds its own framing; without this copy the camera would keep the
            // previous car's.
            camera->distance = stats->Distance;
            camera->height = stats->Height;
            camera->pitch = stats->Pitch;
        }
    }
    camShake = true;
    IsRayCasting = true;
    // The phone delivers in front of the car now driven.
    if (PhoneManager* phone = PhoneManager::instance) phone->PlayerSet();
    world().analytics().logEvent("CarSwaped");
}

const OperationTable& detectPlayer::operations() const {
    static const OperationTable table{op("carShift", &detectPlayer::carShift)};
    return table;
}

void detectPlayer::fields(FieldVisitor& f) {
    f("shiftBtn", shiftBtn);
    f("otherPlayerCar", otherPlayerCar);
    f("_CarController", _CarController);
    f("playerStats", playerStats);
    f("Camera", Camera);
    f("camShake", camShake);
    f("IsRayCasting", IsRayCasting);
    f("Equiped", Equiped);
}

}  // namespace cc
