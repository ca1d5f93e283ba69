/*
 * Keeps a week of daily rewards in the preference store and pays them out one at a time. Start
 * restores the last claim, then Check, repeated on every physics step, refreshes the countdown and
 * opens the next day when the wait is over. ClaimReward pays the open day and starts a new wait.
 * The steps share three kinds of stored value: a mark per claimed day, the index lastClaimedDay,
 * and clicked, which tells whether that index has already moved on since the last claim.
 */
#include "rewards/RewardTimer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "ads/MaxSDK_Handler.h"
#include "platform/analytics.h"
#include "platform/date_text.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "profile/PrefKeys.h"
#include "profile/SaveData.h"

namespace cc {

namespace {

enum class Pay { Coins, Gems, Nitro };
// One row per day, indexed from 0. The amount is repeated inside the message text, so change both
// together.
struct DayReward {
    Pay kind;
    int amount;
    const char* message;
    const char* event;
};
// clang-format off
constexpr DayReward kRewards[RewardTimer::kDays] = {
    {Pay::Coins, 200, "YOU GOT <color=yellow>200</color> CASH REWARD!", "DR_Day_1_Claim"},
    {Pay::Coins, 400, "YOU GOT <color=yellow>400</color> CASH REWARD!", "DR_Day_2_Claim"},
    {Pay::Gems, 100, "YOU GOT <color=yellow>100</color> GEMS REWARD!", "DR_Day_3_Claim"},
    {Pay::Nitro, 5, "YOU GOT <color=yellow>5 NOS BOOST</color> REWARD!", "DR_Day_4_Claim"},
    {Pay::Coins, 1000, "YOU GOT <color=yellow>1000</color> CASH REWARD!", "DR_Day_5_Claim"},
    {Pay::Gems, 400, "YOU GOT <color=yellow>400</color> GEMS REWARD!", "DR_Day_6_Claim"},
    {Pay::Coins, 7000, "YOU GOT <color=yellow>7000</color> CASH REWARD!", "DR_Day_7_Claim"},
};
// clang-format on

constexpr int kTileText = 2;
constexpr int kTileMark = 4;

// An index outside the list or an empty reference is ignored, so callers can pass a day without
// checking how many objects are assigned.
void show(const std::vector<Ref<GameObject>>& list, int i, bool on) {
    if (i < 0 || i >= int(list.size())) return;
    if (GameObject* o = list[size_t(i)].get()) o->setActive(on);
}

// Returns null for a missing object or too few children, which lets markCollected treat each part
// of a tile as optional.
GameObject* child(GameObject* o, int index) {
    if (!o || index >= o->transform().childCount()) return nullptr;
    return &o->transform().child(index)->gameObject();
}

// Changes only the tile's children; activating the tile itself is left to the caller.
void markCollected(GameObject* tile) {
    if (GameObject* mark = child(tile, kTileMark)) mark->setActive(true);
    if (GameObject* label = child(tile, kTileText))
        if (Text* t = label->getComponent<Text>()) t->text = "COLLECTED";
}

// Negative when `to` is before `from`; Check clamps the result for that reason.
float secondsBetween(DeviceTime from, DeviceTime to) {
    return float(std::chrono::duration<double>(to - from).count());
}

}  // namespace

// Each part is the remainder within the next larger unit. For 3909 seconds: 1 hour, 65 minutes
// modulo 60 gives 5, and 9 seconds, so "01:05:09". A full wait of 86400 shows "24:00:00".
std::string RewardTimer::countdownText(float t) {
    if (!(t > 0)) t = 0;  // also NaN
    const int h = int(std::floor(std::fmod(t / 3600.0f, 48.0f)));
    const int m = int(std::floor(std::fmod(t / 60.0f, 60.0f)));
    const int s = int(std::floor(std::fmod(t, 60.0f)));
    return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

// Both keys are needed: claiming day 1 leaves lastClaimedDay at 0, so only the mark of day 0 tells
// that state from a player who has never claimed.
bool RewardTimer::anyClaimRecorded() {
    PlayerPrefs& prefs = world().prefs();
    return prefs.getInt(PrefKeys::DayKey(0), 0) == 1 ||
           prefs.getInt(PrefKeys::lastClaimedDay, 0) != 0;
}

// Moves oldDate and its stored text together, so the new wait survives a restart. Day marks, index
// and clicked are untouched, so progress through the week is kept.
void RewardTimer::restartWait(DeviceTime now, const char* why) {
    logWarn(fmt::format("Daily reward: {}; the wait for the next day starts again now", why));
    oldDate = now;
    world().prefs().setString(PrefKeys::LastClaimed, formatDateTime(world().device()));
}

// Repairs the day index before looking at the date, because anyClaimRecorded reads that index and
// a bad value would count as a claim.
void RewardTimer::readLastClaim() {
    PlayerPrefs& prefs = world().prefs();
    const DeviceTime now = world().device().now();
    // A day index outside the week would open a day that is not there.
    const int reached = prefs.getInt(PrefKeys::lastClaimedDay, 0);
    if (reached < 0 || reached >= kDays) {
        // Rebuilt from the day marks: the last day claimed, or the one opened after it.
        int last = 0;
        // With marks on 0, 1 and 2 this finds 2. If clicked is 1, day 3 had already been opened,
        // so the index becomes 3; otherwise it stays 2 and Check advances it later. With no marks
        // it stays 0.
        for (int i = 0; i < kDays; ++i)
            if (prefs.getInt(PrefKeys::DayKey(i), 0) == 1) last = i;
        if (prefs.getInt(PrefKeys::clicked, 0) == 1 && last < kDays - 1 &&
            prefs.getInt(PrefKeys::DayKey(last), 0) == 1)
            ++last;
        logWarn(
            fmt::format("Daily reward: stored day {} is not a day of the week; day {} from "
                        "the claimed days",
                        reached, last + 1));
        prefs.setInt(PrefKeys::lastClaimedDay, last);
    }
    const std::string text = prefs.getString(PrefKeys::LastClaimed);
    // With no claim on record oldDate stays empty, and dayPassed then lets the first day open at
    // once.
    if (text.empty()) {
        if (anyClaimRecorded()) restartWait(now, "the last claim's date is missing");
        return;
    }
    if (auto parsed = parseDateTime(text)) {
        oldDate = *parsed;
        LastClaimed = *parsed;
    } else {
        restartWait(now, ("the last claim's date \"" + text + "\" cannot be read").c_str());
    }
}

// Exactly 24 hours already counts as passed.
bool RewardTimer::dayPassed(DeviceTime now) const {
    // Before the first claim the last claim is "the earliest date": a day has always passed.
    return !oldDate || now - *oldDate >= std::chrono::hours(24);
}

// The order matters: Check needs the date that readLastClaim restores, and ClaimedRewardDays opens
// the index that Check may just have advanced.
void RewardTimer::Start() {
    Handler = Ref<MaxSDK_Handler>(world().findObjectOfType<MaxSDK_Handler>());
    const float passed = world().prefs().getFloat(PrefKeys::Timepassed, 0.0f);
    // A first estimate, which Check replaces from the clock when a last claim is known. A stored
    // 3600 leaves 82800 seconds; the clamp stops a larger or negative figure from pushing the
    // result out of range.
    if (std::isfinite(passed)) timeRemaining -= std::clamp(passed, 0.0f, kDay);
    readLastClaim();
    Check();
    ClaimedRewardDays();
    activeCalimedOnes();
}

void RewardTimer::FixedUpdate() {
    Check();
}

// Showing the button is what makes a day claimable, since ClaimReward tests whether it is active.
void RewardTimer::openDay(int day) {
    // A day already claimed in this cycle never opens again, whatever the other keys say.
    if (world().prefs().getInt(PrefKeys::DayKey(day), 0) == 1) return;
    show(ClaimBtns, day, true);
    show(aCTIVATEDrEWARDiMG, day, true);
}

// Safe to repeat: while a day waits to be claimed, further calls only show the same button again.
void RewardTimer::Check() {
    PlayerPrefs& prefs = world().prefs();
    const DeviceTime now = world().device().now();
    // Comes first so that the span and dayPassed below work from a date that is not in the future.
    if (oldDate && now < *oldDate) restartWait(now, "the clock reads earlier than the last claim");
    // Once the countdown has reached zero this block is skipped, until a claim sets timeRemaining
    // back to a full day.
    if (timeRemaining > 0 && oldDate) {
        // The countdown follows the clock, so a restart or a paused menu shows the true wait.
        const float span = std::max(0.0f, secondsBetween(*oldDate, now));
        // One hour after a claim the span is 3600, leaving 82800, shown as "23:00:00".
        timeRemaining = std::clamp(kDay - span, 0.0f, kDay);
        // Stored once a second, not every physics step: a restart needs no finer figure.
        if (std::floor(span) != std::floor(prefs.getFloat(PrefKeys::Timepassed, -1.0f)))
            prefs.setFloat(PrefKeys::Timepassed, std::floor(span));
        DisplayTime(timeRemaining);
    }
    // The first day's mark is set from the first claim of a cycle until the seventh clears it, so
    // it separates a running week from one yet to begin.
    if (prefs.getInt(PrefKeys::DayKey(0), 0) == 1) {
        if (!dayPassed(now)) return;
        timeRemaining = 0;
        int reached = prefs.getInt(PrefKeys::lastClaimedDay, 0);
        // Lets the index move once per claim; without it every physics step would skip another
        // day. After a claim of index 2, the first pass beyond 24 hours stores 3 and sets clicked,
        // and later passes keep opening 3.
        if (prefs.getInt(PrefKeys::clicked, 0) != 1) {
            prefs.setInt(PrefKeys::lastClaimedDay, ++reached);
            prefs.setInt(PrefKeys::clicked, 1);
        }
        if (reached <= kDays - 1) openDay(reached);
    } else if (dayPassed(now)) {
        openDay(prefs.getInt(PrefKeys::lastClaimedDay, 0));
    }
}

// Hides the countdown when a day is already open at start; ClaimReward shows it again. The last
// day, index 6, is left to Check.
void RewardTimer::ClaimedRewardDays() {
    const int reached = world().prefs().getInt(PrefKeys::lastClaimedDay, 0);
    if (reached <= kDays - 2 && dayPassed(world().device().now())) {
        openDay(reached);
        for (Text* t : {timeText.get(), timeText2.get()})
            if (t) t->setEnabled(false);
    }
}

// Rebuilds the collected look from the stored marks. They are cleared by the seventh claim, so a
// start after that shows no collected days.
void RewardTimer::activeCalimedOnes() {
    for (int i = 0; i < kDays; ++i) {
        if (world().prefs().getInt(PrefKeys::DayKey(i), 0) != 1) continue;
        show(Claimed, i, true);
        if (i < int(Claimed.size())) markCollected(Claimed[size_t(i)].get());
    }
}

// Records the claim before crediting it. The day mark blocks a second payment, and the stored date
// starts the next wait.
void RewardTimer::ClaimReward(int day) {
    if (day < 0 || day >= kDays) return;
    // Only the day that is open pays: a second press, or a call for another day, does nothing.
    GameObject* button = day < int(ClaimBtns.size()) ? ClaimBtns[size_t(day)].get() : nullptr;
    if (!button || !button->activeSelf() || world().prefs().getInt(PrefKeys::DayKey(day), 0) == 1) {
        logWarn(fmt::format("Daily reward: day {} is not open to claim", day + 1));
        return;
    }
    PlayerPrefs& prefs = world().prefs();
    prefs.setInt(PrefKeys::DayKey(day), 1);
    show(aCTIVATEDrEWARDiMG, day, false);
    if (day < int(Claimed.size())) markCollected(Claimed[size_t(day)].get());

    // Allows Check to advance the index once when the new wait ends.
    prefs.setInt(PrefKeys::clicked, 0);
    const DeviceTime now = world().device().now();
    // Must be set before ClaimedCheck, which copies it into oldDate.
    LastClaimed = now;
    prefs.setString(PrefKeys::LastClaimed,
                    formatDateTime(now, world().device().utcOffsetSeconds(now)));
    prefs.setFloat(PrefKeys::Timepassed, 0.0f);
    for (Text* t : {timeText.get(), timeText2.get()})
        if (t) t->setEnabled(true);
    timeRemaining = kDay;

    // The index is 6 when the last day is claimed. Clearing the marks also removes the one set
    // above, so Check takes its new-week branch and opens index 0 after 24 hours.
    if (prefs.getInt(PrefKeys::lastClaimedDay, 0) >= kDays - 1) {
        prefs.setInt(PrefKeys::lastClaimedDay, 0);
        for (int i = 0; i < kDays; ++i) prefs.setInt(PrefKeys::DayKey(i), 0);
    } else {
        prefs.setInt(PrefKeys::lastClaimedDay, day);
    }
    ClaimedCheck(day);

    const DayReward& r = kRewards[day];
    SaveData& data = SaveData::of(*this);
    switch (r.kind) {
        case Pay::Coins:
            data.setCoins(data.Coins() + r.amount);
            break;
        case Pay::Gems:
            data.setGems(data.Gems() + r.amount);
            break;
        case Pay::Nitro:
            // Nitro is counted in the preference store, while coins and gems go through SaveData.
            prefs.setInt(PrefKeys::NOS, prefs.getInt(PrefKeys::NOS, 0) + r.amount);
            break;
    }
    if (Text* t = DoubleReward.get()) t->text = r.message;
    world().analytics().logEvent(r.event);
    DisplayTime(timeRemaining);
    // Double is called by name, so the text must match its entry in operations.
    invoke("Double", 1.0);
}

void RewardTimer::ClaimedCheck(int day) {
    oldDate = LastClaimed;
    show(ClaimBtns, day, false);
}

void RewardTimer::DisplayTime(float seconds) {
    const std::string text = countdownText(seconds);
    for (Text* t : {timeText.get(), timeText2.get()})
        if (t) t->text = text;
}

void RewardTimer::Double() {
    if (GameObject* p = DoubleRewardPanel.get()) p->setActive(true);
}

void RewardTimer::back() {
    if (GameObject* f = FakeLoadingScreen.get()) f->setActive(true);
    world().prefs().setInt(PrefKeys::DR, 1);
    // Leaving closes the calendar; the loading panel takes over the screen.
    gameObject().setActive(false);
}

void RewardTimer::OnApplicationQuit() {
    world().prefs().setString(PrefKeys::LeaveTimeData, formatDateTime(world().device()));
}

const OperationTable& RewardTimer::operations() const {
    static const OperationTable table{
        op("Check", &RewardTimer::Check),
        op("ClaimedRewardDays", &RewardTimer::ClaimedRewardDays),
        op("activeCalimedOnes", &RewardTimer::activeCalimedOnes),
        op("ClaimReward", &RewardTimer::ClaimReward),
        op("DisplayTime", &RewardTimer::DisplayTime),
        op("Double", &RewardTimer::Double),
        op("back", &RewardTimer::back),
    };
    return table;
}

void RewardTimer::fields(FieldVisitor& f) {
    f("ClaimBtns", ClaimBtns, required);
    f("aCTIVATEDrEWARDiMG", aCTIVATEDrEWARDiMG, required);
    f("Claimed", Claimed, required);
    f("Day", Day);
    f("collected", collected);
    f("timeRemaining", timeRemaining);
    f("timeText", timeText, required);
    f("timeText2", timeText2, required);
    f("DoubleReward", DoubleReward, required);
    f("PARTICLE", PARTICLE);
    f("FakeLoadingScreen", FakeLoadingScreen, required);
    f("DoubleRewardPanel", DoubleRewardPanel, required);
    f("Handler", Handler);
    // Written with offset 0, so the text can differ from the stored date, which carries the local
    // offset. Before the first claim it is empty.
    f.shown("oldDate", oldDate ? formatDateTime(*oldDate, 0) : std::string());
}

}  // namespace cc
