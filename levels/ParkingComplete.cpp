/*
 * Fills a gauge while the player's car stays in the bay, then freezes the car, pays and shows the
 * finish panel. The trigger handlers switch Timer, Update() moves the gauge while it is on, and
 * OnTriggerStay() notices the full gauge and starts the chain complete(), then closeBay(). The
 * gauge itself holds the progress.
 */
#include "levels/ParkingComplete.h"

#include "ads/MaxSDK_Handler.h"
#include "levels/current_car.h"
#include "levels/level_helpers.h"

namespace cc {

void ParkingComplete::Start() {
    setFill(0);
    handler_ = world().findObjectOfType<MaxSDK_Handler>();
}

void ParkingComplete::setFill(float amount) {
    if (Image* fill = Fill_parking.get()) fill->setFillAmount(amount);
}

void ParkingComplete::showFill(bool on) {
    if (Image* fill = Fill_parking.get()) fill->gameObject().setActive(on);
}

void ParkingComplete::Update() {
    Image* fill = Fill_parking.get();
    if (!fill || !fill->gameObject().activeInHierarchy() || !Timer) return;
    // The step is per frame, not per second, so the time to fill depends on the frame rate.
    float next = fill->fillAmount() + kFillPerFrame;
    // Twenty float steps of 0.05 can land a hair short of 1.
    if (next > 0.999f) next = 1;
    fill->setFillAmount(next);
}

void ParkingComplete::OnTriggerEnter(Collider& other) {
    if (!levels::taggedAs(other, "Player")) return;
    // Remembered so that closeBay() releases the same body that was frozen, whichever car is
    // current by then.
    Car = levels::currentCarBody(world());
    setFill(0);
    showFill(true);
}

void ParkingComplete::OnTriggerStay(Collider& other) {
    if (!levels::taggedAs(other, "Player")) return;
    // Starts the timer once per visit; OnTriggerExit() clears Once for the next.
    if (!Once) {
        Timer = true;
        Once = true;
    }
    const Image* fill = Fill_parking.get();
    if (!fill || fill->fillAmount() < 1 || OneTime) return;
    // Not reset anywhere here, so the bay pays once however often the car returns.
    OneTime = true;
    Timer = false;
    levels::setFrozen(Car.get(), true);
    levels::setShown(winFx, true);
    invoke("ParkingDone", 1, [this] { complete(); });
}

// Leaving early discards the progress: the next visit fills from 0.
void ParkingComplete::OnTriggerExit(Collider&) {
    Timer = false;
    setFill(0);
    showFill(false);
    Once = false;
}

void ParkingComplete::complete() {
    showFill(false);
    levels::payFinishReward(world(), kReward);
    // The panel comes 1.5 seconds after the reward, 2.5 after the gauge filled.
    invoke("ParkingPanel", 1.5, [this] { closeBay(); });
}

void ParkingComplete::closeBay() {
    levels::showFinishPanel();
    levels::setFrozen(Car.get(), false);
    levels::setShown(winFx, false);
    levels::setShown(ParkingPoint, false);
    showFill(false);
    setFill(0);
}

void ParkingComplete::fields(FieldVisitor& f) {
    f("winFx", winFx, required);
    f("ParkingPoint", ParkingPoint, required);
    f("Car", Car);
    f("OneTime", OneTime);
    f("Timer", Timer);
    f("Once", Once);
    f("Fill_parking", Fill_parking, required);
    f.shown("fill", Fill_parking ? Fill_parking->fillAmount() : 0.0f);
}

}  // namespace cc
