#include "levels/RampCheck.h"

#include <nlohmann/json.hpp>

namespace cc {

void RampCheck::Start() {
    Instance = this;
}

void RampCheck::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RampCheck::describe(nlohmann::json& out) const {
    out["instance"] = Instance == this;
    out["InAirStunt"] = InAirStunt;
    out["TimeToComplete"] = TimeToComplete;
}

}  // namespace cc
