/*
 * Runs one spin from payment to payout as a chain of sequences. onClickSpinNow spends a stored
 * spin or asks for a video, StartSpin draws a target and starts RotateWheel, and that leads
 * through ShowHideParticles to GivePrize, which pays and opens the reward panel. The prize comes
 * from _selectReward as it stands when the disc stops, not from the drawn target. `spinning` holds
 * from StartSpin to GivePrize and blocks a second rotation. Coins per segment come from the
 * config, but texts, nitro and spins come from kSegments, so both must keep the same segment
 * order.
 */
#include "rewards/FortuneWheel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ads/MaxSDK_Handler.h"
#include "gameplay/GameController.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "profile/PrefKeys.h"
#include "profile/SaveData.h"
#include "rewards/FortuneWheelConfig.h"
#include "rewards/TimerForSpin.h"

namespace cc {

namespace {

// clang-format off
constexpr std::array<SegmentPrize, 12> kSegments{{
    {"YOU HAVE RECEIVE NOS",       true,  1, 0, "YOU HAVE RECEIVE FREE NOS",  0},
    {"YOU HAVE RECEIVE 800",       true,  0, 0, "YOU HAVE RECEIVE 800",       400},
    {"YOU HAVE RECEIVE 600",       false, 0, 0, "YOU HAVE RECEIVE 600",       300},
    {"TRY AGAIN",                  false, 0, 0, "TRY AGAIN",                  0},
    {"YOU HAVE RECEIVE FREE SPIN", false, 0, 1, "YOU HAVE RECEIVE FREE SPIN", 0},
    {"YOU HAVE RECEIVE 1000",      true,  0, 0, "YOU HAVE RECEIVE 1000",      500},
    {"YOU HAVE RECEIVE 1000",      true,  0, 0, "YOU HAVE RECEIVE 1000",      500},
    {"TRY AGAIN",                  false, 0, 0, "TRY AGAIN",                  0},
    {"YOU HAVE RECEIVE 400",       true,  0, 0, "YOU HAVE RECEIVE 400",       200},
    {"YOU HAVE RECEIVE NOS",       true,  1, 0, "YOU HAVE RECEIVE NOS",       0},
    {"YOU HAVE RECEIVE FREE SPIN", true,  0, 1, "YOU HAVE RECEIVE FREE SPIN", 0},
    {"YOU HAVE RECEIVE 200",       true,  0, 0, "YOU HAVE RECEIVE 200",       100},
}};
// clang-format on

void show(const Ref<GameObject>& o, bool on) {
    // An empty reference is skipped, so optional scene objects can stay unassigned.
    if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

// Callers must test for null: a config with more than twelve prizes can select a segment this
// table does not have.
const SegmentPrize* segmentPrize(int segment) {
    if (segment < 0 || size_t(segment) >= kSegments.size()) return nullptr;
    return &kSegments[size_t(segment)];
}

// The upper bound is exclusive. With `last` 4 and draws of 4, then 7, the result is 7.
int drawTarget(int last, const std::function<int(int, int)>& randomRange) {
    int target = randomRange(0, FortuneWheel::kTargets);
    // With eleven values a repeat is one in eleven: this ends at once in practice.
    while (target == last) target = randomRange(0, FortuneWheel::kTargets);
    return target;
}

// With 30 degrees, target 3 and 2 turns this gives 90 + 720 = 810. Whole turns lengthen the way
// without changing where the disc rests.
float finalAngle(float anglePerReward, int target, int turns) {
    return anglePerReward * float(target) + 360.0f * float(turns);
}

// Null when there is neither an assigned config nor a shared one, so users keep a fallback, such
// as the 5 seconds in RotateWheel.
FortuneWheelConfig* FortuneWheel::cfg() const {
    if (FortuneWheelConfig* c = config.get()) return c;
    return FortuneWheelConfig::Instance;
}

int FortuneWheel::segments() const {
    const FortuneWheelConfig* c = cfg();
    return c ? int(c->prizes.size()) : 0;
}

int FortuneWheel::prizeOf(int segment) const {
    const FortuneWheelConfig* c = cfg();
    if (!c || segment < 0 || size_t(segment) >= c->prizes.size()) return 0;
    return c->prizes[size_t(segment)];
}

// The index is clamped to the config's prizes, or to 0 when there are none. Picture and text
// follow it only during a spin; at rest the text is cleared, which is how the calls with 0 after a
// reward reset the display.
void FortuneWheel::setSelectedReward(int segment) {
    _selectReward = std::clamp(segment, 0, std::max(0, segments() - 1));
    if (!spinning) {
        if (Text* t = selectedText.get()) t->text.clear();
        return;
    }
    if (Image* img = Selectedimage.get())
        if (const FortuneWheelConfig* c = cfg(); c && size_t(_selectReward) < c->AllReward.size())
            img->sprite = c->AllReward[size_t(_selectReward)];
    if (Text* t = selectedText.get()) t->text = cfg() ? cfg()->prizeText(_selectReward) : "";
}

void FortuneWheel::Awake() {
    if (!Instance) Instance = this;
    if (TimerForSpin* timer = timer4Spin.get()) {
        timer->gameObject().setActive(true);
        if (Text* t = timer->timerText.get())
            t->gameObject().setActive(world().prefs().getInt(PrefKeys::FirstTime, 0) != 0);
    }
    if (Button* b = spinButton.get()) {
        b->onClick.addListener(*this, "onClickSpinNow");
        b->interactable = true;
    }
    spinning = false;
    const int n = segments();
    // Twelve prizes give 30 degrees each. The test for zero segments also prevents a division by
    // zero.
    anglePerReward = n > 0 ? float(360 / n) : 30.0f;
    // Created only when the scene assigns none. Several sources let ticks overlap while the disc
    // turns fast.
    if (audSource.empty())
        for (int i = 0; i < 5; ++i) {
            auto& source = gameObject().addComponent<AudioSource>();
            source.playOnAwake = false;
            source.loop = false;
            audSource.emplace_back(source);
        }
    stopAllSequences();
}

void FortuneWheel::Start() {
    if (!handler)
        if (auto* ads = world().findObjectOfType<MaxSDK_Handler>())
            handler = Ref<MaxSDK_Handler>(*ads);
}

// Refreshed at each showing, since spins and coins may have changed while the wheel was hidden.
void FortuneWheel::OnEnable() {
    ChangeAdStatus();
    if (Text* t = coinsText.get()) t->text = std::to_string(SaveData::of(*this).Coins());
}

void FortuneWheel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The argument is ignored, so resuming saves as well as pausing.
void FortuneWheel::OnApplicationPause(bool) {
    world().prefs().setInt(GameCurrencyPlayerPref, SaveData::of(*this).Coins());
    world().prefs().flush();
}

void FortuneWheel::OnApplicationQuit() {
    OnApplicationPause(true);
}

void FortuneWheel::ChangeAdStatus() {
    const int spins = world().prefs().getInt(PrefKeys::SpinAvail, 0);
    if (Text* t = remainigs.get()) t->text = "0" + std::to_string(spins);
    const bool video = spins <= 0;
    show(Ad, video);
    show(Adtext, video);
    show(Arrow, !video);
    show(ArrowText, !video);
}

void FortuneWheel::onClickSpinNow() {
    show(NothanksBtn, true);
    show(BackBtn, false);
    PlayerPrefs& prefs = world().prefs();
    const int spins = prefs.getInt(PrefKeys::SpinAvail, 0);
    // The stored spin is taken off before the disc moves, so leaving during the turn does not give
    // it back.
    if (spins > 0) {
        prefs.setInt(PrefKeys::SpinAvail, spins - 1);
        SpinAfterAd();
    } else if (MaxSDK_Handler* ads = handler.get()) {
        ads->ShowRewardedAd(bindOperation(*this, "Spin1"));
    }
}

void FortuneWheel::startSpinning() {
    TimerForSpin::isSpinActivated = false;
    // Stays disabled until GivePrize enables it again.
    if (Button* b = spinButton.get()) b->interactable = false;
    StartSpin();
    if (TimerForSpin* timer = timer4Spin.get())
        if (Text* t = timer->timerText.get()) t->gameObject().setActive(true);
}

void FortuneWheel::SpinAfterAd() {
    startSpinning();
}

void FortuneWheel::Spin1() {
    startSpinning();
}

void FortuneWheel::StartSpin() {
    if (!spinning) {
        const int target = RandomNumberRange();
        // Ends a count-up still running from a doubled reward, which would otherwise keep writing
        // the coin text during the new spin.
        stopAllSequences();
        const int turns = cfg() ? cfg()->speedMultiplier : 1;
        // Marked now, not on the sequence's first frame: a second press in
        // this frame must not start another rotation.
        spinning = true;
        startSequence(RotateWheel(finalAngle(anglePerReward, target, turns)));
    }
    world().analytics().logEvent("On_Click_Spin_pressed");
}

int FortuneWheel::RandomNumberRange() {
    PlayerPrefs& prefs = world().prefs();
    // The last target is kept in the prefs, so a repeat is ruled out across restarts too. With
    // nothing stored, 0 counts as the last one and the first draw gives 1 to 10.
    const int target = drawTarget(prefs.getInt(PrefKeys::RadomValue, 0),
                                  [this](int lo, int hi) { return randomRange(lo, hi); });
    prefs.setInt(PrefKeys::RadomValue, target);
    previousTarget_ = lastTarget_;
    lastTarget_ = target;
    return target;
}

Sequence FortuneWheel::RotateWheel(float finalAngle) {
    spinning = true;
    Transform* disc = wheelToRotate.get();
    if (!disc) co_return;
    // At least one second, because t is divided by T below.
    const float T = cfg() ? float(std::max(1, cfg()->duration)) : 5.0f;
    // Brings the resting angle into 0 to 360, so -30 becomes 330. From 45 to a final angle of 810
    // the sweep is 765.
    float start = std::fmod(disc->localEulerAngles().y, 360.0f);
    if (start < 0) start += 360.0f;
    const float sweep = finalAngle - start;
    float t = 0;
    while (t < T) {
        const float f = cfg() ? cfg()->evaluate(t / T) : t / T;
        // The reference is read again each frame because the disc may be gone after a wait.
        if (Transform* d = wheelToRotate.get()) d->setLocalEulerAngles({0, start + sweep * f, 0});
        co_await nextFrame();
        t += world().time().deltaTime;
    }
    // The last frame in the loop falls short of T, so the end angle is set here, whatever the
    // frame rate.
    if (Transform* d = wheelToRotate.get()) d->setLocalEulerAngles({0, start + sweep, 0});
    startSequence(ShowHideParticles());
    const int coins = SaveData::of(*this).Coins();
    // Only the text moves here; GivePrize saves the coins. The count-up takes 1.5 s against 2.5 s
    // for the particles, so it has normally finished when GivePrize stops all sequences.
    startSequence(countUp(coinsText, coins + prizeOf(_selectReward), coins));
}

Sequence FortuneWheel::ShowHideParticles() {
    show(winParticles, true);
    co_await seconds(kWinSeconds);
    show(winParticles, false);
    // Must come last: GivePrize stops all sequences, this one included.
    GivePrize();
}

Sequence FortuneWheel::countUp(Ref<Text> text, int target, int start) {
    if (Text* t = text.get()) t->text = std::to_string(start);
    float elapsed = 0;
    while (elapsed < kCountUpSeconds) {
        co_await nextFrame();
        elapsed += world().time().deltaTime;
        // Capped at 1 so that a long frame cannot overshoot. From 1000 to 1800, 0.75 s gives one
        // half and shows 1,400.
        const float f = std::min(elapsed / kCountUpSeconds, 1.0f);
        if (Text* t = text.get())
            t->text = GetValueFormated(start + int(float(target - start) * f));
    }
    if (Text* t = text.get()) t->text = GetValueFormated(target);
}

void FortuneWheel::addNitro() {
    PlayerPrefs& prefs = world().prefs();
    prefs.setInt(PrefKeys::NOS, prefs.getInt(PrefKeys::NOS, 0) + 1);
    if (GameController* gc = GameController::instance) gc->ChangeNosValue();
}

void FortuneWheel::addSpin() {
    PlayerPrefs& prefs = world().prefs();
    prefs.setInt(PrefKeys::SpinAvail, prefs.getInt(PrefKeys::SpinAvail, 0) + 1);
}

void FortuneWheel::GivePrize() {
    stopAllSequences();
    // Cleared before the panel opens, so that a later StartSpin passes its guard and
    // setSelectedReward clears the text instead of filling it.
    spinning = false;
    if (const SegmentPrize* p = segmentPrize(_selectReward)) {
        for (int i = 0; i < p->nitro; ++i) addNitro();
        for (int i = 0; i < p->spins; ++i) addSpin();
    }
    SaveData& save = SaveData::of(*this);
    save.setCoins(save.Coins() + prizeOf(_selectReward));
    RewShow();
    if (Button* b = spinButton.get()) b->interactable = true;
    // Runs after the spins are added, so a free spin just won switches the display from video to
    // arrow.
    ChangeAdStatus();
    show(BackBtn, true);
}

void FortuneWheel::RewShow() {
    if (Image* to = RewImage.get())
        if (Image* from = Selectedimage.get()) to->sprite = from->sprite;
    RewardCheck();
    show(RewPanel, true);
}

// Exactly one of the two buttons is shown: segment 1 offers doubling, segment 2 another try. An
// index beyond the table leaves the panel as it was.
void FortuneWheel::RewardCheck() {
    const SegmentPrize* p = segmentPrize(_selectReward);
    if (!p) return;
    if (Text* t = RewText.get()) t->text = p->reveal;
    show(RewardBtn, p->doubleButton);
    show(TryAgainBtn, !p->doubleButton);
}

// Grants nothing itself; the doubling is in the operation handed to the ad handler.
void FortuneWheel::_2xReward() {
    if (MaxSDK_Handler* ads = handler.get())
        ads->ShowRewardedAd(bindOperation(*this, "_2xRewardAfterAd"));
}

void FortuneWheel::_2xRewardAfterAd() {
    // Looked up before setSelectedReward(0) below, which would turn it into segment 0's entry. A
    // nitro segment gave one at the reveal and gives one more here, two in all.
    const SegmentPrize* p = segmentPrize(_selectReward);
    if (p) {
        if (Text* t = RewText.get()) t->text = p->doubled;
        if (p->doublingCoins > 0) {
            SaveData& save = SaveData::of(*this);
            const int coins = save.Coins();
            startSequence(countUp(coinsText, coins + prizeOf(_selectReward), coins));
            save.setCoins(coins + p->doublingCoins);
        }
        for (int i = 0; i < p->nitro; ++i) addNitro();
        for (int i = 0; i < p->spins; ++i) addSpin();
    }
    ChangeAdStatus();
    show(RewardBtn, false);
    show(NothanksBtn, false);
    setSelectedReward(0);
    // The delay leaves the doubled text on screen for a second before the panel closes.
    invoke("RewShowOff", 1.0);
}

void FortuneWheel::TryAgain() {
    if (MaxSDK_Handler* ads = handler.get())
        ads->ShowRewardedAd(bindOperation(*this, "TryAgainAD"));
}

// onClickSpinNow spends the spin added here at once, so a stored count of 0 goes to 1 and back to
// 0. Adding it first keeps that call from asking for another video.
void FortuneWheel::TryAgainAD() {
    RewShowOff();
    addSpin();
    if (Text* t = remainigs.get())
        t->text =
            "Remaining Spins :" + std::to_string(world().prefs().getInt(PrefKeys::SpinAvail, 0));
    onClickSpinNow();
}

void FortuneWheel::OffRewPanel() {
    RewShowOff();
}

void FortuneWheel::RewShowOff() {
    setSelectedReward(0);
    show(RewPanel, false);
}

void FortuneWheel::PlayHitClip() {
    const FortuneWheelConfig* c = cfg();
    for (const Ref<AudioSource>& s : audSource) {
        AudioSource* source = s.get();
        // A source still sounding is passed over, so a new tick does not cut off an earlier one.
        // Without a config the source keeps the clip it has.
        if (!source || source->isPlaying()) continue;
        if (c) source->clip = c->tingSound;
        source->play();
        return;
    }
    // All five busy: this tick is silent.
}

const OperationTable& FortuneWheel::operations() const {
    using C = FortuneWheel;
    // Names used as strings elsewhere, such as "Spin1" in bindOperation and "RewShowOff" in
    // invoke, have their entries here, so a rename must change both.
    static const OperationTable table{
        op("onClickSpinNow", &C::onClickSpinNow),
        op("_2xReward", &C::_2xReward),
        op("TryAgain", &C::TryAgain),
        op("OffRewPanel", &C::OffRewPanel),
        op("SpinAfterAd", &C::SpinAfterAd),
        op("Spin1", &C::Spin1),
        op("StartSpin", &C::StartSpin),
        op("GivePrize", &C::GivePrize),
        op("RewShow", &C::RewShow),
        op("RewardCheck", &C::RewardCheck),
        op("RewShowOff", &C::RewShowOff),
        op("TryAgainAD", &C::TryAgainAD),
        op("_2xRewardAfterAd", &C::_2xRewardAfterAd),
        op("ChangeAdStatus", &C::ChangeAdStatus),
        op("PlayHitClip", &C::PlayHitClip),
        op("setSelectedReward", &C::setSelectedReward),
    };
    return table;
}

void FortuneWheel::fields(FieldVisitor& f) {
    f.shown("Instance", Instance == this);
    f("spinButton", spinButton, required);
    f("coinsText", coinsText, required);
    f("selectedText", selectedText);
    f("Selectedimage", Selectedimage);
    f("RewImage", RewImage);
    f("timer4Spin", timer4Spin, required);
    f("GameCurrencyPlayerPref", GameCurrencyPlayerPref);
    f("wheelToRotate", wheelToRotate, required);
    f("winParticles", winParticles);
    // Hands over the raw member, without the clamp and display changes of setSelectedReward.
    f("SelectedReward", _selectReward);
    f("audSource", audSource);
    f("spinning", spinning);
    f("anglePerReward", anglePerReward);
    f("Ad", Ad);
    f("Adtext", Adtext);
    f("Arrow", Arrow);
    f("ArrowText", ArrowText);
    f("BackBtn", BackBtn);
    f("RewPanel", RewPanel, required);
    f("RewardBtn", RewardBtn, required);
    f("TryAgainBtn", TryAgainBtn, required);
    f("NothanksBtn", NothanksBtn, required);
    f("remainigs", remainigs);
    f("RewText", RewText, required);
    f("handler", handler);
    f("config", config);
    f.shown("lastTarget", lastTarget_);
    f.shown("previousTarget", previousTarget_);
    // The segment under the pointer is the one aimed at: layout and angles agree.
    f.shown("onTarget", lastTarget_ >= 0 && _selectReward == lastTarget_);
}

}  // namespace cc
