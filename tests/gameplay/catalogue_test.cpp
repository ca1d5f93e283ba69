// The gameplay catalogues: what ships is complete, and bad data is refused
// with the file and the entry named.
#include <gtest/gtest.h>

#include <set>

#include "content/gameplay/catalogue.h"
#include "tests/test_names.h"

namespace cc {
namespace {

// Checks the JSON readers of the gameplay catalogues from three sides: the shipped directory loads
// with enough variety in it, small valid documents land in the right fields, and broken ones are
// refused. Refusals are mostly table rows fed to one parameterised test per reader, which looks
// for the file name and the entry in the error text. The readers take the JSON as a string along
// with the name to report it under, so a case is just text written in place.
TEST(GameplayCatalogue, ShippedCataloguesHoldEveryKindOfLevel) {
    std::string error;
    auto c = loadGameplayCatalogue(defaultCatalogueDir(), error);
    ASSERT_TRUE(c) << error;
    EXPECT_GE(c->players.size(), 8u);
    std::set<int> presets;
    // A set keeps one of each preset, so this counts different presets and not cars.
    for (const VehicleEntry& v : c->players) presets.insert(v.car.handlingPreset);
    EXPECT_GE(presets.size(), 3u) << "cars should not all handle alike";
    EXPECT_GE(c->levels.size(), 6u);
    EXPECT_GE(c->Race_Levels.size(), 3u);
    for (const LevelEntry& race : c->Race_Levels) EXPECT_GE(race.opponents, 1);
    // The ramp counts are exact, unlike the minimums above, so adding a level to either list means
    // changing this test.
    EXPECT_EQ(c->MegaRams_Levels.size(), 3u);
    EXPECT_EQ(c->WoodRamp_Levels.size(), 3u);
    std::set<ZoneKind> zones;
    for (const StartZoneEntry& z : c->startZones) zones.insert(z.kind);
    // Also exact: a kind that no zone uses fails here, and so does a fifth kind turning up in the
    // data.
    EXPECT_EQ(zones.size(), 4u);
    std::set<FinishKind> finishes;
    for (const LevelEntry& l : c->levels) finishes.insert(l.finish);
    EXPECT_EQ(finishes.size(), 6u) << "every free-drive finish kind, plus none for record 0";
    EXPECT_FALSE(c->water.empty());

    const Placements& p = c->placements;
    EXPECT_GE(p.vehicleGroups.size(), 2u);
    int locked = 0, free = 0, mission = 0;
    for (const VehicleGroupEntry& g : p.vehicleGroups)
        for (const ParkedCarEntry& car : g.cars) {
            (car.locked ? locked : free) += 1;
            // Counted apart from the lock, so a mission car adds to this and to one of the other
            // two counts.
            mission += car.missionCar;
        }
    EXPECT_GT(locked, 0);
    EXPECT_GT(free, 0);
    EXPECT_GT(mission, 0);
    EXPECT_GE(p.checkpoints.size(), 2u);
    EXPECT_GE(p.pets.size(), 2u);
}

// A fragment without outer braces. Rows put it after a "playableLevels" entry and before the part
// that is wrong, so the level list itself is good and cannot be what gets refused.
constexpr const char* kOneLevel = R"("levels": [{"name": "Roam", "spawn": [0, 0]}])";

// One document that must be refused. The text in `what` also becomes the test's name, and gtest
// wants those unique, so two rows should not share it.
struct BadLevels {
    const char* what;
    std::string json;
    const char* entry;  // must appear in the error
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BadLevels.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const BadLevels& c, std::ostream* out) {
    *out << c.what;
}

class RejectsLevels : public ::testing::TestWithParam<BadLevels> {};

// Both searches are for substrings, so a row can ask for a bare key or pin a whole message down to
// its line and column.
TEST_P(RejectsLevels, NamingTheFileAndEntry) {
    GameplayCatalogue c;
    std::string error;
    EXPECT_FALSE(parseLevels(GetParam().json, "levels.json", c, error)) << GetParam().what;
    EXPECT_NE(error.find("levels.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().entry), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, RejectsLevels,
    ::testing::Values(
        BadLevels{"empty levels", R"({"playableLevels": 1, "levels": []})", "\"levels\""},
        BadLevels{"no levels", R"({"playableLevels": 1})", "\"levels\""},
        BadLevels{"zone outside its list",
                  std::string(R"({"playableLevels": 1, )") + kOneLevel +
                      R"(, "startZones": [{"kind": "race", "level": 0, "at": [0, 0]}]})",
                  "startZones[0].level"},
        BadLevels{"free zone past the end",
                  std::string(R"({"playableLevels": 1, )") + kOneLevel +
                      R"(, "startZones": [{"kind": "free", "level": 1, "at": [0, 0]}]})",
                  "startZones[0].level"},
        BadLevels{"playable beyond the list",
                  std::string(R"({"playableLevels": 2, )") + kOneLevel + "}", "playableLevels"},
        BadLevels{"misspelt setting",
                  std::string(R"({"playableLevels": 1, )") + kOneLevel + R"(, "Race_levels": []})",
                  "Race_levels"},
        BadLevels{"race without opponents",
                  std::string(R"({"playableLevels": 1, )") + kOneLevel +
                      R"(, "Race_Levels": [{"name": "R", "spawn": [0, 0], "length": 300}]})",
                  "Race_Levels[0]"},
        BadLevels{"spawn off the map",
                  R"({"playableLevels": 1, "levels": [{"name": "R", "spawn": [0, 5000]}]})",
                  "levels[0].spawn"},
        BadLevels{
            "seconds out of range",
            R"({"playableLevels": 1, "levels": [{"name": "R", "spawn": [0, 0], "seconds": 75}]})",
            "levels[0].seconds"},
        BadLevels{"unknown finish",
                  R"({"playableLevels": 1, "levels": [{"name": "R", "spawn": [0, 0],
                      "finish": {"kind": "teleport", "at": [0, 0]}}]})",
                  "levels[0].finish.kind"},
        BadLevels{"not JSON", "{", "not valid JSON"},
        BadLevels{"syntax error on a later line", "{\n  \"levels\": [\n    {\"name\": \"R\",,}\n",
                  "levels.json: not valid JSON at line 3, column 18: syntax error"},
        BadLevels{"number too large for a double",
                  R"({"playableLevels": 1e999, "levels": [{"name": "R", "spawn": [0, 0]}]})",
                  "levels.json: not valid JSON: number overflow parsing '1e999'"},
        BadLevels{"wooden-ramp level that wraps to -1",
                  std::string(R"({"playableLevels": 1, )") + kOneLevel +
                      R"(, "startZones": [{"kind": "woodRamp", "level": 18446744073709551615,
                          "at": [0, 0]}]})",
                  "startZones[0].level"},
        BadLevels{"wooden-ramp zone without wooden-ramp levels",
                  std::string(R"({"playableLevels": 1, )") + kOneLevel +
                      R"(, "startZones": [{"kind": "woodRamp", "level": 0, "at": [0, 0]}]})",
                  "startZones[0].level"},
        BadLevels{"whole number past 32 bits",
                  R"({"playableLevels": 4294967297, "levels": [{"name": "R", "spawn": [0, 0]}]})",
                  "playableLevels"},
        BadLevels{"water of no size",
                  std::string(R"({"playableLevels": 1, )") + kOneLevel +
                      R"(, "water": [{"at": [0, 0], "size": [0, 0], "respawn": [0, 5]}]})",
                  "water[0].size\" must be two numbers [x, z], each above 0"},
        BadLevels{"water of negative size",
                  std::string(R"({"playableLevels": 1, )") + kOneLevel +
                      R"(, "water": [{"at": [0, 0], "size": [10, -4], "respawn": [0, 5]}]})",
                  "water[0].size"}),
    [](const ::testing::TestParamInfo<BadLevels>& info) {
        // gtest does not accept spaces in a test name, so the label goes through testName first.
        return cc::testing::testName(info.param.what);
    });

