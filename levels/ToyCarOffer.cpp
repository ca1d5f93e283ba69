#include "levels/ToyCarOffer.h"

#include "frontend/SoundManager.h"
#include "gameplay/GameController.h"
#include "levels/level_helpers.h"
#include "platform/vehicle.h"
#include "rewards/AutoAdWithSpin.h"

namespace cc {

void ToyCarOffer::OnTriggerEnter(Collider& other) {
    if (!levels::taggedAs(other, "Player")) return;
    // Parked cars carry the tag too: only the one being driven counts.
    const CarController* car = other.gameObject().getComponentInParent<CarController>();
    if (!car || !car->enabled() || !car->canControl) return;
    GameController* gc = GameController::instance;
    if (!gc || gc->PlayingMission || index < 0 || size_t(index) >= gc->ObjectivePanelSaveCar.size())
        return;
    GameObject* panel = gc->ObjectivePanelSaveCar[size_t(index)].get();
    // A car enters once per collider: one offer.
    if (!panel || panel->activeSelf()) return;
    panel->setActive(true);
    if (SoundManager* sound = SoundManager::instance) sound->callOn();
    // As the countdown's own offers: half speed, and no other offer on top of this one.
    world().setTimeScale(AutoAdWithSpin::kOfferTimeScale);
    if (AutoAdWithSpin* offers = AutoAdWithSpin::instance) offers->SpinTimerIsRuning = false;
}

void ToyCarOffer::fields(FieldVisitor& f) {
    f("index", index);
}

}  // namespace cc
