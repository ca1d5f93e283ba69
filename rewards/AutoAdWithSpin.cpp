/*
 * Counts down to an offer, then slows the game and shows either a free-cash page or a mission
 * call. Update() runs the timer and makeOffer() stops it, so an offer is made once and the next
 * countdown waits for restart(). IsMission carries the turn from one offer to the next: a cash
 * offer sets it, a mission call clears it. The panel's closing methods restore normal time and the
 * HUD, and differ in whether they restart the countdown, release the vehicle or pay out.
 */
#include "rewards/AutoAdWithSpin.h"

#include <cmath>
#include <cstdio>

#include "ads/MaxSDK_Handler.h"
#include "frontend/SoundManager.h"
#include "gameplay/GameController.h"
#include "levels/current_car.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "profile/PrefKeys.h"
#include "profile/SaveData.h"

namespace cc {

namespace {

// An empty reference is skipped, so callers need not check whether an object was assigned.
void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

// A whole number in [0, count) other than the one stored under `key`, then stored.
int drawAgainst(Behaviour& b, std::string_view key, int count) {
    // A missing key reads as 0, so with more than one choice the very first draw cannot give 0. If
    // 2 was stored and 2 is drawn again, the loop draws until another number comes up.
    PlayerPrefs& prefs = b.world().prefs();
    const int last = prefs.getInt(key, 0);
    int value = b.randomRange(0, count);
    // With one choice there is nothing else to draw.
    while (count > 1 && value == last) value = b.randomRange(0, count);
    prefs.setInt(key, value);
    return value;
}

}  // namespace

void AutoAdWithSpin::Start() {
    instance = this;
    handler = world().findObjectOfType<MaxSDK_Handler>();
    SpinTimerIsRuning = true;
}

// A later instance may already have taken the static pointer in its Start(); only the current
// holder clears it.
void AutoAdWithSpin::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AutoAdWithSpin::Update() {
    if (!SpinTimerIsRuning) return;
    if (SpinTimeRemaining > 0) {
        // The loading notice announces a cash offer only; while a mission call is next in turn it
        // stays off.
        if (SpinTimeRemaining < kNoticeSeconds && !IsMission) show(AdsLoad, true);
        // This may take the time slightly below zero. The offer then comes on the next Update(),
        // not in this one.
        SpinTimeRemaining -= world().time().deltaTime;
        DisplayTime(SpinTimeRemaining);
        return;
    }
    makeOffer();
}

bool AutoAdWithSpin::inVehicle() const {
    const GameController* gc = GameController::instance;
    return gc && (gc->inCar || gc->InBike || gc->InHeli);
}

void AutoAdWithSpin::makeOffer() {
    const GameController* gc = GameController::instance;
    // A mission call needs a car. On foot, on the bike or in the helicopter the turn falls to free
    // cash and IsMission stays set, so the call waits for a later offer made in a car.
    if (IsMission && gc && gc->inCar) {
        MissionRandomNumberRange();
        // With an empty list the draw still returns a number from its fallback range, and this
        // check keeps it from being used as an index.
        if (size_t(RandomMissionNum) < Missions.size())
            show(Missions[size_t(RandomMissionNum)], true);
        if (SoundManager* sound = SoundManager::instance) sound->callOn();
        IsMission = false;
    } else {
        show(FreeCashPanel, true);
        // Saved before the draw overwrites it, for the comparison behind pageRepeated_. The fixed
        // first page is not stored in the prefs, so the next random draw still avoids the page
        // last drawn at random.
        previousPage_ = newRandomNumber;
        // The bike and the helicopter always get the first page.
        if (gc && (gc->InBike || gc->InHeli))
            newRandomNumber = 0;
        else
            RandomNumberRange();
        // Only the drawn page: a page left up by an earlier offer would show beside it.
        for (size_t i = 0; i < MyOffers.size(); ++i) show(MyOffers[i], int(i) == newRandomNumber);
        pageRepeated_ = newRandomNumber == previousPage_;
        IsMission = true;
    }
    show(AdsLoad, false);
    SpinTimeRemaining = 0;
    // Stays in force until one of the closing methods, or FreeCashOnAd(), sets the scale back to
    // 1.
    world().setTimeScale(kOfferTimeScale);
    SpinTimerIsRuning = false;
}

void AutoAdWithSpin::RandomNumberRange() {
    newRandomNumber =
        drawAgainst(*this, PrefKeys::PanelRandomValue, MyOffers.empty() ? 6 : int(MyOffers.size()));
}

void AutoAdWithSpin::MissionRandomNumberRange() {
    RandomMissionNum = drawAgainst(*this, PrefKeys::MissionRandomValue,
                                   Missions.empty() ? 18 : int(Missions.size()));
}

std::string AutoAdWithSpin::countdownText(float seconds) {
    // The added second makes the display round up: 59.5 becomes 60.5 and shows 01:00, and 0.4
    // becomes 1.4 and shows 00:01. An exact 60 shows 01:01.
    const float u = seconds + 1;
    const int minutes = int(std::floor(u / 60));
    const int secs = int(std::floor(std::fmod(u, 60.0f)));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, secs);
    return text;
}

