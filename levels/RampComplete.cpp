/*
 * The first tagged entry freezes the current car; two nested delays then pay 0.5 later and, after
 * 1 more, show the panel and release the car.
 */
#include "levels/RampComplete.h"

#include "levels/current_car.h"
#include "levels/level_helpers.h"
#include "platform/log.h"

namespace cc {

void RampComplete::OnTriggerEnter(Collider& other) {
    if (!levels::taggedAs(other, "Player")) return;
    Car = levels::currentCarBody(world());
    if (OneTime) return;
    logInfo("Com");
    // Set before the delays, so the car's other colliders cannot start a second payout.
    OneTime = true;
    levels::setFrozen(Car.get(), true);
    invoke("RampReward", 0.5, [this] {
        levels::payFinishReward(world(), kReward);
        invoke("RampPanel", 1, [this] {
            levels::showFinishPanel();
            levels::setFrozen(Car.get(), false);
        });
    });
}

void RampComplete::fields(FieldVisitor& f) {
    f("Car", Car);  // the car that entered, found then
    f("OneTime", OneTime);
}

}  // namespace cc
