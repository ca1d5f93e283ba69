/*
 * Adds coins to the world's SaveData and toggles finish objects through GameController; neither
 * finish half schedules the other, so callers order them.
 */
#include "levels/level_helpers.h"

#include <string>

#include "gameplay/GameController.h"
#include "profile/SaveData.h"

namespace cc::levels {

void addCoins(World& world, int amount) {
    SaveData& data = SaveData::of(world);
    data.setCoins(data.Coins() + amount);
}

void payFinishReward(World& world, int coins) {
    if (GameController* gc = GameController::instance)
        setShown(gc->Game_Elements.levelCompleteText, false);
    // Outside the check above, so coins are paid even without a GameController.
    addCoins(world, coins);
}

void showFinishPanel() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    setShown(gc->Game_Elements.levelCompleteText, false);
    setShown(gc->ParkComple, true);
}

}  // namespace cc::levels
