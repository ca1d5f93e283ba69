#pragma once
// Drift scoring. Every frame while enabled (in a car or on a bike) it watches
// the current car: sliding more than DriftAngleOffset degrees off its heading
// at DriftSpeed km/h or more, on the ground, it counts a running score (speed
// / 10 a frame, so the rate follows the frame rate). TimeoutThreshold seconds
// of game time after the slide ends the score is banked: the total grows by
// score x multiplier and the player gets score / 2 coins.
//
// Idle -> Drifting -> Cooling (timeout running) -> banked -> Idle; a slide
// while cooling goes back to Drifting and keeps the running score.
#include "platform/engine.h"
#include "platform/ui.h"

namespace cc {

class ScoreManager final : public Behaviour {
    CC_COMPONENT(ScoreManager)
  public:
    static constexpr int kCashEffectAbove = 100;  // a bank of more plays `cash`

    static inline ScoreManager* instance = nullptr;

    float DriftAngleOffset = 30;  // degrees between heading and travel
    float DriftSpeed = 80;        // km/h
    float TimeoutThreshold = 3;   // s of game time without a slide before banking
    Ref<Text> ScoreText;          // running score and " M"
    Ref<GameObject> ScoreBG;      // shown while drifting
    Ref<Text> TotalScoreText;
    Ref<Text> ScoreMultiplierText;  // "X" and the multiplier above 1, else empty
    int ScoreCounter = 0;
    int ScoreMultiplier = 1;
    int TotalScoreCounter = 0;
    float ScoreCounterTimeout = 0;  // s since the last drifting frame
    bool StartCounterTimeout = false;
    bool isDrifting = false;
    Ref<UIParticleBurst> cash;

    // The unsigned angle in degrees between two directions on the ground (their
    // vertical parts dropped); 0 when either is too short to have one.
    static float slipAngle(Vec3 forward, Vec3 velocity);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void IncreaseMultiplier();
    // Banks the running score at once, without coins.
    void EndCounting();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void drifting(float speed);
    void bank();
};

}  // namespace cc
