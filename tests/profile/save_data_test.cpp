/*
 * Checks SaveData as a view over a world's preference store: properties read and write stored
 * keys, coin and gem writes notify their own listeners, and the Current* level choices live in
 * memory. Most tests share a fixture with one World and work on its SaveData directly. The last
 * profile test builds its own worlds over a file, to separate what is stored from what ends with a
 * world. The key names are checked on their own at the end.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "profile/PrefKeys.h"
#include "profile/SaveData.h"
#include "tests/platform/temp_dir.h"

namespace cc {
namespace {

class SaveDataTest : public ::testing::Test {
  protected:
    // The returned id is what unsubscribe() takes; tests that never remove the listener ignore it.
    Notification::ListenerId onCash(Notification::Listener l) {
        return data.allCashUpdate.subscribe(std::move(l));
    }
    Notification::ListenerId onGems(Notification::Listener l) {
        return data.allGemsUpdate.subscribe(std::move(l));
    }

    // Must stay declared before prefs and data, because members are initialised in declaration
    // order and both are obtained from it.
    World world;
    // Points at the store the world had at construction. After setPrefs() a test has to go through
    // world.prefs() instead.
    PlayerPrefs* prefs = &world.prefs();
    SaveData& data = SaveData::of(world);
};

// One row per stored property, so the same checks run over all of them. The absent value is
// expected both when the key is missing and when it holds text. The name labels failure messages.
struct Property {
    const char* name;
    std::string_view key;
    int absent;
    int (*get)(const SaveData&);
    void (*set)(SaveData&, int);
};

// Plain function pointers rather than member pointers: GCC 12 UBSan misreports calls through
// pointers to member functions.
const Property kProperties[] = {
    {"Coins", PrefKeys::coins, 0, [](const SaveData& d) { return d.Coins(); },
     [](SaveData& d, int v) { d.setCoins(v); }},
    {"Gems", PrefKeys::gems, 0, [](const SaveData& d) { return d.Gems(); },
     [](SaveData& d, int v) { d.setGems(v); }},
    {"finalPlayer", PrefKeys::selectedPlayer, 0, [](const SaveData& d) { return d.finalPlayer(); },
     [](SaveData& d, int v) { d.setFinalPlayer(v); }},
    {"Level", PrefKeys::Level, 1, [](const SaveData& d) { return d.Level(); },
     [](SaveData& d, int v) { d.setLevel(v); }},
    {"LevelDrift", PrefKeys::LevelDrift, 1, [](const SaveData& d) { return d.LevelDrift(); },
     [](SaveData& d, int v) { d.setLevelDrift(v); }},
    {"LevelWood", PrefKeys::LevelWood, 1, [](const SaveData& d) { return d.LevelWood(); },
     [](SaveData& d, int v) { d.setLevelWood(v); }},
    {"LevelRace", PrefKeys::LevelRace, 1, [](const SaveData& d) { return d.LevelRace(); },
     [](SaveData& d, int v) { d.setLevelRace(v); }},
    {"ModeID", PrefKeys::playMode, 1, [](const SaveData& d) { return d.ModeID(); },
     [](SaveData& d, int v) { d.setModeID(v); }},
};

TEST_F(SaveDataTest, FreshProfileDefaults) {
    for (const auto& p : kProperties) EXPECT_EQ(p.get(data), p.absent) << p.name;
    EXPECT_EQ(data.CurrentLevel, 1);
    EXPECT_EQ(data.CurrentLevelDrift, 0);
    EXPECT_EQ(data.CurrentLevelRace, 0);
    EXPECT_EQ(data.CurrentPlayer, 0);
    EXPECT_EQ(data.CurrentLevelWood, 0);
}

// Each side is written behind the other's back: the setter is checked through the store, then the
// store is changed directly and the getter must see it. For Level the reads go -250, 31, then 1,
// because the text "31" is not parsed as a number.
TEST_F(SaveDataTest, EveryPropertyReadsAndWritesItsKeyWithoutCaching) {
    for (const auto& p : kProperties) {
        p.set(data, -250);  // balances are not clamped
        // The fallback 12345 differs from the value written, so a setter that used another key
        // would fail here.
        EXPECT_EQ(prefs->getInt(p.key, 12345), -250) << p.name;
        prefs->setInt(p.key, 31);
        EXPECT_EQ(p.get(data), 31) << p.name;
        prefs->setString(p.key, "31");
        EXPECT_EQ(p.get(data), p.absent) << p.name << " holding text";
    }
}

// The listeners read the balance from inside the callback, so they would see the old value if the
// notification came before the store. The opposite signs reveal the order: 400 then -400 for each
// write means subscription order.
TEST_F(SaveDataTest, CoinWritesTellCoinListenersAfterStoring) {
    std::vector<int> seenCoins;
    int gemCalls = 0;
    onCash([&] { seenCoins.push_back(data.Coins()); });
    onCash([&] { seenCoins.push_back(-data.Coins()); });
    onGems([&] { ++gemCalls; });

    data.setCoins(data.Coins() + 400);
    data.setCoins(400);  // same value still notifies
    EXPECT_EQ(seenCoins, (std::vector<int>{400, -400, 400, -400}));
    EXPECT_EQ(gemCalls, 0);
}

TEST_F(SaveDataTest, GemWritesTellOnlyGemListeners) {
    int cashCalls = 0;
    std::vector<int> seenGems;
    onCash([&] { ++cashCalls; });
    onGems([&] { seenGems.push_back(data.Gems()); });
    data.setGems(15);
    // Neither the player nor the level write belongs to a balance, so the gem list must keep its
    // single entry.
    data.setFinalPlayer(2);
    data.setLevel(3);
    EXPECT_EQ(seenGems, std::vector<int>{15});
    EXPECT_EQ(cashCalls, 0);
}

// Subscribing the same callable twice gives two separate registrations. Removing the first id
// twice must not touch the second, so one write adds exactly one call.
TEST_F(SaveDataTest, UnsubscribeRemovesExactlyThatListener) {
    int calls = 0;
    const auto sameCallback = [&] { ++calls; };
    const auto first = onCash(sameCallback);
    onCash(sameCallback);
    data.allCashUpdate.unsubscribe(first);
    data.allCashUpdate.unsubscribe(first);  // twice is harmless
    data.setCoins(1);
    EXPECT_EQ(calls, 1);
}

// The first write still runs "second", although "first" has just removed it, and does not yet run
// "late". On the next write both changes count and "self" is gone too, which leaves "first" and
// "late".
TEST_F(SaveDataTest, ListenerChangesDuringANotificationApplyFromTheNextOne) {
    std::vector<std::string> log;
    // Declared ahead of the lambdas, which capture them by reference and read the ids when a
    // notification runs, after the assignments below.
    Notification::ListenerId late = 0, second = 0, self = 0;
    onCash([&] {
        log.push_back("first");
        // Zero means not subscribed yet, so "late" is added during the first write and not again
        // during the second.
        if (!late) late = onCash([&] { log.push_back("late"); });
        data.allCashUpdate.unsubscribe(second);
    });
    second = onCash([&] { log.push_back("second"); });
    self = onCash([&] {
        log.push_back("self");
        data.allCashUpdate.unsubscribe(self);  // removing itself while running is safe
    });

    data.setCoins(10);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "self"}));
    log.clear();
    data.setCoins(20);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST_F(SaveDataTest, TheLevelChoiceCarriesAcrossScenesOfItsWorld) {
    world.registerScene("LevelSelection", [](World&, Scene&) {});
    world.registerScene("Gameplay", [](World&, Scene&) {});
    world.loadSceneNow("LevelSelection");
    // Values 0 and 4 differ from the fresh defaults 1 and 0, so a reset during the scene change
    // would show.
    data.CurrentLevel = 0;
    data.CurrentLevelRace = 4;
    world.loadSceneNow("Gameplay");
    SaveData& later = SaveData::of(world);
    EXPECT_EQ(&later, &data) << "one per world";
    EXPECT_EQ(later.CurrentLevel, 0);
    EXPECT_EQ(later.CurrentLevelRace, 4);
    EXPECT_FALSE(prefs->hasKey("CurrentLevel")) << "memory only";

    // A replaced store (the demo's throwaway profile) is followed; the choice stays.
    data.setCoins(70);
    world.setPrefs(makeMemoryPrefs());
    // The 70 stayed in the old store, so the same SaveData object now reads the absent value from
    // the new one.
    EXPECT_EQ(data.Coins(), 0);
    data.setCoins(5);
    EXPECT_EQ(world.prefs().getInt(PrefKeys::coins, 0), 5);
    EXPECT_EQ(data.CurrentLevel, 0);
}

TEST(SaveDataWorldsTest, AWorldAfterAnEndedOneStartsFreshOverTheSameProfile) {
    // Declared before the worlds so that it is destroyed after them, and the folder outlives their
    // use of the profile file.
    testing::TempDir dir;
    const auto file = dir.path() / "profile.db";
    // Lives outside the inner block because it is read after the first world has ended.
    int endedListenerCalls = 0;
    {
        auto ended = std::make_unique<World>();
        ended->setPrefs(openProfilePrefs(file));
        SaveData& old = SaveData::of(*ended);
        old.CurrentLevel = 3;
        old.CurrentLevelWood = 2;
        old.allCashUpdate.subscribe([&] { ++endedListenerCalls; });
        old.allGemsUpdate.subscribe([&] { ++endedListenerCalls; });
        old.setCoins(120);
        old.setLevel(4);
        // Flushed explicitly, so the test does not depend on the world's destruction to get the
        // values into the file.
        ended->prefs().flush();
    }
    // The coin write accounts for the one call; the level write adds none. The final check
    // compares against this number, so a different count stops the test here.
    ASSERT_EQ(endedListenerCalls, 1);

    World next;
    next.setPrefs(openProfilePrefs(file));
    SaveData& data = SaveData::of(next);
    EXPECT_EQ(data.Coins(), 120) << "the profile lasts";
    EXPECT_EQ(data.Level(), 4);
    EXPECT_EQ(data.CurrentLevel, 1) << "the level choice does not";
    EXPECT_EQ(data.CurrentLevelWood, 0);
    EXPECT_EQ(data.allCashUpdate.listenerCount(), 0u);
    EXPECT_EQ(data.allGemsUpdate.listenerCount(), 0u);
    // Writes both balances, since the ended world had a listener on each; a survivor of either
    // kind would raise the count.
    data.setCoins(10);
    data.setGems(1);
    EXPECT_EQ(endedListenerCalls, 1) << "the ended world's listeners are gone";
}

// The number follows the prefix in plain decimal, without separator or padding. These strings
// address stored entries, so a changed spelling would no longer find values saved under the old
// one.
TEST(PrefKeysTest, PrefixedKeys) {
    EXPECT_EQ(PrefKeys::UnlockedPlayerKey(7), "UnlockedPlayer7");
    EXPECT_EQ(PrefKeys::WatchVideKey(12), "WatchVide12");
    EXPECT_EQ(PrefKeys::DayKey(0), "Day0");
    EXPECT_EQ(PrefKeys::DayKey(6), "Day6");
}

}  // namespace
}  // namespace cc
