#include "levels/RampComplete.h"

#include <nlohmann/json.hpp>

#include "levels/current_car.h"
#include "levels/level_helpers.h"
#include "platform/log.h"

namespace cc {

void RampComplete::OnTriggerEnter(Collider& other) {
    if (!levels::taggedAs(other, "Player")) return;
    Car = levels::currentCarBody(world());
    if (OneTime) return;
    logInfo("Com");
    OneTime = true;
    levels::setFrozen(Car.get(), true);
    invoke("RampReward", 0.5, [this] {
        levels::payFinishReward(world(), kReward);
        invoke("RampPanel", 1, [this] {
            levels::showFinishPanel();
            levels::setFrozen(Car.get(), false);
        });
    });
}

void RampComplete::remapRefs(const CloneMap& map) {
    map.remap(Car);
}

void RampComplete::describe(nlohmann::json& out) const {
    out["OneTime"] = OneTime;
    out["Car"] = Car ? Car->gameObject().name : "";
}

}  // namespace cc
