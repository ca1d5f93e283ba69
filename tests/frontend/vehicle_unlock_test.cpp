// The unlock rules the garage and the in-world panel share, and the garage's
// catalogue check.
#include <gtest/gtest.h>

#include "content/frontend/garage_catalogue.h"
#include "frontend/VehicleUnlock.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "profile/SaveData.h"

namespace cc {
namespace {

// Checks how a vehicle's unlock terms are read, paid for and remembered. This helper builds a
// vehicle from its three flags and a price for the tests of kindOf and pay. The lock and video
// tests work on the world's prefs, where purchases and video counts are kept under keys ending in
// the player ID. The catalogue tests parse JSON text into the same PlayerAttributes, first good
// entries, then one mistake at a time, and last the file in the source tree.
PlayerAttributes vehicle(bool coins, bool gems, bool video, int price = 100) {
    PlayerAttributes p;
    p.playerID = 7;
    p.UnlockThroughCoins = coins;
    p.UnlockThroughGems = gems;
    p.UnlockThroughWatchVideo = video;
    p.CoinsPrice = price;
    return p;
}

TEST(VehicleUnlock, TheFirstFlagSetDecidesTheKind) {
    using unlock::Kind;
    // With all flags set coins win, then gems, then video; each line clears one more flag to let
    // the next kind through.
    EXPECT_EQ(unlock::kindOf(vehicle(true, true, true)), Kind::Coins);
    EXPECT_EQ(unlock::kindOf(vehicle(false, true, true)), Kind::Gems);
    EXPECT_EQ(unlock::kindOf(vehicle(false, false, true)), Kind::Video);
    EXPECT_EQ(unlock::kindOf(vehicle(false, false, false)), Kind::None);
}

TEST(VehicleUnlock, PaymentTakesExactlyThePriceFromTheBalanceOfItsKind) {
    World world;
    SaveData& save = SaveData::of(world);
    struct Case {
        const char* what;
        PlayerAttributes p;
        int coins, gems;
        unlock::Payment expected;
        int coinsAfter, gemsAfter;
    };
    // 2000 coins pay a price of 2000 and leave 0, while 1999 leave both balances alone even with
    // 5000 gems at hand. Gems use CoinsPrice as well: 50 gems pay a price of 50 and the 9000 coins
    // stay.
    const Case cases[] = {
        {"coins equal to the price", vehicle(true, false, false, 2000), 2000, 9,
         unlock::Payment::Paid, 0, 9},
        {"one coin short", vehicle(true, false, false, 2000), 1999, 5000,
         unlock::Payment::NotEnough, 1999, 5000},
        {"gems, priced by CoinsPrice", vehicle(false, true, false, 50), 9000, 50,
         unlock::Payment::Paid, 9000, 0},
        {"gems short, coins plenty", vehicle(false, true, false, 50), 9000, 49,
         unlock::Payment::NotEnough, 9000, 49},
        {"a video vehicle is not sold", vehicle(false, false, true, 0), 10, 10,
         unlock::Payment::NothingToPay, 10, 10},
    };
    for (const Case& c : cases) {
        // All rows share one SaveData, so both balances are set anew before each payment.
        save.setCoins(c.coins);
        save.setGems(c.gems);
        EXPECT_EQ(unlock::pay(save, c.p), c.expected) << c.what;
        EXPECT_EQ(save.Coins(), c.coinsAfter) << c.what;
        EXPECT_EQ(save.Gems(), c.gemsAfter) << c.what;
    }
}

TEST(VehicleUnlock, OnlyPurchasedUnlocksAndTheFirstVehicleKeepsItsSceneValue) {
    World world;
    PlayerPrefs& prefs = world.prefs();
    std::vector<PlayerAttributes> list(4);
    // IDs 10 to 13 match the ends of the keys set below, so list[1] is looked up as
    // UnlockedPlayer11.
    for (int i = 0; i < 4; ++i) list[size_t(i)].playerID = 10 + i;
    list[0].Locked = false;
    prefs.setString("UnlockedPlayer10", "nothing");  // never looked up
    prefs.setString("UnlockedPlayer11", "Purchased");
    prefs.setString("UnlockedPlayer12", "purchased");  // case counts
    prefs.setInt("UnlockedPlayer13", 1);               // another type reads as absent
    unlock::refreshLocks(prefs, list);
    EXPECT_FALSE(list[0].Locked);
    EXPECT_FALSE(list[1].Locked);
    EXPECT_TRUE(list[2].Locked);
    EXPECT_TRUE(list[3].Locked);

    unlock::markPurchased(prefs, 13);
    // markPurchased gets only the prefs, so the list shows the purchase after the locks are
    // refreshed.
    unlock::refreshLocks(prefs, list);
    EXPECT_FALSE(list[3].Locked) << "a vehicle bought in one panel is bought in the other";
}

TEST(VehicleUnlock, VideosAreCountedInTheStoreAndShownAsKOfN) {
    World world;
    EXPECT_EQ(unlock::videosWatched(world.prefs(), 3), 0);
    EXPECT_EQ(unlock::countVideo(world.prefs(), 3), 1);
    EXPECT_EQ(unlock::countVideo(world.prefs(), 3), 2);
    // The key is spelled this way in the store; a changed spelling would lose counts already
    // saved.
    EXPECT_EQ(world.prefs().getInt("WatchVide3"), 2);
    EXPECT_EQ(unlock::videoLabel(2, 5), "2 / 5");
}

TEST(GarageCatalogue, ReadsTheTermsOfEachVehicle) {
    // Bars and stats go by position: the third bar, 30, is read back as Acceleration and the third
    // stat, 9.5, as Acceleration_stat.
    const std::string text = R"({"vehicles": [
        {"playerID": 0, "bars": [10, 20, 30, 40], "stats": [150, 6, 9.5, 2], "unlock": "free"},
        {"playerID": 4, "bars": [1, 2, 3, 4], "stats": [1, 2, 3, 4], "unlock": "gems", "price": 50},
        {"playerID": 9, "bars": [1, 2, 3, 4], "stats": [1, 2, 3, 4], "unlock": "video", "videos": 3}]})";
    std::string error;
    auto list = parseGarage(text, "garage.json", 3, error);
    ASSERT_TRUE(list) << error;
    EXPECT_FALSE((*list)[0].Locked);
    EXPECT_EQ((*list)[0].Acceleration, 30);
    EXPECT_FLOAT_EQ((*list)[0].Acceleration_stat, 9.5f);
    EXPECT_TRUE((*list)[1].UnlockThroughGems);
    EXPECT_EQ((*list)[1].CoinsPrice, 50);
    EXPECT_TRUE((*list)[1].Locked);
    EXPECT_EQ((*list)[2].VideosToUnlock, 3);
}

