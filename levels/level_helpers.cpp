#include "levels/level_helpers.h"

#include <string>

#include "gameplay/GameController.h"
#include "platform/log.h"
#include "profile/SaveData.h"

namespace cc::levels {

void addCoins(int amount) {
    SaveData& data = SaveData::instance();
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

void payFinishReward(int coins) {
    if (GameController* gc = GameController::instance)
        setShown(gc->Game_Elements.levelCompleteText, false);
    addCoins(coins);
}

void showFinishPanel() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    setShown(gc->Game_Elements.levelCompleteText, false);
    setShown(gc->ParkComple, true);
}

}  // namespace cc::levels
