#pragma once
// The gameplay offer countdown on the HUD. Each time it runs out the game
// slows to half speed and an offer opens: alternately the free-cash panel
// (500 coins for a rewarded video) and, when the player drives a car, a side
// mission call with the phone ringing. Leaving an offer restarts the countdown
// at 40 s. The same controller opens and closes the gameplay fortune wheel
// (its panel object, `SpinWheel`). Reached through `instance`, set on the
// first frame; other features pause the countdown by clearing
// SpinTimerIsRuning and resume it by setting it.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {

class CanvasGroup;
class MaxSDK_Handler;
class Text;
class UIParticleBurst;

class AutoAdWithSpin final : public Behaviour {
    CC_COMPONENT(AutoAdWithSpin)
  public:
    static inline AutoAdWithSpin* instance = nullptr;
    static constexpr float kRestartSeconds = 40;
    static constexpr float kNoticeSeconds = 10;  // the free-cash notice before an offer
    static constexpr float kOfferTimeScale = 0.5f;
    static constexpr int kFreeCash = 500;
    static constexpr double kCashDelay = 0.2;  // s after the video, the coins

    bool SpinTimerIsRuning = false;
    bool IsMission = false;  // the next offer is a mission call (when driving a car)
    float SpinTimeRemaining = kRestartSeconds;  // s; the scene's value to begin with
    Ref<GameObject> AdsLoad;
    Ref<GameObject> Coin;
    Ref<GameObject> PauseBg;
    Ref<GameObject> Tps;
    Ref<GameObject> FreeCashPanel;
    Ref<Text> SpinTimeTxt;
    Ref<CanvasGroup> MyCanvas;
    Ref<UIParticleBurst> CoinAddEffect;
    Ref<MaxSDK_Handler> handler;            // found on the first frame
    std::vector<Ref<GameObject>> MyOffers;  // the free-cash panel's pages
    std::vector<Ref<GameObject>> Missions;  // the mission calls
    Ref<GameObject> SpinWheel;              // the gameplay wheel's panel
    int newRandomNumber = 0;
    int RandomMissionNum = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OpenSpin();
    void Back();
    void ResetspinTimer();
    void FreeCashOnAd();
    void FreeCashAfterAd();
    void FreeCashPanelOff();
    void AfterAd();
    void SimpleBack();
    void WhileMissionBack();
    void MissionBack();
    void cashAddAnim();
    void RandomNumberRange();
    void MissionRandomNumberRange();
    void DisplayTime(float timeToDisplay);

    // The countdown text for `seconds` left: "{0:00}:{1:00}" of one second more,
    // so 39.5 s shows 00:40.
    static std::string countdownText(float seconds);

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void makeOffer();
    bool inVehicle() const;
    void showHud();
    void releaseVehicle();
    void hidePages();
    void restart();

    int previousPage_ = -1;  // the page of the free-cash offer before the last one
    bool pageRepeated_ = false;
};

}  // namespace cc
