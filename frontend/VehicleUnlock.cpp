/*
 * Decides how a vehicle is unlocked, takes payment for it and keeps the garage display in step
 * with the result. PlayerAttributes carries the flags and prices, PlayerPrefs holds the purchase
 * marks and video counts, and SaveData holds the coin and gem balances. Paying and recording are
 * separate steps: pay only moves the balance, so a caller must also call markPurchased before a
 * lock refresh will see the vehicle as owned. The display functions work from the same kindOf
 * answer as pay, so the button shown matches the balance charged.
 */
#include "frontend/VehicleUnlock.h"

#include <algorithm>
#include <sstream>

#include "platform/prefs.h"
#include "platform/ui.h"
#include "profile/PrefKeys.h"
#include "profile/SaveData.h"

namespace cc::unlock {

namespace {

// An unset reference is skipped, so callers can switch optional objects without checking them
// first.
void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

Kind kindOf(const PlayerAttributes& p) {
    if (p.UnlockThroughCoins) return Kind::Coins;
    if (p.UnlockThroughGems) return Kind::Gems;
    if (p.UnlockThroughWatchVideo) return Kind::Video;
    return Kind::None;
}

// Only the exact PurchasedValue text counts as bought; any other stored string leaves the vehicle
// locked.
bool isPurchased(PlayerPrefs& prefs, int playerID) {
    return prefs.getString(PrefKeys::UnlockedPlayerKey(playerID)) == PrefKeys::PurchasedValue;
}

void markPurchased(PlayerPrefs& prefs, int playerID) {
    prefs.setString(PrefKeys::UnlockedPlayerKey(playerID), PrefKeys::PurchasedValue);
}

int videosWatched(PlayerPrefs& prefs, int playerID) {
    return prefs.getInt(PrefKeys::WatchVideKey(playerID), 0);
}

// An id with no count yet starts from 0, so its first video stores and returns 1.
int countVideo(PlayerPrefs& prefs, int playerID) {
    const std::string key = PrefKeys::WatchVideKey(playerID);
    prefs.setInt(key, prefs.getInt(key, 0) + 1);
    return prefs.getInt(key, 0);
}

std::string videoLabel(int watched, int needed) {
    return std::to_string(watched) + " / " + std::to_string(needed);
}

// The comparison is strict: with a price of 500, a balance of 500 pays and leaves 0, while 499
// returns NotEnough untouched.
Payment pay(SaveData& save, const PlayerAttributes& p) {
    switch (kindOf(p)) {
        case Kind::Coins:
            if (save.Coins() < p.CoinsPrice) return Payment::NotEnough;
            save.setCoins(save.Coins() - p.CoinsPrice);
            return Payment::Paid;
        case Kind::Gems:
            // Gem prices are kept in CoinsPrice too; the kind alone decides which balance that
            // number is taken from.
            if (save.Gems() < p.CoinsPrice) return Payment::NotEnough;
            save.setGems(save.Gems() - p.CoinsPrice);
            return Payment::Paid;
        // Video vehicles land here as well as those with no unlock flag, since watching videos
        // takes nothing from a balance.
        default:
            return Payment::NothingToPay;
    }
}

// Works in two passes: the unlock kind first sets the buy and video controls, then the lock state
// overrides them. An owned vehicle therefore ends with only the play button, whatever the first
// pass showed.
void showUnlockState(World& world, Stats_Elements& ui, Text* videoText, PlayerAttributes& p,
                     const std::function<void()>& locks) {
    const Kind kind = kindOf(p);
    if (kind == Kind::Coins || kind == Kind::Gems) {
        // The icon sits at the buy button's second child's first child.
        if (GameObject* buy = ui.BuyButton.get()) {
            Transform& t = buy->transform();
            // Both child counts are checked before indexing, so a button laid out differently
            // keeps its own icon.
            if (t.childCount() > 1 && t.child(1)->childCount() > 0)
                if (auto* icon = t.child(1)->child(0)->gameObject().getComponent<Image>()) {
                    // Currency is ordered coins at 0, gems at 1; a shorter list leaves the sprite
                    // as it was.
                    const size_t i = kind == Kind::Coins ? 0 : 1;
                    if (i < ui.Currency.size()) icon->sprite = ui.Currency[i];
                }
        }
        show(ui.BuyButton, true);
    } else {
        show(ui.BuyButton, false);
    }
    show(ui.buywithWatchVideo, kind == Kind::Video);
    if (Text* price = ui.playerPrice.get()) price->text = std::to_string(p.CoinsPrice);
    if (kind == Kind::Video) {
        if (videoText)
            videoText->text =
                videoLabel(videosWatched(world.prefs(), p.playerID), p.VideosToUnlock);
        show(ui.buywithWatchVideo, true);
    }
    // Must run before Locked is read below, because the callback may change that flag on this very
    // vehicle.
    if (locks) locks();
    if (p.Locked) {
        show(ui.PlayBtn, false);
        show(ui.priceObject, true);
    } else {
        show(ui.PlayBtn, true);
        show(ui.BuyButton, false);
        show(ui.buywithWatchVideo, false);
        show(ui.priceObject, false);
    }
}

std::string statText(float value) {
    std::ostringstream s;
    s << value;
    return s.str();
}

void driveBars(World& world, Stats_Elements& ui, const PlayerAttributes& p) {
    // The step is per call and follows the time scale, so at a time scale of 0 the bars stand
    // still. At normal speed a fill of 0.5 heading for 80 percent moves to 0.5 + 0.3 * 0.3 = 0.59.
    const float t = std::clamp(world.timeScale() * 0.3f, 0.0f, 1.0f);
    auto ease = [t](const Ref<Image>& bar, int percent) {
        if (Image* img = bar.get()) {
            const float goal = float(percent) / 100.0f;
            img->setFillAmount(img->fillAmount() + (goal - img->fillAmount()) * t);
        }
    };
    ease(ui.Speed_Bar, p.Speed);
    // The handling bar and its number are fed from the Health values.
    ease(ui.Handling_Bar, p.Health);
    ease(ui.Acceleration_Bar, p.Acceleration);
    ease(ui.NITRO, p.Nitro);
    auto write = [](const Ref<Text>& label, float v) {
        if (Text* txt = label.get()) txt->text = statText(v);
    };
    write(ui.Speed_text, p.Speed_stat);
    write(ui.Handling_text, p.Health_stat);
    write(ui.Acceleration_text, p.Acceleration_stat);
    write(ui.NITRO_text, p.Nitro_stat);
}

}  // namespace cc::unlock

namespace cc {

void PlayerAttributes::fields(FieldVisitor& f) {
    f("playerID", playerID);
    f("PlayerObject", PlayerObject);
    f("Speed", Speed);
    f("Health", Health);
    f("Acceleration", Acceleration);
    f("Nitro", Nitro);
    f("Speed_stat", Speed_stat);
    f("Health_stat", Health_stat);
    f("Acceleration_stat", Acceleration_stat);
    f("Nitro_stat", Nitro_stat);
    f("Locked", Locked);
    f("UnlockThroughCoins", UnlockThroughCoins);
    f("UnlockThroughGems", UnlockThroughGems);
    f("UnlockThroughWatchVideo", UnlockThroughWatchVideo);
    f("CoinsPrice", CoinsPrice);
    f("VideosToUnlock", VideosToUnlock);
}

void PlayerAttrib::fields(FieldVisitor& f) {
    // The base fields go first, then the one this type adds.
    PlayerAttributes::fields(f);
    f("Car", Car);
}

void Stats_Elements::fields(FieldVisitor& f) {
    f("Speed_Bar", Speed_Bar, required);
    f("Handling_Bar", Handling_Bar, required);
    f("Acceleration_Bar", Acceleration_Bar, required);
    f("NITRO", NITRO, required);
    f("Speed_text", Speed_text, required);
    f("Handling_text", Handling_text, required);
    f("Acceleration_text", Acceleration_text, required);
    f("NITRO_text", NITRO_text, required);
    f("PlayBtn", PlayBtn, required);
    f("BuyButton", BuyButton, required);
    f("buywithWatchVideo", buywithWatchVideo, required);
    f("playerPrice", playerPrice, required);
    f("priceObject", priceObject, required);
    f("NotEnoughCurrency", NotEnoughCurrency, required);
    // Not marked required: showUnlockState checks the list's size before using a sprite.
    f("Currency", Currency);
}

void Selection_Elements::fields(FieldVisitor& f) {
    Stats_Elements::fields(f);
    f("LoadingScreen", LoadingScreen, required);
    f("NextBtn", NextBtn, required);
    f("PrevBtn", PrevBtn, required);
    f("customizedButton", customizedButton);
}

}  // namespace cc
