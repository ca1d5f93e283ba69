/*
 * Shows the unlock terms of the vehicle the character is at and applies a purchase to it.
 * GetPlayerInfo is the hub: it takes `current` from the character's vehicle and has the unlock
 * helpers redraw the panel, and successful payments and counted videos come back to it. Lock state
 * is held both in the prefs and in the `Locked` flags, so each unlock writes both.
 */
#include "frontend/PlayerCarStatus.h"

#include "ads/MaxSDK_Handler.h"
#include "character/CharStats.h"
#include "character/PlayerStats.h"
#include "frontend/VehicleUnlock.h"
#include "platform/ui.h"
#include "profile/SaveData.h"
#include "rewards/AutoAdWithSpin.h"

namespace cc {

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

bool PlayerCarStatus::isLocked(int carId) const {
    return carId >= 0 && size_t(carId) < Players.size() && Players[size_t(carId)].Locked;
}

void PlayerCarStatus::Awake() {
    instance = this;
    // The character asks these flags before the first refresh, and the panel
    // starts disabled: a vehicle bought in the garage must not read as locked.
    checkPlayerPurchasing();
}

void PlayerCarStatus::OnDestroy() {
    // Only the registered panel clears the pointer, so destroying an older one does not unregister
    // its successor.
    if (instance == this) instance = nullptr;
}

void PlayerCarStatus::Start() {
    if (!handler)
        if (auto* ads = world().findObjectOfType<MaxSDK_Handler>())
            handler = Ref<MaxSDK_Handler>(*ads);
}

void PlayerCarStatus::OnEnable() {
    // The gameplay offer countdown pauses while the panel is up ...
    if (AutoAdWithSpin* offers = AutoAdWithSpin::instance) offers->SpinTimerIsRuning = false;
}

void PlayerCarStatus::OnDisable() {
    // ... and resumes when time remains.
    if (AutoAdWithSpin* offers = AutoAdWithSpin::instance;
        offers && !offers->SpinTimerIsRuning && offers->SpinTimeRemaining > 0)
        offers->SpinTimerIsRuning = true;
}

// Null when `current` has no entry, for example a Car_Id of 200 with ten vehicles listed; callers
// then leave the panel as it is. The pointer goes into `Players`, so it must not be kept across a
// change to that vector.
PlayerAttrib* PlayerCarStatus::shown() {
    if (current < 0 || size_t(current) >= Players.size()) return nullptr;
    return &Players[size_t(current)];
}

void PlayerCarStatus::Update() {
    if (PlayerAttrib* p = shown()) unlock::driveBars(world(), Selection_UI, *p);
}

void PlayerCarStatus::GetPlayerInfo() {
    // Without a character or a vehicle in `OutPos`, `current` keeps its earlier value and that
    // entry is redrawn.
    if (CharStats* character = CharStats::instance)
        if (PlayerStats* car = character->OutPos.get()) current = car->Car_Id;
    PlayerAttrib* p = shown();
    if (!p) return;
    if (Image* picture = MyCar.get()) picture->sprite = p->Car;
    unlock::showUnlockState(world(), Selection_UI, BuyBtntext.get(), *p,
                            [this] { checkPlayerPurchasing(); });
}

void PlayerCarStatus::checkPlayerPurchasing() {
    unlock::refreshLocks(world().prefs(), Players);
}

void PlayerCarStatus::buyPlayer() {
    PlayerAttrib* p = shown();
    if (!p) return;
    // Both other results return inside the switch, so the unlock below runs only after a payment.
    switch (unlock::pay(SaveData::of(*this), *p)) {
        case unlock::Payment::NotEnough:
            show(Selection_UI.NotEnoughCurrency, true);
            invoke("PopUpClose", kPopUpSeconds);
            return;
        case unlock::Payment::NothingToPay:
            return;
        case unlock::Payment::Paid:
            break;
    }
    unlock::markPurchased(world().prefs(), p->playerID);
    // Set by hand so that isLocked answers correctly at once, without rereading the prefs; the
    // redraw follows so that it is given the updated entry.
    p->Locked = false;
    GetPlayerInfo();
}

void PlayerCarStatus::PopUpClose() {
    show(Selection_UI.NotEnoughCurrency, false);
}

void PlayerCarStatus::WatchVideoToUnlockCar() {
    UnlockCar();
}

void PlayerCarStatus::UnlockCar() {
    PlayerAttrib* p = shown();
    if (!p) return;
    // With `VideosToUnlock` at 3, a count of 1 or 2 only redraws the panel and 3 unlocks the
    // vehicle.
    if (unlock::countVideo(world().prefs(), p->playerID) < p->VideosToUnlock)
        GetPlayerInfo();
    else
        buyWithWatchVideo();
}

// Unlocks without looking at the video count; UnlockCar makes that test before calling.
void PlayerCarStatus::buyWithWatchVideo() {
    PlayerAttrib* p = shown();
    if (!p) return;
    unlock::markPurchased(world().prefs(), p->playerID);
    p->Locked = false;
    GetPlayerInfo();
}

const OperationTable& PlayerCarStatus::operations() const {
    using C = PlayerCarStatus;
    // "PopUpClose" is also the string buyPlayer passes to invoke, so a rename has to cover both
    // places.
    static const OperationTable table{
        op("GetPlayerInfo", &C::GetPlayerInfo),
        op("checkPlayerPurchasing", &C::checkPlayerPurchasing),
        op("buyPlayer", &C::buyPlayer),
        op("PopUpClose", &C::PopUpClose),
        op("WatchVideoToUnlockCar", &C::WatchVideoToUnlockCar),
        op("UnlockCar", &C::UnlockCar),
        op("buyWithWatchVideo", &C::buyWithWatchVideo),
    };
    return table;
}

void PlayerCarStatus::fields(FieldVisitor& f) {
    f.shown("instance", instance == this);
    f("Selection_UI", Selection_UI);
    f("Players", Players);
    f("current", current);
    f("BuyBtntext", BuyBtntext, required);
    f("MyCar", MyCar, required);
    f("handler", handler);
}

}  // namespace cc
