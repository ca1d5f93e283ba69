// The daily reward calendar against the device clock: what opens when, what
// pays, and what a moved clock or bad stored data can and cannot do.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/date_text.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "profile/PrefKeys.h"
#include "profile/SaveData.h"
#include "rewards/RewardTimer.h"

namespace cc {
namespace {

using std::chrono::hours;

constexpr float kStep = 0.02f;

class RewardTimerTest : public ::testing::Test {
  protected:
    RewardTimerTest() {
        world.registerScene("Menu", [this](World& w, Scene&) {
            GameObject& panel = w.createObject("DailyReward");
            auto& t = panel.addComponent<RewardTimer>();
            for (int i = 0; i < RewardTimer::kDays; ++i) {
                GameObject& tile = w.createObject("Day", &panel.transform());
                for (const char* name : {"Glow", "Title", "Status", "Reward", "Mark"}) {
                    GameObject& c = w.createObject(name, &tile.transform());
                    c.addComponent<Text>();
                    if (name == std::string("Mark") || name == std::string("Glow"))
                        c.setActive(false);
                }
                GameObject& claim = w.createObject("Claim", &tile.transform());
                claim.setActive(false);
                t.ClaimBtns.push_back(Ref<GameObject>(claim));
                t.aCTIVATEDrEWARDiMG.push_back(
                    Ref<GameObject>(tile.transform().child(0)->gameObject()));
                t.Claimed.push_back(Ref<GameObject>(tile));
            }
            t.timeText = Ref<Text>(w.createObject("Time").addComponent<Text>());
            t.timeText2 = Ref<Text>(w.createObject("Time2").addComponent<Text>());
            t.DoubleReward = Ref<Text>(w.createObject("Message").addComponent<Text>());
            GameObject& load = w.createObject("FakeLoading");
            load.setActive(false);
            t.FakeLoadingScreen = Ref<GameObject>(load);
            GameObject& doubled = w.createObject("Double");
            doubled.setActive(false);
            t.DoubleRewardPanel = Ref<GameObject>(doubled);
            timer = &t;
        });
    }
    FakeDevice& device() { return static_cast<FakeDevice&>(world.device()); }
    PlayerPrefs& prefs() { return world.prefs(); }
    // A start of the menu: the calendar reads the store afresh.
    void open() {
        world.loadSceneNow("Menu");
        world.tick(kStep);
        world.tick(kStep);
    }
    void after(hours h) {
        device().clock += h;
        world.tick(kStep);
    }
    std::vector<int> openDays() const {
        std::vector<int> out;
        for (int i = 0; i < RewardTimer::kDays; ++i)
            if (timer->ClaimBtns[size_t(i)]->activeSelf()) out.push_back(i);
        return out;
    }
    void claim(int day) {
        timer->ClaimReward(day);
        world.tick(kStep);
    }
    int coins() { return SaveData::of(world).Coins(); }

