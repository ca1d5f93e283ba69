#pragma once
// The fortune wheel: a spin paid with a stored free spin or a rewarded video
// turns the disc to a drawn target with an eased rotation; the segment that
// last began touching the pointer is the prize, shown in a reward panel that
// offers doubling or another try, each for a video.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {

class AudioSource;
class Button;
class FortuneWheelConfig;
class Image;
class MaxSDK_Handler;
class Text;
class TimerForSpin;

// What a segment's reveal and doubling say and give (besides its coins).
struct SegmentPrize {
    const char* reveal;
    bool doubleButton;         // the 2x button; else try again
    int nitro = 0, spins = 0;  // granted at the reveal, and again by doubling
    const char* doubled = "";
    int doublingCoins = 0;
};
// Segments 0 to 11; null beyond.
const SegmentPrize* segmentPrize(int segment);

// Draws a target 0..10, again while it equals `last`.
int drawTarget(int last, const std::function<int(int, int)>& randomRange);
// The angle the disc ends at: anglePerReward * target + 360 * turns.
float finalAngle(float anglePerReward, int target, int turns);

class FortuneWheel final : public Behaviour {
    CC_COMPONENT(FortuneWheel)
  public:
    static inline FortuneWheel* Instance = nullptr;
    static constexpr int kTargets = 11;  // targets 0..10: segment 11 is never aimed at
    static constexpr double kWinSeconds = 2.5;
    static constexpr float kCountUpSeconds = 1.5f;

    Ref<Button> spinButton;
    Ref<Text> coinsText;
    Ref<Text> selectedText;
    Ref<Image> Selectedimage;
    Ref<Image> RewImage;
    Ref<TimerForSpin> timer4Spin;
    std::string GameCurrencyPlayerPref = "COINS_COUNT";
    Ref<Transform> wheelToRotate;
    Ref<GameObject> winParticles;
    int _selectReward = 0;
    std::vector<Ref<AudioSource>> audSource;
    bool spinning = false;
    float anglePerReward = 30;
    Ref<GameObject> Ad, Adtext, Arrow, ArrowText;
    Ref<GameObject> BackBtn;
    Ref<GameObject> RewPanel;
    Ref<GameObject> RewardBtn, TryAgainBtn, NothanksBtn;
    Ref<Text> remainigs;
    Ref<Text> RewText;
    Ref<MaxSDK_Handler> handler;
    Ref<FortuneWheelConfig> config;  // empty: FortuneWheelConfig::Instance

    int SelectedReward() const { return _selectReward; }
    void setSelectedReward(int segment);
    int lastTarget() const { return lastTarget_; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void onClickSpinNow();
    void _2xReward();
    void TryAgain();
    void OffRewPanel();
    void SpinAfterAd();
    void Spin1();
    void StartSpin();
    int RandomNumberRange();
    void GivePrize();
    void RewShow();
    void RewardCheck();
    void RewShowOff();
    void TryAgainAD();
    void _2xRewardAfterAd();
    void ChangeAdStatus();
    void PlayHitClip();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    FortuneWheelConfig* cfg() const;
    int segments() const;
    int prizeOf(int segment) const;
    void startSpinning();
    void addNitro();
    void addSpin();
    Sequence RotateWheel(float finalAngle);
    Sequence ShowHideParticles();
    Sequence countUp(Ref<Text> text, int target, int start);
    int lastTarget_ = -1, previousTarget_ = -1;
};

}  // namespace cc
