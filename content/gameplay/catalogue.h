#pragma once
// The gameplay scene's catalogues: the garage's vehicles in garage order
// (content/data/players.json) and the levels of every mode with the start
// zones that offer them and the water (content/data/levels.json), and the
// vehicles and pets placed in the world (content/data/placements.json), and
// the phone's callable vehicles (content/data/phone_vehicles.json). Each
// is checked as a whole when read; an error names the file and the entry.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/gameplay/bus_stops.h"
#include "content/gameplay/pickups_catalogue.h"
#include "content/gameplay/phone_vehicles.h"
#include "content/prefabs/car_prefab.h"
#include "frontend/PlayerAttributes.h"
#include "platform/engine.h"

namespace cc {

struct VehicleEntry {
    std::string name;
    prefabs::CarOptions car;
};

// On the ground: x, z and a heading in degrees (0 faces +Z, 90 faces +X).
struct GroundPose {
    Vec2 at{0.0f};
    float heading = 0;
    Vec3 position() const { return {at.x, 0.0f, at.y}; }
};

enum class FinishKind { None, Parking, RampComplete, RampCheck, Destination, Delivery };

struct LevelEntry {
    std::string name;
    GroundPose spawn;
    std::string objectives;
    bool isTimeBased = false;
    int minutes = 0, seconds = 0;
    bool isRewardBase = false;
    int coinReward = 0, gemReward = 0;
    // Free-drive levels: how the level ends, and where.
    FinishKind finish = FinishKind::None;
    Vec2 finishAt{0.0f};
    float timeToComplete = 1.0f;  // RampCheck
    // Races: opponents and the straight to the finish line.
    int opponents = 0;
    float length = 0;
    // Ramp levels: the ramp ahead of the spawn point.
    float rampHeight = 0, rampLength = 0, runUp = 0;
};

enum class ZoneKind { FreeDrive, Race, MegaRamp, WoodenRamp };

struct StartZoneEntry {
    ZoneKind kind = ZoneKind::FreeDrive;
    int level = 0;  // index into the list of its kind (not used by the wooden ramp)
    Vec2 at{0.0f};
};

struct WaterEntry {
    Vec2 at{0.0f};
    Vec2 size{40.0f, 40.0f};
    GroundPose respawn;
};

// content/data/placements.json: what waits in the world for the player.
struct ParkedCarEntry {
    int vehicle = 0;  // index into the garage's vehicles: its build and paint
    GroundPose pose;
    bool locked = false;
    bool missionCar = false;
};

// Parked cars asleep until the player enters the zone around them.
struct VehicleGroupEntry {
    Vec2 at{0.0f};
    Vec2 size{30.0f, 30.0f};
    std::vector<ParkedCarEntry> cars;
};

struct Placements {
    std::vector<VehicleGroupEntry> vehicleGroups;
    std::vector<Vec2> checkpoints;  // one run, taken in this order
    GroundPose bike, helicopter;
    std::vector<GroundPose> pets;
    std::vector<std::string> petNames;  // by pet id, shown when the pet is granted
};

// content/data/missions.json: where the side missions' things wait, in the
// order of their kinds (gameplay/MissionKinds.h). Read by parseMissions
// (content/gameplay/missions_catalogue.h).
struct WantedCarEntry {
    int vehicle = 0;  // the garage vehicle it is built and painted as
    GroundPose pose;
};
struct ToyCarEntry {
    int vehicle = 0;
    GroundPose pose;            // where it waits for the mission
    GroundPose playerAt;        // where the player's vehicle is put at the start
    Vec2 delivery{0.0f};        // its delivery point
    GroundPose parked;          // where it stands once delivered
    Vec2 offer{0.0f};           // the zone that offers the mission
};
struct MissionPlacements {
    float offerSeconds = 40;  // the offer countdown's first run
    std::vector<WantedCarEntry> wantedCars;  // one per wanted-car kind
    std::vector<GroundPose> pets;            // one per pet kind, unless placements.json has it
    std::vector<GroundPose> driveStarts;
    std::vector<Vec2> driveDestinations;     // one per drive kind
    std::vector<ToyCarEntry> toyCars;        // Car_Id 200 + index
};

struct GameplayCatalogue {
    std::vector<VehicleEntry> players;
    int playableLevels = 1;
    int playableRaceLevels = 0, playableDriftLevels = 0, playableWOODRAMPLevels = 0;
    std::vector<LevelEntry> levels, Race_Levels, MegaRams_Levels, WoodRamp_Levels;
    std::vector<StartZoneEntry> startZones;
    std::vector<WaterEntry> water;
    Placements placements;
    MissionPlacements missions;
    BusStopsCatalogue busStops;  // content/data/bus_stops.json
    PickupPlacements pickups;    // content/data/pickups.json
    PhoneVehicles phone;         // content/data/phone_vehicles.json
    // content/data/garage.json: each vehicle's unlock terms and stats, in garage order.
    std::vector<PlayerAttributes> garage;
};

// `source` names the text in errors.
std::optional<std::vector<VehicleEntry>> parsePlayers(const std::string& text,
                                                      const std::string& source,
                                                      std::string& error);
// Fills everything but `players`.
bool parseLevels(const std::string& text, const std::string& source, GameplayCatalogue& out,
                 std::string& error);
// `vehicles` is the size of the garage, which parked cars index.
bool parsePlacements(const std::string& text, const std::string& source, size_t vehicles,
                     Placements& out, std::string& error);
// Every file of `dir`.
std::optional<GameplayCatalogue> loadGameplayCatalogue(const std::filesystem::path& dir,
                                                       std::string& error);
// The copies in the source tree: content/data.
std::filesystem::path defaultCatalogueDir();

}  // namespace cc