TEST(GameplayCatalogue, RejectsBadVehicles) {
    std::string error;
    EXPECT_FALSE(parsePlayers(R"({"players": []})", "players.json", error));
    EXPECT_NE(error.find("players.json: entry \"players\""), std::string::npos) << error;
    // Cleared between cases so that an old message cannot satisfy the next search.
    error.clear();
    EXPECT_FALSE(parsePlayers(R"({"players": [{"name": "A", "handlingPreset": 9}]})",
                              "players.json", error));
    EXPECT_NE(error.find("players[0].handlingPreset"), std::string::npos) << error;
    error.clear();
    // 4294967296 is 2^32. Cut to 32 bits it would be 0, which is a usable preset index, so the
    // range has to be checked on the full value.
    EXPECT_FALSE(parsePlayers(R"({"players": [{"name": "A", "handlingPreset": 4294967296}]})",
                              "players.json", error))
        << "not cut to 32 bits";
    EXPECT_NE(error.find("players[0].handlingPreset"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(
        parsePlayers("{\"players\": [\n  {\"name\": \"A\"}\n  {}]}", "players.json", error));
    EXPECT_NE(error.find("players.json: not valid JSON at line 3, column 3"), std::string::npos)
        << error;
    error.clear();
    auto ok = parsePlayers(R"({"players": [{"name": "A", "paint": [1, 0, 0], "mass": 900}]})",
                           "players.json", error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ((*ok)[0].car.mass, 900);
    // Three paint numbers are enough; alpha then reads as 1.
    EXPECT_EQ((*ok)[0].car.paint, (Color{1, 0, 0, 1}));
    EXPECT_EQ((*ok)[0].car.shape.style, CarStyle::Saloon) << "no style: the saloon";
}

TEST(GameplayCatalogue, AVehicleStyleChangesItsLookOnly) {
    std::string error;
    auto ok =
        parsePlayers(R"({"players": [{"name": "A", "style": "pickup"}]})", "players.json", error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ((*ok)[0].car.shape.style, CarStyle::Pickup);
    // The body must equal that of a default CarShape, so choosing a style leaves its dimensions
    // alone.
    EXPECT_EQ((*ok)[0].car.shape.body, prefabs::CarShape{}.body) << "the physics stays";
    // These are raw JSON values, quotes included: an unknown word, a number and an empty string.
    // Each must be refused under the style's own entry.
    for (const char* bad : {R"("lorry")", "3", R"("")"}) {
        error.clear();
        EXPECT_FALSE(
            parsePlayers(std::string(R"({"players": [{"name": "A", "style": )") + bad + "}]}",
                         "players.json", error))
            << bad;
        EXPECT_NE(error.find("players[0].style"), std::string::npos) << error;
    }
    error.clear();
    // Only the message matters here. The loop checked that the entry is named; this checks that
    // the allowed styles are listed too.
    parsePlayers(R"({"players": [{"name": "A", "style": "lorry"}]})", "players.json", error);
    EXPECT_NE(error.find("must be one of saloon, hatchback"), std::string::npos) << error;
}

// Around what is bad, the rest of a valid placements file.
std::string placements(const std::string& groups, const std::string& rest = "") {
    // The bike and the helicopter are filled in because a file without a bike is refused, which
    // would hide the fault a row is after. `rest` lands just before the closing brace, so it must
    // begin with its own comma.
    return R"({"vehicleGroups": )" + groups +
           R"(, "bike": {"at": [0, 0]}, "helicopter": {"at": [10, 0], "heading": 90})" + rest + "}";
}
// Opens a group 20 by 20 around the origin and stops inside its list of cars. A row adds the cars
// and closes with ]}]. Cars may lie up to 10 from the centre on each axis.
constexpr const char* kGroup = R"([{"at": [0, 0], "size": [20, 20], "cars": [)";

struct BadPlacements {
    const char* what;
    std::string json;
    const char* entry;  // must appear in the error
};

void PrintTo(const BadPlacements& c, std::ostream* out) {
    *out << c.what;
}

class RejectsPlacements : public ::testing::TestWithParam<BadPlacements> {};

TEST_P(RejectsPlacements, NamingTheFileAndEntry) {
    Placements p;
    std::string error;
    // The 3 is the number of vehicles in the garage, so a car may refer to vehicles 0 to 2.
    EXPECT_FALSE(parsePlacements(GetParam().json, "placements.json", 3, p, error))
        << GetParam().what;
    // Stricter than the check for levels: the rows here are all well-formed JSON, so each error
    // must name an entry and not just the file.
    EXPECT_NE(error.find("placements.json: entry \""), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().entry), std::string::npos) << error;
}

// The car outside its zone stands at x = 11 where half the zone is 10, and the car before it is
// good, so the error must say cars[1]. The group of no size has no cars either, yet its row
// expects the size to be named, so the reader has to check the size before the cars. The lock
// given as 1 shows that a number does not pass for a flag.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, RejectsPlacements,
    ::testing::Values(
        BadPlacements{"unknown setting", placements("[]", R"(, "trains": [])"), "\"trains\""},
        BadPlacements{"no bike", R"({"helicopter": {"at": [0, 0]}})", "\"bike\" is missing"},
        BadPlacements{"helicopter off the map",
                      R"({"bike": {"at": [0, 0]}, "helicopter": {"at": [0, 900]}})",
                      "helicopter.at"},
        BadPlacements{"group without cars",
                      placements(R"([{"at": [0, 0], "size": [20, 20], "cars": []}])"),
                      "vehicleGroups[0].cars\" must be a list"},
        BadPlacements{"group of no size",
                      placements(R"([{"at": [0, 0], "size": [0, 20], "cars": []}])"),
                      "vehicleGroups[0].size"},
        BadPlacements{"car of a vehicle the garage lacks",
                      placements(std::string(kGroup) + R"({"vehicle": 3, "at": [0, 0]}]}])"),
                      "vehicleGroups[0].cars[0].vehicle\" must be a whole number from 0 to 2"},
        BadPlacements{"car without a vehicle",
                      placements(std::string(kGroup) + R"({"at": [0, 0]}]}])"),
                      "vehicleGroups[0].cars[0].vehicle\" is missing"},
        BadPlacements{
            "car outside its zone",
            placements(std::string(kGroup) +
                       R"({"vehicle": 0, "at": [0, 0]}, {"vehicle": 1, "at": [11, 0]}]}])"),
            "vehicleGroups[0].cars[1].at\" is outside its group's zone"},
        BadPlacements{
            "lock not a flag",
            placements(std::string(kGroup) + R"({"vehicle": 0, "at": [0, 0], "locked": 1}]}])"),
            "vehicleGroups[0].cars[0].locked"},
        BadPlacements{"a run of one checkpoint",
                      placements("[]", R"(, "checkpoints": [{"at": [0, 0]}])"),
                      "\"checkpoints\" must hold at least two"},
        BadPlacements{"checkpoint without a place",
                      placements("[]", R"(, "checkpoints": [{"at": [0, 0]}, {}])"),
                      "checkpoints[1].at\" is missing"},
        BadPlacements{"pet of bad heading",
                      placements("[]", R"(, "pets": [{"at": [0, 0], "heading": 400}])"),
                      "pets[0].heading"}),
    [](const ::testing::TestParamInfo<BadPlacements>& info) {
        return cc::testing::testName(info.param.what);
    });

// The first car stands at (-10, 10), exactly on the corner of the 20 by 20 zone, so the edge
// counts as inside.
TEST(GameplayCatalogue, ReadsPlacements) {
    Placements p;
    std::string error;
    ASSERT_TRUE(parsePlacements(
        placements(
            std::string(kGroup) +
                R"({"vehicle": 2, "at": [-10, 10], "heading": 90, "locked": true},
                          {"vehicle": 0, "at": [5, 0], "missionCar": true}]}])",
            R"(, "checkpoints": [{"at": [1, 2]}, {"at": [3, 4]}], "pets": [{"at": [7, 8]}])"),
        "placements.json", 3, p, error))
        << error;
    // Asserted and not just expected, because the lines below index into the list.
    ASSERT_EQ(p.vehicleGroups.size(), 1u);
    const auto& cars = p.vehicleGroups[0].cars;
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_EQ(cars[0].vehicle, 2);
    EXPECT_EQ(cars[0].pose.at, Vec2(-10, 10));
    EXPECT_EQ(cars[0].pose.heading, 90);
    EXPECT_TRUE(cars[0].locked && !cars[0].missionCar);
    // The second car does not mention "locked" and the first does not mention "missionCar", so a
    // flag left out must read as false.
    EXPECT_TRUE(!cars[1].locked && cars[1].missionCar);
    EXPECT_EQ(p.checkpoints, (std::vector<Vec2>{{1, 2}, {3, 4}}));
    // These values come from the fixed part that placements() adds.
    EXPECT_EQ(p.helicopter.at, Vec2(10, 0));
    EXPECT_EQ(p.helicopter.heading, 90);
    ASSERT_EQ(p.pets.size(), 1u);
    EXPECT_EQ(p.pets[0].at, Vec2(7, 8));
}

}  // namespace
}  // namespace cc
