#include "levels/ToyCarDelivery.h"

#include <string>

#include "character/PlayerStats.h"
#include "gameplay/GameController.h"
#include "gameplay/MissionKinds.h"
#include "levels/current_car.h"
#include "levels/level_helpers.h"
#include "platform/log.h"
#include "platform/vehicle.h"

namespace cc {

void SpecialCarComplete::OnTriggerEnter(Collider& other) {
    if (!levels::taggedAs(other, "Player")) return;
    CarController* car = levels::activePlayerCar(world());
    const PlayerStats* stats = car ? car->gameObject().getComponent<PlayerStats>() : nullptr;
    if (!stats || stats->Car_Id < kFirstToyCar || stats->Car_Id > kLastToyCar) return;
    logInfo("Toy car " + std::to_string(stats->Car_Id) + " delivered.");
    // Getting out de-registers the car, so its other colliders entering in
    // the same step find no toy car and change nothing.
    GameController* gc = GameController::instance;
    if (!gc) return;
    gc->ExitAfterAd();
    gc->missionProgress(missionKind(MissionId::ToyCar));
}

}  // namespace cc