void AutoAdWithSpin::DisplayTime(float timeToDisplay) {
    if (Text* t = SpinTimeTxt.get()) t->text = countdownText(timeToDisplay);
}

// ---- the wheel ----------------------------------------------------------------

void AutoAdWithSpin::OpenSpin() {
    show(AdsLoad, false);
    show(PauseBg, false);
    show(Coin, false);
    // Stops the countdown so that no offer appears over the wheel; Back() starts a new one.
    SpinTimeRemaining = 0;
    SpinTimerIsRuning = false;
    levels::setFrozen(levels::currentCarBody(world()), true);
    // The canvas is hidden by its alpha and stays active. Zero alpha alone would leave its buttons
    // working, so input and raycasts are switched off too, and Back() restores all three.
    if (CanvasGroup* g = MyCanvas.get()) {
        g->alpha = 0;
        g->interactable = false;
        g->blocksRaycasts = false;
    }
    show(SpinWheel, true);
}

// Time scale, remaining time and flag are reset together: with the flag set but no time left, the
// next Update() would make an offer at once.
void AutoAdWithSpin::restart() {
    world().setTimeScale(1);
    SpinTimeRemaining = kRestartSeconds;
    SpinTimerIsRuning = true;
}

void AutoAdWithSpin::Back() {
    restart();
    show(PauseBg, true);
    show(Coin, true);
    if (CanvasGroup* g = MyCanvas.get()) {
        g->alpha = 1;
        g->interactable = true;
        g->blocksRaycasts = true;
    }
    show(SpinWheel, false);
}

void AutoAdWithSpin::ResetspinTimer() {
    Back();
}

void AutoAdWithSpin::showHud() {
    show(PauseBg, true);
    show(Coin, true);
    show(Tps, true);
}

void AutoAdWithSpin::releaseVehicle() {
    levels::setFrozen(levels::currentCarBody(world()), false);
}

// Hides the pages inside the panel, not the panel itself, which AfterAd() and FreeCashAfterAd()
// switch off on their own.
void AutoAdWithSpin::hidePages() {
    for (const auto& page : MyOffers) show(page, false);
}

void AutoAdWithSpin::SimpleBack() {
    restart();
    showHud();
    releaseVehicle();
    hidePages();
}

// Does what SimpleBack() does except restart(), so the countdown stays stopped during a mission.
void AutoAdWithSpin::WhileMissionBack() {
    world().setTimeScale(1);
    showHud();
    releaseVehicle();
    hidePages();
}

// In a vehicle the main canvas is made visible and usable again through Back(); on foot the HUD
// objects are shown and the pages hidden instead.
void AutoAdWithSpin::MissionBack() {
    if (inVehicle())
        Back();
    else
        SimpleBack();
}

// ---- free cash ------------------------------------------------------------------

