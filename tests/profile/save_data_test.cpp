#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "profile/PrefKeys.h"
#include "profile/SaveData.h"

namespace cc {
namespace {

class SaveDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SaveData::attach(prefs.get());
        data.resetForNewRun();
    }
    void TearDown() override {
        SaveData::attach(nullptr);
        for (auto id : cashIds) SaveData::allCashUpdate.unsubscribe(id);
        for (auto id : gemIds) SaveData::allGemsUpdate.unsubscribe(id);
    }

    Notification::ListenerId onCash(Notification::Listener l) {
        return cashIds.emplace_back(SaveData::allCashUpdate.subscribe(std::move(l)));
    }
    Notification::ListenerId onGems(Notification::Listener l) {
        return gemIds.emplace_back(SaveData::allGemsUpdate.subscribe(std::move(l)));
    }

    std::unique_ptr<PlayerPrefs> prefs = makeMemoryPrefs();
    SaveData& data = SaveData::instance();
    std::vector<Notification::ListenerId> cashIds, gemIds;
};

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

TEST_F(SaveDataTest, EveryPropertyReadsAndWritesItsKeyWithoutCaching) {
    for (const auto& p : kProperties) {
        p.set(data, -250);  // balances are not clamped
        EXPECT_EQ(prefs->getInt(p.key, 12345), -250) << p.name;
        prefs->setInt(p.key, 31);
        EXPECT_EQ(p.get(data), 31) << p.name;
        prefs->setString(p.key, "31");
        EXPECT_EQ(p.get(data), p.absent) << p.name << " holding text";
    }
}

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
    data.setFinalPlayer(2);
    data.setLevel(3);
    EXPECT_EQ(seenGems, std::vector<int>{15});
    EXPECT_EQ(cashCalls, 0);
}

TEST_F(SaveDataTest, UnsubscribeRemovesExactlyThatListener) {
    int calls = 0;
    const auto sameCallback = [&] { ++calls; };
    const auto first = onCash(sameCallback);
    onCash(sameCallback);
    SaveData::allCashUpdate.unsubscribe(first);
    SaveData::allCashUpdate.unsubscribe(first);  // twice is harmless
    data.setCoins(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SaveDataTest, ListenerChangesDuringANotificationApplyFromTheNextOne) {
    std::vector<std::string> log;
    Notification::ListenerId late = 0, second = 0, self = 0;
    onCash([&] {
        log.push_back("first");
        if (!late) late = onCash([&] { log.push_back("late"); });
        SaveData::allCashUpdate.unsubscribe(second);
    });
    second = onCash([&] { log.push_back("second"); });
    self = onCash([&] {
        log.push_back("self");
        SaveData::allCashUpdate.unsubscribe(self);  // removing itself while running is safe
    });

    data.setCoins(10);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "self"}));
    log.clear();
    data.setCoins(20);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST_F(SaveDataTest, InMemoryFieldsResetOnlyForANewRun) {
    data.CurrentLevel = 0;
    data.CurrentLevelRace = 4;
    EXPECT_EQ(SaveData::instance().CurrentLevel, 0);  // one instance
    EXPECT_FALSE(prefs->hasKey("CurrentLevel"));

    auto nextScene = makeMemoryPrefs();
    SaveData::attach(nextScene.get());  // a new world keeps the level choice
    EXPECT_EQ(data.CurrentLevel, 0);
    SaveData::attach(prefs.get());

    data.resetForNewRun();
    EXPECT_EQ(data.CurrentLevel, 1);
    EXPECT_EQ(data.CurrentLevelRace, 0);
}

TEST_F(SaveDataTest, WorksWithoutAStore) {
    SaveData::attach(nullptr);
    data.setCoins(55);
    EXPECT_EQ(data.Coins(), 55);
    EXPECT_FALSE(prefs->hasKey(PrefKeys::coins));
}

TEST(PrefKeysTest, PrefixedKeys) {
    EXPECT_EQ(PrefKeys::UnlockedPlayerKey(7), "UnlockedPlayer7");
    EXPECT_EQ(PrefKeys::WatchVideKey(12), "WatchVide12");
    EXPECT_EQ(PrefKeys::DayKey(0), "Day0");
    EXPECT_EQ(PrefKeys::DayKey(6), "Day6");
}

}  // namespace
}  // namespace cc
