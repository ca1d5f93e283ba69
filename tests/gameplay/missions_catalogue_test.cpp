// content/data/missions.json: what ships serves every mission kind, and bad
// data is refused with the file and the entry named.
#include <gtest/gtest.h>

#include "content/gameplay/catalogue.h"
#include "content/gameplay/missions_catalogue.h"
#include "runtime/json_reader.h"

namespace cc {
namespace {

// Reads the shipped file anew on each call, so every case spoils its own copy. If the read fails
// the check records it, and an empty object is parsed in place of the missing text.
Json shipped() {
    std::string error;
    auto text = readSettingsFile(defaultCatalogueDir() / "missions.json", error);
    EXPECT_TRUE(text) << error;
    return Json::parse(text ? *text : "{}");
}

TEST(MissionsCatalogue, ShippedFileServesEveryKind) {
    std::string error;
    auto c = loadGameplayCatalogue(defaultCatalogueDir(), error);
    ASSERT_TRUE(c) << error;
    const MissionPlacements& m = c->missions;
    // One wanted car for each of the five car missions and one pet for each of the three pet
    // missions.
    EXPECT_EQ(m.wantedCars.size(), 5u);
    EXPECT_EQ(m.pets.size(), 3u);
    // Three starts are enough for four drive missions, because the fourth shares the third's
    // start; each still has its own destination.
    EXPECT_GE(m.driveStarts.size(), 3u);
    EXPECT_EQ(m.driveDestinations.size(), 4u);
    EXPECT_GE(m.toyCars.size(), 3u) << "the toy-car mission with index 2";
    EXPECT_FLOAT_EQ(m.offerSeconds, 40);
}

struct BadMissions {
    const char* what;
    // A plain function pointer, so the lambdas in the table below cannot capture anything.
    void (*spoil)(Json&);
    const char* entry;  // must appear in the error
};

// GoogleTest finds this overload by argument type and prints the case's description in place of
// its raw bytes.
void PrintTo(const BadMissions& c, std::ostream* out) {
    *out << c.what;
}

class RejectsMissions : public ::testing::TestWithParam<BadMissions> {};

TEST_P(RejectsMissions, NamingTheFileAndEntry) {
    Json doc = shipped();
    // Changes one thing in a document that is otherwise valid, so the refusal can be tied to that
    // change.
    GetParam().spoil(doc);
    MissionPlacements m;
    std::string error;
    // The 8 is the number of vehicles, which allows indexes 0 to 7. That is why the case below
    // with vehicle 8 is just out of range.
    EXPECT_FALSE(parseMissions(doc.dump(), "missions.json", 8, m, error)) << GetParam().what;
    EXPECT_NE(error.find("missions.json: entry \""), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().entry), std::string::npos) << error;
}

// Each row pairs one kind of damage with the part of the error that must name it. The surplus toy
// cars are copies of a shipped entry, so it is their number, ten against a limit of nine, that is
// wrong.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, RejectsMissions,
    ::testing::Values(
        BadMissions{"unknown setting", [](Json& j) { j["trams"] = Json::array(); }, "\"trams\""},
        BadMissions{"a wanted car short", [](Json& j) { j["wantedCars"].erase(0); },
                    "\"wantedCars\" must hold 5 entries"},
        BadMissions{"a car the garage has not", [](Json& j) { j["wantedCars"][1]["vehicle"] = 8; },
                    "wantedCars[1].vehicle"},
        BadMissions{"a pet off the map",
                    [](Json& j) {
                        // Only the last pet is moved, so the error must carry index 2 and not
                        // merely the list's name.
                        j["pets"][2]["at"] = {0, 900};
                    },
                    "pets[2].at"},
        BadMissions{"too few drive starts for the kinds",
                    [](Json& j) { j["driveStarts"].erase(2); }, "\"driveStarts\" must hold 3"},
        BadMissions{"a drive destination missing", [](Json& j) { j["driveDestinations"].erase(3); },
                    "\"driveDestinations\""},
        BadMissions{"more toy cars than their identifiers",
                    [](Json& j) {
                        while (j["toyCars"].size() < 10) j["toyCars"].push_back(j["toyCars"][0]);
                    },
                    "\"toyCars\" must hold 1 to 9"},
        BadMissions{"a toy car without its delivery point",
                    [](Json& j) { j["toyCars"][0].erase("delivery"); },
                    "toyCars[0].delivery\" is missing"},
        BadMissions{"a countdown of no time", [](Json& j) { j["offerSeconds"] = 0; },
                    "offerSeconds"}));

}  // namespace
}  // namespace cc
