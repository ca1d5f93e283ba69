#include "levels/level_helpers.h"

#include <string>

#include "gameplay/GameController.h"
#include "platform/log.h"
#include "profile/SaveData.h"

namespace cc::levels {

void addCoins(World& world, int amount) {
    SaveData& data = SaveData::of(world);
    data.setCoins(data.Coins() + amount);
}

bool callGameControllerIfPresent(std::string_view operation) {
    GameController* gc = GameController::instance;
    if (!gc) return false;
    if (!gc->operations().find(operation)) {
        logWarn("GameController has no " + std::string(operation) + " yet; skipped");
        return false;
    }
    gc->call(operation);
    return true;
}

void payFinishReward(World& world, int coins) {
    if (GameController* gc = GameController::instance)
        setShown(gc->Game_Elements.levelCompleteText, false);
    addCoins(world, coins);
}

void showFinishPanel() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    setShown(gc->Game_Elements.levelCompleteText, false);
    setShown(gc->ParkComple, true);
}

}  // namespace cc::levels