    World world;
    RewardTimer* timer = nullptr;
};

// The clock table of one cycle: each row moves the clock (or restarts the
// menu), maybe claims, and names the days open and the coins after it.
TEST_F(RewardTimerTest, OneDayOpensADayAfterEachClaimThroughRestartsToTheNewCycle) {
    struct Row {
        int hoursOn;
        bool restart;
        int claimDay;  // -1: none
        std::vector<int> open;
        int coins;
    };
    const Row rows[] = {
        {0, false, -1, {0}, 0},      // a new player: day 1 at once
        {0, false, 0, {}, 200},      // claimed: nothing else opens
        {23, false, -1, {}, 200},    // 23 h: still nothing
        {1, false, -1, {1}, 200},    // 24 h: day 2
        {48, false, -1, {1}, 200},   // waiting longer opens no more
        {0, true, -1, {1}, 200},     // nor does a restart
        {0, false, 1, {}, 600},      // day 2: 400
        {24, true, 2, {}, 600},      // day 3: 100 gems
        {24, false, 3, {}, 600},     // day 4: 5 nitro
        {24, false, 4, {}, 1600},    // day 5: 1000
        {24, false, 5, {}, 1600},    // day 6: 400 gems
        {23, false, -1, {}, 1600},   //
        {1, false, 6, {}, 8600},     // day 7: 7000, and a new cycle
        {24, false, -1, {0}, 8600},  // day 1 again a day later
        {0, false, 0, {}, 8800},
    };
    open();
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        if (r.hoursOn) after(hours(r.hoursOn));
        if (r.restart) open();
        if (r.claimDay >= 0) claim(r.claimDay);
        EXPECT_EQ(openDays(), r.open);
        EXPECT_EQ(coins(), r.coins);
    }
    EXPECT_EQ(SaveData::of(world).Gems(), 500);
    EXPECT_EQ(prefs().getInt(PrefKeys::NOS), 5);
    EXPECT_EQ(prefs().getInt(PrefKeys::lastClaimedDay), 0);
}

TEST_F(RewardTimerTest, AClaimStartsTheCountdownAndShowsTheRewardASecondLater) {
    open();
    claim(0);
    EXPECT_EQ(timer->DoubleReward->text, "YOU GOT <color=yellow>200</color> CASH REWARD!");
    EXPECT_EQ(timer->Claimed[0]->transform().child(2)->gameObject().getComponent<Text>()->text,
              "COLLECTED");
    EXPECT_TRUE(timer->Claimed[0]->transform().child(4)->gameObject().activeSelf());
    EXPECT_FALSE(timer->DoubleRewardPanel->activeSelf());
    for (int i = 0; i < 50; ++i) world.tick(kStep);
    EXPECT_TRUE(timer->DoubleRewardPanel->activeSelf());
    after(hours(1));
    EXPECT_EQ(timer->timeText->text, "23:00:00");
    EXPECT_EQ(timer->timeText2->text, "23:00:00");
    // The stored date names the claim's moment exactly, in the device's local offset.
    EXPECT_EQ(parseDateTime(prefs().getString(PrefKeys::LastClaimed)), device().clock - hours(1));
}

// The clock moved back, or a date that cannot be trusted: nothing opens and
// nothing pays until a full day from the mended moment; then exactly one day.
TEST_F(RewardTimerTest, AMovedClockOrABadStoredDateNeverPaysTwiceOrOpensMoreThanOneDay) {
    struct Case {
        const char* what;
        const char* storedDate;  // nullptr: the claim's own
        int clockHours;          // moved after the claim, before the menu opens again
    };
    const Case cases[] = {
        {"clock set back", nullptr, -72},
        {"garbled date", "next Tuesday", 0},
        {"impossible date", "2026-02-30T10:00:00+00:00", 0},
        {"no offset", "2026-06-01T10:00:00", 0},
        {"empty date with a claim recorded", "", 0},
        {"a claim dated far ahead", "9999-12-31T23:59:59.999+14:00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.setPrefs(makeMemoryPrefs());
        open();
        claim(0);
        if (c.storedDate) prefs().setString(PrefKeys::LastClaimed, c.storedDate);
        device().clock += hours(c.clockHours);
        open();
        EXPECT_EQ(openDays(), std::vector<int>{});
        after(hours(23));
        EXPECT_EQ(openDays(), std::vector<int>{});
        after(hours(1));
        EXPECT_EQ(openDays(), std::vector<int>{1});
        claim(0);  // day 1 again: refused
        EXPECT_EQ(coins(), 200);
        EXPECT_TRUE(parseDateTime(prefs().getString(PrefKeys::LastClaimed)).has_value())
            << "the date is mended";
        EXPECT_EQ(prefs().getInt(PrefKeys::DayKey(0)), 1) << "and nothing else";
    }
}

TEST_F(RewardTimerTest, TheCountdownTextWrapsAtFortyEightHours) {
    const std::pair<float, const char*> cases[] = {
        {86400, "24:00:00"}, {0, "00:00:00"},           {3599.5f, "00:59:59"},
        {59, "00:00:59"},    {172800 + 61, "00:01:01"}, {-5, "00:00:00"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(RewardTimer::countdownText(seconds), text);
}

TEST(DateText, RoundTripsExactlyInAnyOffsetAndRefusesWhatIsNotADate) {
    const DeviceTime at = DeviceTime(std::chrono::milliseconds(1780315200123LL));
    const std::pair<int, const char*> written[] = {
        {0, "2026-06-01T12:00:00.123+00:00"},
        {3600, "2026-06-01T13:00:00.123+01:00"},
        {-(5 * 3600 + 1800), "2026-06-01T06:30:00.123-05:30"},
    };
    for (auto [offset, text] : written) {
        EXPECT_EQ(formatDateTime(at, offset), text);
        EXPECT_EQ(parseDateTime(text), at) << text;
    }
    EXPECT_EQ(parseDateTime("2026-06-01T12:00:00Z"), at - std::chrono::milliseconds(123));
    for (const char* bad :
         {"", "2026-06-01", "2026-06-01T12:00:00", "2026-06-01T24:00:00Z", "2026-02-29T00:00:00Z",
          "2026-06-01T12:00:00+1:00", "2026-06-01T12:00:00Zjunk", "0000-01-01T00:00:00Z",
          "2026-06-01T12:00:00.+00:00"})
        EXPECT_FALSE(parseDateTime(bad).has_value()) << bad;
}

}  // namespace
}  // namespace cc
