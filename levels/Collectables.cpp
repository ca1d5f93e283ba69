/*
 * Filters touches by tag, reports the pickup's kinds to Coll_Controller and removes the pickup.
 */
#include "levels/Collectables.h"

#include "levels/Coll_Controller.h"
#include "levels/level_helpers.h"

namespace cc {

void Collectables::OnTriggerEnter(Collider& other) {
    // The walking character ("Character") cannot take one.
    if (taken_ || !(levels::taggedAs(other, "Player") || levels::taggedAs(other, "Bike") ||
                    levels::taggedAs(other, "Heli")))
        return;
    Coll_Controller* controller = Coll_Controller::Instance;
    // The flags are tested independently: one with both fuel and coin set reports twice, and the
    // coin button, shown last, stays up.
    for (auto [is, kind] : {std::pair{fuel, PickupKind::Fuel}, std::pair{coin, PickupKind::Coin},
                            std::pair{Nos, PickupKind::Nos}})
        if (is && controller) controller->collected(kind);
    // Without a controller the pickup is still used up, just unpaid.
    taken_ = true;
    world().destroy(gameObject());
}

void Collectables::fields(FieldVisitor& f) {
    f("fuel", fuel);
    f("coin", coin);
    f("Nos", Nos);
}

}  // namespace cc
