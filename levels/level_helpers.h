#pragma once
// Steps the start zones and finish triggers share: showing objects, paying
// coins, and reaching GameController, which may be missing (then skipped).
#include <string_view>

#include "platform/engine.h"
#include "platform/physics.h"

namespace cc::levels {

inline void setShown(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->setActive(on);
}

// Tags sit on the object that carries the collider, not on its body's root.
inline bool taggedAs(const Collider& other, std::string_view tag) {
    return other.gameObject().compareTag(tag);
}

// Coins go straight into the world's profile; the coin labels follow its notification.
void addCoins(World& world, int amount);

// The two halves of the finish panel the race, parking and ramp finishes
// show: first the banner off and the coins in, later the banner off again
// and ParkComple up.
void payFinishReward(World& world, int coins);
void showFinishPanel();

}  // namespace cc::levels
