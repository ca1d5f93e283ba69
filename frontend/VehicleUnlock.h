#pragma once
// The unlock rules the garage and the in-world unlock panel share: both read
// and write the same keys ("UnlockedPlayer<id>", "WatchVide<id>"), so a
// vehicle unlocked in one is unlocked in the other.
#include <functional>
#include <string>
#include <vector>

#include "frontend/PlayerAttributes.h"

namespace cc {

class PlayerPrefs;
class SaveData;
class World;

namespace unlock {

enum class Kind { None, Coins, Gems, Video };
// Coins, then gems, then videos: the first flag set decides.
Kind kindOf(const PlayerAttributes& p);

bool isPurchased(PlayerPrefs& prefs, int playerID);
void markPurchased(PlayerPrefs& prefs, int playerID);
int videosWatched(PlayerPrefs& prefs, int playerID);
// Stores one more and returns the count read back.
int countVideo(PlayerPrefs& prefs, int playerID);
// "k / N".
std::string videoLabel(int watched, int needed);

enum class Payment { Paid, NotEnough, NothingToPay };
// Takes the price from the balance of the vehicle's kind; a balance equal to
// the price is enough. Nothing changes unless it is Paid.
Payment pay(SaveData& save, const PlayerAttributes& p);

// Every vehicle but the first from the store; the first keeps its scene value.
template <class A>
void refreshLocks(PlayerPrefs& prefs, std::vector<A>& players) {
    for (size_t i = 1; i < players.size(); ++i)
        players[i].Locked = !isPurchased(prefs, players[i].playerID);
}

// Steps the garage and the panel share when showing a vehicle: buy button
// and currency icon, video button and count, price, and play versus price.
// `locks` runs the lock refresh between the count and the play button.
void showUnlockState(World& world, Stats_Elements& ui, Text* videoText, PlayerAttributes& p,
                     const std::function<void()>& locks);
// Eases the four bars toward the vehicle's values (by the time scale times
// 0.3 of the way each frame) and writes the four numbers.
void driveBars(World& world, Stats_Elements& ui, const PlayerAttributes& p);
// The float as the default formatting writes it: no fixed decimals ("6.5", "160").
std::string statText(float value);

}  // namespace unlock
}  // namespace cc
