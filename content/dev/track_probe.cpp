/*
 * Gathers figures about one car and the surrounding traffic for scripts to read. Car events arrive
 * through the scene manager's hooks, which Awake subscribes to, and are tallied until Update folds
 * the frame's tallies into lasting maxima and clears them. Traffic has no hooks here, so Update
 * polls every traffic car instead. The public figures are exposed through fields.
 */
#include "content/dev/track_probe.h"

#include <algorithm>

#include "platform/physics.h"
#include "platform/traffic.h"

namespace cc {

void TrackProbe::Awake() {
    VehicleSceneManager& manager = VehicleSceneManager::of(world());
    // The hooks belong to the world's manager and may be called for any car. The lambdas therefore
    // hold a Ref rather than a bare this, and drop events that come after the probe is gone or
    // from a car other than the watched one.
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
    // The count must be above zero, or a frame without axle updates would pass as 0 == 0. With two
    // axles, two airborne reports set the flag and one does not; once set, it stays until Reset.
    if (axlesThisFrame_ > 0 && airborneThisFrame_ == axlesThisFrame_) allAxlesAirborne = true;
    airborneThisFrame_ = 0;
    axlesThisFrame_ = 0;
    watchTraffic();
}

void TrackProbe::watchTraffic() {
    const float dt = world().time().deltaTime;
    std::vector<TrafficCar*> cars = world().findObjectsOfType<TrafficCar>();
    trafficCars = int(cars.size());
    for (size_t i = 0; i < cars.size(); ++i) {
        const Vec3 p = cars[i]->transform().position();
        // A car without a lane is left out of this figure but still takes part in the stop timing.
        if (TrafficLane* lane = cars[i]->lane())
            trafficFurthestOffLane = std::max(trafficFurthestOffLane, lane->path().distanceTo(p));
        // Starting at i + 1 measures each pair once and never a car against itself. The work grows
        // with the square of the number of cars.
        for (size_t j = i + 1; j < cars.size(); ++j)
            if (cars[j]->lane() == cars[i]->lane())
                trafficClosestPair =
                    std::min(trafficClosestPair, glm::distance(p, cars[j]->transform().position()));
        // Stop times are kept by object rather than by position in the list, since the list is
        // fetched anew each frame and its order may change.
        auto it = std::find_if(stopped_.begin(), stopped_.end(),
                               [&](auto& s) { return s.first.get() == &cars[i]->gameObject(); });
        if (it == stopped_.end())
            it = stopped_.insert(stopped_.end(), {Ref<GameObject>(cars[i]->gameObject()), 0.0f});
        // Below 0.1 a car counts as standing. The time adds up over consecutive frames, so 30
        // frames of 0.02 s give 0.6 s, and a single faster frame sets it back to zero.
        it->second = cars[i]->speed() < 0.1f ? it->second + dt : 0.0f;
        trafficLongestStop = std::max(trafficLongestStop, it->second);
    }
    // Drops entries whose car has been destroyed, so the list does not grow as traffic comes and
    // goes.
    std::erase_if(stopped_, [](auto& s) { return !s.first; });
}

void TrackProbe::EmptyTank() {
    if (CarController* c = car.get())
        if (auto* tank = c->gameObject().getComponent<FuelTank>()) tank->fuel = 0;
}

// Clears the car's figures only; the traffic extremes go on from the start of the scene.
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

void TrackProbe::fields(FieldVisitor& f) {
    f("car", car, required);
    f("axleUpdates", axleUpdates);
    f("mostAxlesAirborne", mostAxlesAirborne);
    f("allAxlesAirborne", allAxlesAirborne);
    f("collisions", collisions);
    f("lastImpact", lastImpact);
    f("hardestImpact", hardestImpact);
    f("trafficCars", trafficCars);
    f("trafficFurthestOffLane", trafficFurthestOffLane);
    f("trafficClosestPair", trafficClosestPair);
    f("trafficLongestStop", trafficLongestStop);
}

}  // namespace cc
