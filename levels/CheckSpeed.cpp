/*
 * Measures what enters a trigger and either captures it or shows that it was too slow.
 * OnTriggerEnter tries the rows of kMeasured, each with its own tag and reader, and passes a
 * reading with its scaled threshold to measure(). A capture sets Onetime and schedules GiveReward
 * and AllowAgain; a slow pass leaves the trap armed.
 */
#include "levels/CheckSpeed.h"

#include <cmath>
#include <string>

#include "gameplay/GameController.h"
#include "levels/level_helpers.h"
#include "platform/bike.h"
#include "platform/helicopter.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace cc {

namespace {

template <class T>
T* onSelfOrParents(const Collider& other) {
    return other.gameObject().getComponentInParent<T>();
}

bool carSpeed(const Collider& other, float& value) {
    auto* car = onSelfOrParents<CarController>(other);
    if (car) value = car->speed();
    return car;
}

bool bikeSpeed(const Collider& other, float& value) {
    auto* bike = onSelfOrParents<BikeController>(other);
    if (bike) value = bike->speed();
    return bike;
}

bool heliEngineForce(const Collider& other, float& value) {
    auto* heli = onSelfOrParents<HelicopterController>(other);
    if (heli) value = heli->engineForce;
    return heli;
}

}  // namespace

const CheckSpeed::Measured CheckSpeed::kMeasured[3] = {
    {"Player", 1, carSpeed},
    {"Bike", kRideDivisor, bikeSpeed},
    {"Heli", kRideDivisor, heliEngineForce},
};

void CheckSpeed::OnTriggerEnter(Collider& other) {
    for (const Measured& m : kMeasured) {
        float value = 0;
        // Onetime is read afresh: a capture by the first test disarms the others.
        if (Onetime || !levels::taggedAs(other, m.tag) || !m.read(other, value)) continue;
        // A ReqSpeed of 100 gives a threshold of 100 for "Player" and 40 for "Bike" and "Heli".
        measure(value, float(ReqSpeed) / m.divisor);
    }
}

void CheckSpeed::measure(float value, float threshold) {
    GameController* gc = GameController::instance;
    // Nearest whole number, halves to the even neighbour: 149.5 shows as 150.
    const int shown = int(std::nearbyint(value));
    // The unrounded value decides: 149.6 against 150 is too slow although the panel shows 150.
    if (value >= threshold) {
        if (gc) levels::setShown(gc->ScreenShotFlash, true);
        // The names must match entries in operations(). At the 0.1 time scale set below, 1 s of
        // game time lasts 10 real seconds for as long as that scale holds.
        invoke("AllowAgain", kRearmDelay);
        invoke("GiveReward", kRewardDelay);
        if (gc) gc->CaptureSpeedShow(shown, ReqSpeed);
        world().setTimeScale(kCaptureTimeScale);
        Onetime = true;
    } else if (gc) {
        gc->CaptureSlowSpeedShow(shown, ReqSpeed);
    }
}

void CheckSpeed::GiveReward() {
    // Paid before the controller is looked up, so the coins arrive even when there is no display
    // to update.
    levels::addCoins(world(), Reward);
    GameController* gc = GameController::instance;
    if (!gc) return;
    if (Text* label = gc->CoinAnimatnTxt.get()) {
        label->text = std::to_string(Reward);
        label->gameObject().setActive(true);
    }
    if (UIParticleBurst* burst = gc->Cashparticle.get()) burst->play();
}

void CheckSpeed::AllowAgain() {
    Onetime = false;
}

const OperationTable& CheckSpeed::operations() const {
    static const OperationTable table{
        op("GiveReward", &CheckSpeed::GiveReward),
        op("AllowAgain", &CheckSpeed::AllowAgain),
    };
    return table;
}

void CheckSpeed::fields(FieldVisitor& f) {
    f("Onetime", Onetime);
    f("ReqSpeed", ReqSpeed);
    f("Reward", Reward);
}

}  // namespace cc