void AutoAdWithSpin::FreeCashOnAd() {
    // Normal time returns before the ad is requested. The reward is bound by name, so the string
    // has to match an entry in operations().
    world().setTimeScale(1);
    if (MaxSDK_Handler* ads = handler.get())
        ads->ShowRewardedAd(bindOperation(*this, "FreeCashAfterAd"));
}

void AutoAdWithSpin::FreeCashAfterAd() {
    show(FreeCashPanel, false);
    if (inVehicle())
        Back();
    else
        SimpleBack();
    // The coins are not added here but in the delayed call, after the panel has closed.
    invoke("cashAddAnim", kCashDelay);
}

void AutoAdWithSpin::cashAddAnim() {
    // The pickups' coin burst plays in a vehicle once the pickups controller is
    // there; until then the HUD's own burst plays either way.
    if (UIParticleBurst* burst = CoinAddEffect.get()) burst->play();
    SaveData& data = SaveData::of(*this);
    data.setCoins(data.Coins() + kFreeCash);
}

void AutoAdWithSpin::FreeCashPanelOff() {
    world().setTimeScale(1);
    AfterAd();
}

// Closes the panel without paying. The choice rests on PlayingMission, whereas FreeCashAfterAd()
// goes by whether the player is in a vehicle.
void AutoAdWithSpin::AfterAd() {
    show(FreeCashPanel, false);
    const GameController* gc = GameController::instance;
    if (gc && gc->PlayingMission)
        WhileMissionBack();
    else
        SimpleBack();
}

// Maps names to methods for calls made by string, such as the one bound in FreeCashOnAd().
// Renaming an entry means changing those strings as well. The table is static, so it is built on
// the first call and shared by all instances.
const OperationTable& AutoAdWithSpin::operations() const {
    using A = AutoAdWithSpin;
    static const OperationTable table{
        op("OpenSpin", &A::OpenSpin),
        op("Back", &A::Back),
        op("ResetspinTimer", &A::ResetspinTimer),
        op("FreeCashOnAd", &A::FreeCashOnAd),
        op("FreeCashAfterAd", &A::FreeCashAfterAd),
        op("FreeCashPanelOff", &A::FreeCashPanelOff),
        op("AfterAd", &A::AfterAd),
        op("SimpleBack", &A::SimpleBack),
        op("WhileMissionBack", &A::WhileMissionBack),
        op("MissionBack", &A::MissionBack),
        op("cashAddAnim", &A::cashAddAnim),
        op("RandomNumberRange", &A::RandomNumberRange),
        op("MissionRandomNumberRange", &A::MissionRandomNumberRange),
        op("DisplayTime", &A::DisplayTime),
    };
    return table;
}

void AutoAdWithSpin::fields(FieldVisitor& f) {
    // Entries passed to shown() are values computed on the spot, while the others hand over the
    // member itself.
    f.shown("instance", instance == this);
    f("SpinTimerIsRuning", SpinTimerIsRuning);
    f("IsMission", IsMission);
    f("SpinTimeRemaining", SpinTimeRemaining);
    f("AdsLoad", AdsLoad);
    f("Coin", Coin);
    f("PauseBg", PauseBg);
    f("Tps", Tps);
    f("FreeCashPanel", FreeCashPanel, required);
    f("SpinTimeTxt", SpinTimeTxt);
    f("MyCanvas", MyCanvas);
    f("CoinAddEffect", CoinAddEffect);
    f("handler", handler);
    f("MyOffers", MyOffers);
    f("Missions", Missions);
    f("SpinWheel", SpinWheel);
    f("newRandomNumber", newRandomNumber);
    f("RandomMissionNum", RandomMissionNum);
    // Whether the last free-cash offer showed the page of the one before it.
    f.shown("pageRepeated", pageRepeated_);
    bool calling = false;
    // Empty slots in the list are skipped before activeSelf() is asked; one active call is enough
    // to make the result true.
    for (const auto& call : Missions) calling = calling || (call && call->activeSelf());
    f.shown("missionCallShown", calling);
}

}  // namespace cc
