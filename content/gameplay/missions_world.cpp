/*
 * Places the side missions' cars, pets, start points, destinations and offer zones from the
 * catalogue, and records them in the controller's arrays and the walker's CharStats. Wanted cars
 * and pets are matched by position: the nth entry serves the nth mission kind of its group. For
 * toy cars one index ties together the car, its markers, delivery pad, delivered body, offer zone
 * and sprite. Destinations and delivery pads are built complete and then switched off. CharPlayer
 * should be set beforehand, as the pets and the enter button depend on it.
 */
#include "content/gameplay/missions_world.h"

#include <algorithm>
#include <string>

#include "character/CharStats.h"
#include "character/PlayerStats.h"
#include "content/gameplay/parked_cars.h"
#include "content/gameplay/world_vehicles.h"
#include "content/world/world_props.h"
#include "gameplay/GameController.h"
#include "gameplay/MissionKinds.h"
#include "levels/DriveLevelComplete.h"
#include "levels/ToyCarDelivery.h"
#include "levels/ToyCarOffer.h"
#include "levels/TriggerForVehicles.h"
#include "platform/car_styles.h"
#include "platform/minimap.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/vehicle.h"

namespace cc {

namespace {

constexpr float kZoneHeight = 6.0f;
constexpr float kZoneMargin = 15.0f;  // m around a group of wanted cars

Quat yaw(float degrees) {
    return eulerDegrees({0, degrees, 0});
}

// Catalogue positions are seen from above, so their y becomes the world's z: (10, 20) turns into
// (10, 0, 20).
Vec3 ground(Vec2 at) {
    return {at.x, 0.0f, at.y};
}

// An empty object that carries only a world position and a heading.
GameObject& marker(World& w, const std::string& name, Transform& parent, const GroundPose& pose) {
    GameObject& o = w.createObject(name, &parent);
    o.transform().setPositionAndRotation(pose.position(), yaw(pose.heading));
    return o;
}

// A trigger standing on the ground with a glowing pad, like the levels' finishes.
GameObject& pad(World& w, const std::string& name, Transform& parent, Vec2 at, Vec3 size,
                Color color) {
    GameObject& o = w.createObject(name, &parent);
    // The box is centred on its object, so the object is raised by half the height to make the
    // trigger stand on the ground.
    o.transform().setPosition(ground(at) + Vec3(0, size.y / 2, 0));
    auto& box = o.addComponent<BoxCollider>();
    box.setSize(size);
    box.setIsTrigger(true);
    GameObject& look = w.createObject("Pad", &o.transform());
    // Undoes that raise except for 0.05: for a height of 4 the object is at 2 and the plate at
    // -1.95 below it, so it lies 0.05 above the ground instead of in the same plane.
    look.transform().setLocalPosition({0, -size.y / 2 + 0.05f, 0});
    auto& r = look.addComponent<MeshRenderer>();
    r.mesh = MeshKind::Plane;
    r.size = {size.x, 0, size.z};
    auto m = props::makeMaterial(name + "Look", color, "marker");
    m->setEmissionEnabled(true);
    // Glows at 60 percent of its colour: {1, 0.5, 0.1} emits {0.6, 0.3, 0.06}.
    m->setEmissionColor({color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1});
    r.setSharedMaterial(m);
    r.shadowCasting = ShadowCasting::Off;
    return o;
}

// A mission car of the garage's build `vehicle`: Car_Id its own, no unlock needed.
PlayerStats& missionCar(World& w, const GameplayCatalogue& c, int vehicle, const GroundPose& pose,
                        const std::string& name, Transform& parent, VehicleCamera& chase,
                        int carId) {
    ParkedCarEntry entry;
    entry.vehicle = vehicle;
    entry.pose = pose;
    entry.missionCar = true;
    CarController& car = placeParkedCar(w, c, entry, name, parent, chase);
    PlayerStats& stats = *car.gameObject().getComponent<PlayerStats>();
    // Must come after placeParkedCar, which writes the build's index into Car_Id; set earlier, the
    // mission's id would be overwritten.
    stats.Car_Id = carId;
    return stats;
}

void wantedCars(World& w, const GameplayCatalogue& c, Transform& root, VehicleCamera& chase) {
    const auto& cars = c.missions.wantedCars;
    if (cars.empty()) return;
    // The bounds start from the first car, which is why an empty list has to return before this.
    Vec2 lo = cars.front().pose.at, hi = lo;
    for (const WantedCarEntry& car : cars) {
        lo = glm::min(lo, car.pose.at);
        hi = glm::max(hi, car.pose.at);
    }
    // Asleep until the player comes near, like the parked groups.
    GameObject& zone = w.createObject("WantedCars", &root);
    // The zone covers all the cars plus the margin on every side. With cars at x 100 and 140 the
    // centre is 120 and the width 40 + 2 * 15 = 70.
    zone.transform().setPosition(ground((lo + hi) * 0.5f) + Vec3(0, kZoneHeight / 2, 0));
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({hi.x - lo.x + 2 * kZoneMargin, kZoneHeight, hi.y - lo.y + 2 * kZoneMargin});
    box.setIsTrigger(true);
    auto& group = zone.addComponent<TriggerForVehicles>();
    size_t n = 0;
    for (const MissionKind& kind : missionKinds()) {
        // n counts only the cars placed, so kinds of other groups use up no entry: in a table of
        // Car, Pet, Car the last one takes cars[1]. Kinds beyond the end of the list get no car.
        if (kind.group != MissionGroup::Car || n >= cars.size()) continue;
        PlayerStats& stats = missionCar(w, c, cars[n].vehicle, cars[n].pose,
                                        "WantedCar_" + std::to_string(n), root, chase, kind.goal);
        group.Vehicles.emplace_back(stats.gameObject());
        ++n;
    }
}

// Works without a walker too: the pets are then placed and only the roster is left out. Since
// buildCompanions resizes the same Pets list to its own count, running it after this could cut off
// entries added here.
void pets(World& w, const GameplayCatalogue& c, Transform& root, GameController& gc) {
    GameObject* walker = gc.CharPlayer.get();
    CharStats* stats = walker ? walker->getComponent<CharStats>() : nullptr;
    GameObject& parent = w.createObject("MissionPets", &root);
    size_t n = 0;
    for (const MissionKind& kind : missionKinds()) {
        if (kind.group != MissionGroup::Pet || n >= c.missions.pets.size()) continue;
        // The entry is used up even when no pet gets placed below, which keeps the following kinds
        // matched to their own poses.
        const GroundPose& pose = c.missions.pets[n++];
        // The goal is the pet's id and indexes both DemoPets and Pets. For goal 6, DemoPets[6]
        // tells whether a pet is already waiting, and a shorter Pets grows to 7 entries.
        const size_t id = size_t(kind.goal);
        // A pet of that id already waiting in the world is the one the mission asks for.
        const bool placed = stats && id < stats->DemoPets.size() && stats->DemoPets[id];
        if (!placed) placePet(w, kind.goal, pose, parent, walker);
        // The grant reaches the mission checks only for an id on the roster.
        if (stats && stats->Pets.size() <= id) stats->Pets.resize(id + 1);
    }
}

void drives(World& w, const GameplayCatalogue& c, Transform& root, GameController& gc) {
    for (size_t i = 0; i < c.missions.driveStarts.size(); ++i)
        gc.LevelDriveSp.emplace_back(
            marker(w, "LevelDriveSp_" + std::to_string(i), root, c.missions.driveStarts[i])
                .transform());
    for (size_t i = 0; i < c.missions.driveDestinations.size(); ++i) {
        GameObject& content = w.createObject("LevelsDrive_" + std::to_string(i), &root);
        pad(w, "DriveMissionDestination_" + std::to_string(i), content.transform(),
            c.missions.driveDestinations[i], {12, 4, 12}, {1, 0.5f, 0.1f, 1})
            .addComponent<DriveLevelComplete>();
        // The container is switched off and recorded, not the pad itself, so turning on
        // LevelsDrive[i] brings the trigger, its component and the plate together. Left on, the
        // trigger could be entered with no mission running.
        content.setActive(false);
        gc.LevelsDrive.emplace_back(content);
    }
}

void toyCars(World& w, const GameplayCatalogue& c, Transform& root, GameController& gc,
             VehicleCamera& chase) {
    auto paint = props::makeMaterial("DeliveredToyCar", {0.95f, 0.75f, 0.1f, 1});
    for (size_t g = 0; g < c.missions.toyCars.size(); ++g) {
        const ToyCarEntry& toy = c.missions.toyCars[g];
        const std::string n = std::to_string(g);
        // placeParkedCar leaves the car switched off, and unlike the wanted cars it joins no
        // TriggerForVehicles group. Waking it is left to whoever uses LevelsDriveSaveCars. Ids run
        // upward from kFirstToyCarId, so car 2 gets kFirstToyCarId + 2.
        PlayerStats& car = missionCar(w, c, toy.vehicle, toy.pose, "ToyCar_" + n, root, chase,
                                      kFirstToyCarId + int(g));
        gc.LevelsDriveSaveCars.emplace_back(car.gameObject());
        gc.LevelCarSaveSp.emplace_back(
            marker(w, "LevelCarSaveSp_" + n, root, toy.playerAt).transform());
        gc.MisionDes.emplace_back(marker(w, "MisionDes_" + n, root, toy.pose));
        GameObject& delivery =
            pad(w, "ToyCarSaveHud_" + n, root, toy.delivery, {10, 4, 10}, {1, 0.9f, 0.2f, 1});
        delivery.addComponent<SpecialCarComplete>();
        delivery.setActive(false);
        gc.ToyCarSaveHud.emplace_back(delivery);
        // Once delivered it only stands there: a body without a driver costs nothing.
        GameObject& parked =
            props::solidBox(w, "MissionCar_" + n, toy.parked.position() + Vec3(0, 0.7f, 0),
                            {1.8f, 1.4f, 4.4f}, paint, yaw(toy.parked.heading));
        // Only the look changes from box to car model. The style is derived from the object's
        // name, so renaming MissionCar_N can change which car is seen.
        if (auto* mesh = parked.getComponent<MeshRenderer>()) {
            mesh->mesh = MeshKind::Custom;
            mesh->customMesh = carModelName(streetCarStyle(parked.name));
        }
        parked.transform().setParent(&root, true);
        parked.setActive(false);
        gc.MissionCars.emplace_back(parked);
        // Stays switched on, unlike the delivery pad, because it is the way into the mission. Its
        // index is the same number that the toy car's offer panel passes to its buttons.
        GameObject& offer =
            pad(w, "ToyCarOffer_" + n, root, toy.offer, {8, 4, 8}, {0.9f, 0.3f, 0.8f, 1});
        offer.addComponent<ToyCarOffer>().index = int(g);
        gc.ToyCarSprites.push_back("toycar_" + n);
    }
}

}  // namespace

// Has to run before buildMissionUi, which makes one offer panel for each toy car recorded here.
void buildMissionWorld(World& w, const GameplayCatalogue& c, GameController& gc,
                       VehicleCamera& chase) {
    Transform& root = w.createObject("SideMissions").transform();
    wantedCars(w, c, root, chase);
    pets(w, c, root, gc);
    drives(w, c, root, gc);
    toyCars(w, c, root, gc, chase);
    // The route the toy-car missions draw on the minimap.
    if (!gc.Route) {
        GameObject& route = w.createObject("MissionRoute", &root);
        gc.Route = Ref<MiniMapRoute>(route.addComponent<MiniMapRoute>());
    }
    // Without a walker or its CharStats the controller keeps the EnterBtn it had.
    if (CharStats* stats = gc.CharPlayer ? gc.CharPlayer->getComponent<CharStats>() : nullptr)
        gc.EnterBtn = stats->EnterBtn;
}

}  // namespace cc