TEST(GarageCatalogue, MistakesNameTheFileAndTheEntry) {
    // A valid free first vehicle, so the mistake under test sits in the second entry and is
    // reported as vehicles[1].
    const std::string ok0 =
        R"({"playerID": 0, "bars": [1, 2, 3, 4], "stats": [1, 2, 3, 4], "unlock": "free"})";
    struct Case {
        std::string second;
        const char* names;
    };
    // Each row breaks one rule, so the message can be tied to it; the third row's 300 is at index
    // 2 and must be named as bars[2].
    const Case cases[] = {
        {R"({"playerID": 1, "bars": [1, 2, 3, 4], "stats": [1, 2, 3, 4], "unlock": "coins"})",
         "vehicles[1].price\" is missing"},
        {R"({"playerID": 0, "bars": [1, 2, 3, 4], "stats": [1, 2, 3, 4], "unlock": "video", "videos": 2})",
         "vehicles[1].playerID\" is already used"},
        {R"({"playerID": 1, "bars": [1, 2, 300, 4], "stats": [1, 2, 3, 4], "unlock": "video", "videos": 2})",
         "vehicles[1].bars[2]"},
        {R"({"playerID": 1, "bars": [1, 2, 3, 4], "stats": [1, 2, 3, 4], "unlock": "free"})",
         "vehicles[1].unlock\" cannot be free"},
        {R"({"playerID": 1, "bars": [1, 2, 3, 4], "stats": [1, 2, 3, 4], "unlock": "lottery"})",
         "vehicles[1].unlock\" must be free, coins, gems or video"},
        {R"({"playerID": 1, "bars": [1, 2, 3, 4], "stats": [1, 2, 3, 4], "unlock": "gems", "price": 5, "videos": 2})",
         "vehicles[1].videos\" is only for video"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto list =
            parseGarage("{\"vehicles\": [" + ok0 + ", " + c.second + "]}", "garage.json", 2, error);
        EXPECT_FALSE(list) << c.second;
        EXPECT_NE(error.find("garage.json: entry \""), std::string::npos) << error;
        EXPECT_NE(error.find(c.names), std::string::npos) << error;
    }
    std::string error;
    // One entry where two vehicles are expected is refused as a whole.
    EXPECT_FALSE(parseGarage("{\"vehicles\": [" + ok0 + "]}", "garage.json", 2, error));
    EXPECT_NE(error.find("one entry per vehicle of players.json (2)"), std::string::npos) << error;
    // The string is used again, so the earlier message must not satisfy the next check.
    error.clear();
    EXPECT_FALSE(parseGarage(
        R"({"vehicles": [{"playerID": 0, "bars": [1, 2, 3, 4], "stats": [1, 2, 3, 4], "unlock": "coins", "price": 1}]})",
        "garage.json", 1, error));
    EXPECT_NE(error.find("must be free for the first vehicle"), std::string::npos) << error;
}

// Reads from the source tree, so changing the number of vehicles there means changing the 8 here
// too.
TEST(GarageCatalogue, TheShippedFileMatchesThePlayers) {
    std::string error;
    auto list =
        loadGarage(std::filesystem::path(CITYCRUISE_SOURCE_DIR) / "content" / "data", 8, error);
    ASSERT_TRUE(list) << error;
    EXPECT_FALSE(list->front().Locked);
}

}  // namespace
}  // namespace cc
