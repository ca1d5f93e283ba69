// The gameplay catalogues: what ships is complete, and bad data is refused
// with the file and the entry named.
#include <gtest/gtest.h>

#include <set>

#include "content/gameplay/catalogue.h"
#include "tests/test_names.h"

namespace cc {
namespace {

TEST(GameplayCatalogue, ShippedCataloguesHoldEveryKindOfLevel) {
    std::string error;
    auto c = loadGameplayCatalogue(defaultCatalogueDir(), error);
    ASSERT_TRUE(c) << error;
    EXPECT_GE(c->players.size(), 8u);
    std::set<int> presets;
    for (const VehicleEntry& v : c->players) presets.insert(v.car.handlingPreset);
    EXPECT_GE(presets.size(), 3u) << "cars should not all handle alike";
    EXPECT_GE(c->levels.size(), 6u);
    EXPECT_GE(c->Race_Levels.size(), 3u);
    for (const LevelEntry& race : c->Race_Levels) EXPECT_GE(race.opponents, 1);
    EXPECT_EQ(c->MegaRams_Levels.size(), 3u);
    EXPECT_EQ(c->WoodRamp_Levels.size(), 3u);
    std::set<ZoneKind> zones;
    for (const StartZoneEntry& z : c->startZones) zones.insert(z.kind);
    EXPECT_EQ(zones.size(), 4u);
    std::set<FinishKind> finishes;
    for (const LevelEntry& l : c->levels) finishes.insert(l.finish);
    EXPECT_EQ(finishes.size(), 6u) << "every free-drive finish kind, plus none for record 0";
    EXPECT_FALSE(c->water.empty());
}

constexpr const char* kOneLevel = R"("levels": [{"name": "Roam", "spawn": [0, 0]}])";

struct BadLevels {
    const char* what;
    std::string json;
    const char* entry;  // must appear in the error
};

void PrintTo(const BadLevels& c, std::ostream* out) {
    *out << c.what;
}

class RejectsLevels : public ::testing::TestWithParam<BadLevels> {};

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
        return cc::testing::testName(info.param.what);
    });

TEST(GameplayCatalogue, RejectsBadVehicles) {
    std::string error;
    EXPECT_FALSE(parsePlayers(R"({"players": []})", "players.json", error));
    EXPECT_NE(error.find("players.json: entry \"players\""), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(parsePlayers(R"({"players": [{"name": "A", "handlingPreset": 9}]})",
                              "players.json", error));
    EXPECT_NE(error.find("players[0].handlingPreset"), std::string::npos) << error;
    error.clear();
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
    EXPECT_EQ((*ok)[0].car.paint, (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace cc
