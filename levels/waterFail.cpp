/*
 * Turns a fall into the zone into a delayed defeat step. Entry shows the panel and, for a car,
 * moves and freezes it; one timer then runs defeat(), which picks its outcome by whether
 * carController is set. ResetCar passes AfterAd to the ad handler, a second route to the same
 * release.
 */
#include "levels/waterFail.h"

#include "ads/MaxSDK_Handler.h"
#include "gameplay/GameController.h"
#include "levels/current_car.h"
#include "levels/level_helpers.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace cc {

void waterFail::Start() {
    handler_ = world().findObjectOfType<MaxSDK_Handler>();
}

void waterFail::OnTriggerEnter(Collider& other) {
    const bool carAtHand = levels::activePlayerCar(world()) != nullptr;
    if (levels::taggedAs(other, "Player")) {
        // A car's own trigger volumes (its enter zone) are not the car falling in.
        if (!carAtHand || other.isTrigger()) return;
        // The move comes before the freeze, so the car is held at the spawn point.
        catchCar(other);
        levels::setShown(Defeat_panel, true);
        if (CarController* car = carController.get()) levels::setFrozen(car->rigidbody(), true);
        scheduleDefeat();
    } else if (levels::taggedAs(other, "Character") || levels::taggedAs(other, "Bike") ||
               levels::taggedAs(other, "Heli")) {
        if (carAtHand) return;
        levels::setShown(Defeat_panel, true);
        scheduleDefeat();
    }
}

void waterFail::catchCar(Collider& other) {
    // Searches upwards because the collider may sit on a child of the car; with no match the
    // reference is empty and defeat() takes the dialog route.
    carController = other.gameObject().getComponentInParent<CarController>();
    CarController* car = carController.get();
    if (!car) return;
    if (const Transform* spawn = spawnPoint.get())
        car->transport(spawn->position(), spawn->rotation(), true);
}

void waterFail::scheduleDefeat() {
    // Entries while the flag is set don't restart the delay: falls at 0 s and 2 s give one defeat
    // at 3 s.
    if (Onetime) return;
    Onetime = true;
    invoke("Defeat", kDefeatDelay, [this] { defeat(); });
}

void waterFail::defeat() {
    levels::setShown(Defeat_panel, false);
    Onetime = false;
    if (carController) {
        releaseCar();
        return;
    }
    // Counting kDefeatDelay, the dialog comes about 3.5 s after the fall.
    invoke("FailedDialogue", kDialogDelay, [] {
        if (GameController* gc = GameController::instance) gc->failedDialogue();
    });
}

void waterFail::releaseCar() {
    if (CarController* car = carController.get()) levels::setFrozen(car->rigidbody(), false);
}

void waterFail::ResetCar() {
    if (MaxSDK_Handler* ads = handler_.get()) ads->ShowRewardedAd(bindOperation(*this, "AfterAd"));
}

void waterFail::AfterAd() {
    releaseCar();
    Onetime = false;
}

void waterFail::waterfail() {
    invoke("waterfail", kDialogDelay, [] {
        if (GameController* gc = GameController::instance) gc->waterfail();
    });
}

const OperationTable& waterFail::operations() const {
    // ResetCar binds AfterAd by this string, so both spellings must match.
    static const OperationTable table{
        op("ResetCar", &waterFail::ResetCar),
        op("AfterAd", &waterFail::AfterAd),
        op("waterfail", &waterFail::waterfail),
    };
    return table;
}

void waterFail::fields(FieldVisitor& f) {
    f("Onetime", Onetime);
    f("spawnPoint", spawnPoint, required);
    f("Defeat_panel", Defeat_panel, required);
    f("carController", carController);  // caught at run time
}

}  // namespace cc
