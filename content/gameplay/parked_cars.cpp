/*
 * Spawns standing cars from the garage's builds, groups them into trigger zones, and lays out the
 * checkpoint run with its arrow. Each parked car is built complete, put to sleep and switched off,
 * and its zone keeps a reference to it in TriggerForVehicles. The side missions use the same
 * placeParkedCar and then replace the Car_Id it sets. The garage's own cars must already be in
 * gc.players, because they receive their swap prompts here as well. The checkpoint run shares
 * nothing with the cars but the helpers.
 */
#include "content/gameplay/parked_cars.h"

#include <string>

#include "character/PlayerStats.h"
#include "content/gameplay/car_record.h"
#include "content/prefabs/car_prefab.h"
#include "content/world/world_props.h"
#include "gameplay/GameController.h"
#include "levels/Checkpoint.h"
#include "levels/CheckpointController.h"
#include "levels/CheckpointScaler.h"
#include "levels/LookAtTargetController.h"
#include "levels/TriggerForVehicles.h"
#include "levels/detectPlayer.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/vehicle.h"
#include "profile/SaveData.h"

namespace cc {

namespace {

constexpr float kZoneHeight = 6.0f;

Quat yaw(float degrees) {
    return eulerDegrees({0, degrees, 0});
}

// The centre is a world position, so a zone that stands on the ground is given half its height as
// y: 3 for a height of 6.
GameObject& triggerBox(World& w, const std::string& name, Transform& parent, Vec3 centre,
                       Vec3 size) {
    GameObject& o = w.createObject(name, &parent);
    o.transform().setPosition(centre);
    auto& box = o.addComponent<BoxCollider>();
    box.setSize(size);
    box.setIsTrigger(true);
    return o;
}

// Emission takes the full colour, so the shape stays bright in poor light. The material is named
// after the object, which must therefore have its name already.
MeshRenderer& look(GameObject& o, MeshKind kind, Vec3 size, Color color) {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    auto m = props::makeMaterial(o.name + "Look", color);
    m->setEmissionEnabled(true);
    m->setEmissionColor(color);
    r.setSharedMaterial(m);
    r.shadowCasting = ShadowCasting::Off;
    return r;
}

}  // namespace

CarController& placeParkedCar(World& w, const GameplayCatalogue& c, const ParkedCarEntry& entry,
                              const std::string& name, Transform& parent, VehicleCamera& chase) {
    // A copy, so marking this car as parked leaves the catalogue's build as it is. The vehicle
    // number must be a valid index into c.players.
    prefabs::CarOptions options = c.players[size_t(entry.vehicle)].car;
    options.parked = true;
    CarController& car = prefabs::spawnCar(w, name, entry.pose.position(), yaw(entry.pose.heading),
                                           &parent, options);
    GameObject& root = car.gameObject();
    auto& stats = root.addComponent<PlayerStats>();
    stats.Car_Id = entry.vehicle;
    stats.Lock = entry.locked;
    stats.MissionCar = entry.missionCar;
    carRecordParts(w, root, stats, /*parked=*/true);
    // Nobody drives it: the swap turns the record on.
    stats.setEnabled(false);
    addSwapPrompt(w, root, chase, false);
    // A car spawned without a Rigidbody is accepted and simply has nothing to put to sleep.
    if (auto* body = root.getComponent<Rigidbody>()) body->sleep();
    // Off until the player comes near its group.
    root.setActive(false);
    return car;
}

// The trigger is a child and so moves with the car, while the prompt component sits on the car
// itself. The box reaches 4.5 to each side of the car's origin and, centred at 1.5 with a height
// of 3, from 0 up to 3.
void addSwapPrompt(World& w, GameObject& car, VehicleCamera& chase, bool equipped) {
    GameObject& zone = w.createObject("SwapZone", &car.transform());
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({9, 3, 9});
    box.setCenter({0, 1.5f, 0});
    box.setIsTrigger(true);
    auto& prompt = car.addComponent<detectPlayer>();
    prompt.Equiped = equipped;
    prompt.Camera = Ref<VehicleCamera>(chase);
}

void buildParkedCars(World& w, const GameplayCatalogue& c, GameController& gc,
                     VehicleCamera& chase) {
    const int chosen = SaveData::of(w).finalPlayer();
    // Empty places in the garage are skipped but keep their index, so the comparison with the
    // saved choice still holds. If the choice matches no car, none is marked as equipped.
    for (size_t i = 0; i < gc.players.size(); ++i)
        if (GameObject* car = gc.players[i].get()) addSwapPrompt(w, *car, chase, int(i) == chosen);

    GameObject& cars = w.createObject("ParkedCars");
    GameObject& groups = w.createObject("VehicleGroups");
    // Runs on across the groups to keep the names unique: groups of 3 and 2 cars give ParkedCar_0
    // to 2 and ParkedCar_3 to 4.
    int number = 0;
    for (size_t g = 0; g < c.placements.vehicleGroups.size(); ++g) {
        const VehicleGroupEntry& entry = c.placements.vehicleGroups[g];
        GameObject& zone = triggerBox(w, "VehicleGroup_" + std::to_string(g), groups.transform(),
                                      {entry.at.x, kZoneHeight / 2, entry.at.y},
                                      {entry.size.x, kZoneHeight, entry.size.y});
        // The zone stays switched on while its cars are off, since it has to notice the player.
        // The cars hang under ParkedCars, not under the zone, so the two can be switched
        // separately.
        auto& group = zone.addComponent<TriggerForVehicles>();
        for (const ParkedCarEntry& car : entry.cars)
            group.Vehicles.emplace_back(placeParkedCar(w, c, car,
                                                       "ParkedCar_" + std::to_string(number++),
                                                       cars.transform(), chase)
                                            .gameObject());
    }
}

void buildCheckpointRun(World& w, const Placements& p) {
    if (p.checkpoints.empty()) return;
    GameObject& root = w.createObject("Checkpoints");
    auto& run = root.addComponent<CheckpointController>();

    // On a post before the first checkpoint, turning toward the current one.
    const Vec2 first = p.checkpoints.front(), second = p.checkpoints[1];
    // Steps 25 back from the first checkpoint, away from the second. With the first at (100, 0)
    // and the second at (200, 0) the direction is (-1, 0) and the post stands at (75, 0).
    const Vec2 back = first + glm::normalize(first - second) * 25.0f;
    GameObject& arrow = w.createObject("Arrow", &root.transform());
    arrow.transform().setPosition({back.x, 4, back.y});
    // Longest along z, 2.4 against 0.6 and 0.3, so the direction it faces can be seen.
    look(arrow, MeshKind::Box, {0.6f, 0.3f, 2.4f}, {1.0f, 0.55f, 0.05f, 1});
    run.Arrow = Ref<LookAtTargetController>(arrow.addComponent<LookAtTargetController>());

    for (size_t i = 0; i < p.checkpoints.size(); ++i) {
        const Vec2 at = p.checkpoints[i];
        // Centred at 2 with a height of 4, the trigger reaches from the ground up to 4. The list
        // keeps the order of the placements.
        GameObject& point = triggerBox(w, "Checkpoint_" + std::to_string(i), root.transform(),
                                       {at.x, 2, at.y}, {10, 4, 10});
        run.CheckpointsList.emplace_back(point.addComponent<Checkpoint>());
        // The visible marker is a child of its own because the scaler works on it; scaling the
        // checkpoint itself would change the trigger's size too.
        GameObject& marker = w.createObject("Marker", &point.transform());
        marker.transform().setLocalPosition({0, 0, 0});
        look(marker, MeshKind::Cylinder, {4, 0.4f, 4}, {0.1f, 0.8f, 1.0f, 1});
        auto& scaler = marker.addComponent<CheckpointScaler>();
        scaler.minDistance = 10;
        scaler.maxDistance = 200;
        scaler.minScale = 1;
        scaler.maxScale = 4;
        scaler.minYPosition = 0;
        scaler.maxYPosition = 8;
    }
}

}  // namespace cc
