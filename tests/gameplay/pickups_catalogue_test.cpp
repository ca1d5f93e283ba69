// content/data/pickups.json: what ships places every kind, and bad data is
// refused with the file and the entry named.
#include <gtest/gtest.h>

#include <set>

#include "content/gameplay/catalogue.h"
#include "tests/test_names.h"

namespace cc {
namespace {

// Tests pickup and speed trap placements at two levels: the shipped file through the whole
// catalogue, and short JSON texts handed straight to parsePickups. The parser fills a
// PickupPlacements passed by the caller and returns whether it succeeded, leaving the reason in
// the error string. One good text pins how JSON fields map to the struct, and the bad ones must
// each fail with the file name first and the faulty entry after it.
TEST(PickupsCatalogue, ShippedPlacementsHoldEveryKindAndTrapsAHelicopterCanPass) {
    std::string error;
    auto c = loadGameplayCatalogue(defaultCatalogueDir(), error);
    ASSERT_TRUE(c) << error;
    std::set<PickupKind> kinds;
    // The set drops repeats, so its size is the number of different kinds placed, however many
    // pickups there are.
    for (const PickupEntry& p : c->pickups.pickups) kinds.insert(p.kind);
    EXPECT_EQ(kinds.size(), 3u);
    ASSERT_FALSE(c->pickups.speedTraps.empty());
    // The too-slow script drives into a 150 trap; one trap at most 100 is left for
    // a hard-climbing helicopter (its full lift reads 62.5, a 100 trap wants 40).
    bool low = false, high = false;
    // No single trap can meet both conditions, since one needs at most 100 and the other exactly
    // 150, so the shipped list must hold at least two.
    for (const SpeedTrapEntry& t : c->pickups.speedTraps) {
        low = low || t.reqSpeed <= 100;
        high = high || t.reqSpeed == 150;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

TEST(PickupsCatalogue, ReadsPickupsAndTraps) {
    PickupPlacements p;
    std::string error;
    ASSERT_TRUE(parsePickups(R"({"pickups": [{"kind": "fuel", "at": [1, 2]},
                                             {"kind": "nitro", "at": [-3, 4]}],
                                 "speedTraps": [{"at": [5, 6], "heading": 90, "reqSpeed": 120,
                                                 "reward": 250}]})",
                             "pickups.json", p, error))
        << error;
    ASSERT_EQ(p.pickups.size(), 2u);
    EXPECT_EQ(p.pickups[0].kind, PickupKind::Fuel);
    // The data says "nitro" where the code says Nos; the two spellings meet only in the parser.
    EXPECT_EQ(p.pickups[1].kind, PickupKind::Nos);
    // Both coordinates may be negative, and the list keeps the order of the file.
    EXPECT_EQ(p.pickups[1].at, Vec2(-3, 4));
    ASSERT_EQ(p.speedTraps.size(), 1u);
    EXPECT_EQ(p.speedTraps[0].at, Vec2(5, 6));
    EXPECT_EQ(p.speedTraps[0].heading, 90);
    EXPECT_EQ(p.speedTraps[0].reqSpeed, 120);
    EXPECT_EQ(p.speedTraps[0].reward, 250);
    // Both lists may be left out.
    PickupPlacements none;
    // A missing list means no entries and is not an error, unlike a list of the wrong type, which
    // is refused below.
    EXPECT_TRUE(parsePickups("{}", "pickups.json", none, error)) << error;
}

struct BadPickups {
    const char* what;
    // A complete text of its own, so a case doesn't depend on what the shipped file holds.
    const char* json;
    const char* entry;  // must appear in the error
};

// Must share the namespace of BadPickups for GoogleTest to pick it up when it prints a failing
// case.
void PrintTo(const BadPickups& c, std::ostream* out) {
    *out << c.what;
}

class RejectsPickups : public ::testing::TestWithParam<BadPickups> {};

TEST_P(RejectsPickups, NamingTheFileAndEntry) {
    PickupPlacements p;
    std::string error;
    EXPECT_FALSE(parsePickups(GetParam().json, "pickups.json", p, error)) << GetParam().what;
    // rfind with position 0 can match only at the very start, so this is a "starts with" check:
    // the message must open with the file name.
    EXPECT_EQ(error.rfind("pickups.json", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().entry), std::string::npos) << error;
}

// Each text breaks one rule. In the "off the map" case a valid coin comes first, so the error must
// say pickups[1], which shows that the index is that of the faulty entry. A reqSpeed of 0 falls
// just below the lowest allowed value, 1.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, RejectsPickups,
    ::testing::Values(
        BadPickups{"not json", R"({"pickups": [)", "not valid JSON at line 1"},
        BadPickups{"unknown setting", R"({"pickups": [], "boosts": []})", "\"boosts\""},
        BadPickups{"pickups not a list", R"({"pickups": {}})", "\"pickups\" must be a list"},
        BadPickups{"unknown kind", R"({"pickups": [{"kind": "gem", "at": [0, 0]}]})",
                   "pickups[0].kind\" must be one of fuel, coin, nitro"},
        BadPickups{"no kind", R"({"pickups": [{"at": [0, 0]}]})", "pickups[0].kind\" is missing"},
        BadPickups{
            "off the map",
            R"({"pickups": [{"kind": "coin", "at": [0, 0]}, {"kind": "coin", "at": [0, 800]}]})",
            "pickups[1].at\" must be two numbers"},
        BadPickups{"no place", R"({"pickups": [{"kind": "coin"}]})", "pickups[0].at\" is missing"},
        BadPickups{"trap without a speed", R"({"speedTraps": [{"at": [0, 0], "reward": 5}]})",
                   "speedTraps[0].reqSpeed\" is missing"},
        BadPickups{"trap of no speed",
                   R"({"speedTraps": [{"at": [0, 0], "reqSpeed": 0, "reward": 5}]})",
                   "speedTraps[0].reqSpeed\" must be a whole number from 1 to 500"},
        BadPickups{"trap of a fractional reward",
                   R"({"speedTraps": [{"at": [0, 0], "reqSpeed": 100, "reward": 2.5}]})",
                   "speedTraps[0].reward\""},
        BadPickups{"trap of bad heading",
                   R"({"speedTraps": [{"at": [0, 0], "heading": 400, "reqSpeed": 100,
                                       "reward": 5}]})",
                   "speedTraps[0].heading\""}),
    [](const ::testing::TestParamInfo<BadPickups>& info) {
        // Turns the free wording into a name GoogleTest accepts, which can't contain spaces; two
        // cases must not end up with the same one.
        return cc::testing::testName(info.param.what);
    });

}  // namespace
}  // namespace cc
