#include "content/dev/track_probe.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/physics.h"

namespace cc {

void TrackProbe::Awake() {
    VehicleSceneManager& manager = VehicleSceneManager::of(world());
    Ref<TrackProbe> self(this);
    manager.onAxleUpdate.add(*this, [self](CarController& c, const CarAxle& axle) {
        TrackProbe* p = self.get();
        if (!p || &c != p->car.get()) return;
        ++p->axleUpdates;
        ++p->axlesThisFrame_;
        if (axle.airborne()) ++p->airborneThisFrame_;
    });
    manager.onCollision.add(*this, [self](CarController& c, const Collision& hit) {
        TrackProbe* p = self.get();
        if (!p || &c != p->car.get()) return;
        ++p->collisions;
        p->lastImpact = glm::length(hit.relativeVelocity);
        p->hardestImpact = std::max(p->hardestImpact, p->lastImpact);
    });
}

void TrackProbe::Update() {
    // Axle hooks of one frame run before this frame's update of the probe or
    // after it; either way each frame's count ends here.
    mostAxlesAirborne = std::max(mostAxlesAirborne, airborneThisFrame_);
    if (axlesThisFrame_ > 0 && airborneThisFrame_ == axlesThisFrame_) allAxlesAirborne = true;
    airborneThisFrame_ = 0;
    axlesThisFrame_ = 0;
}

void TrackProbe::EmptyTank() {
    if (CarController* c = car.get())
        if (auto* tank = c->gameObject().getComponent<FuelTank>()) tank->fuel = 0;
}

void TrackProbe::Reset() {
    axleUpdates = collisions = mostAxlesAirborne = 0;
    allAxlesAirborne = false;
    lastImpact = hardestImpact = 0;
}

const OperationTable& TrackProbe::operations() const {
    static const OperationTable table{op("EmptyTank", &TrackProbe::EmptyTank),
                                      op("Reset", &TrackProbe::Reset)};
    return table;
}

void TrackProbe::describe(nlohmann::json& out) const {
    out["axleUpdates"] = axleUpdates;
    out["mostAxlesAirborne"] = mostAxlesAirborne;
    out["allAxlesAirborne"] = allAxlesAirborne;
    out["collisions"] = collisions;
    out["lastImpact"] = lastImpact;
    out["hardestImpact"] = hardestImpact;
}

}  // namespace cc
