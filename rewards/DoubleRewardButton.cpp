/*
 * Empties a radial fill while the button is shown and reports the closing to the pickups
 * controller. The report sits in OnDisable, so running out and being hidden from outside take the
 * same path.
 */
#include "rewards/DoubleRewardButton.h"

#include "levels/Coll_Controller.h"

namespace cc {

void DoubleRewardButton::OnEnable() {
    if (Image* fill = Fill.get()) fill->setFillAmount(1);
    OneTime = true;
}

void DoubleRewardButton::Update() {
    if (!OneTime) return;
    Image* fill = Fill.get();
    // A missing image counts as empty, so the button closes on its first update. A 0.1 s frame
    // drains 0.02.
    const float left =
        (fill ? fill->fillAmount() : 0.0f) - kDrainPerSecond * world().time().deltaTime;
    if (fill) fill->setFillAmount(left);
    if (left <= 0) {
        OneTime = false;
        gameObject().setActive(false);
    }
}

void DoubleRewardButton::OnDisable() {
    OneTime = false;
    Coll_Controller* controller = Coll_Controller::Instance;
    if (!controller) return;
    for (auto [is, kind] : {std::pair{fuel, PickupKind::Fuel}, std::pair{coin, PickupKind::Coin},
                            std::pair{Nos, PickupKind::Nos}})
        if (is) controller->offerClosed(kind);
}

void DoubleRewardButton::fields(FieldVisitor& f) {
    f("fuel", fuel);
    f("coin", coin);
    f("Nos", Nos);
    f("Fill", Fill, required);
    f("OneTime", OneTime);
}

}  // namespace cc
