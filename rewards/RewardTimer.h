#pragma once
// The seven-day reward calendar of the main menu. Day 1 is open from the
// start; each claim pays that day and starts a 24-hour wait, after which the
// next day opens, once, until it is claimed; the seventh claim starts a new
// cycle. All state lives in the preference store and follows the device
// clock. Dates are stored as ISO 8601 text with the local offset.
//
// The clock belongs to the player: a stored date that cannot be read (or is
// missing while claims are recorded) and a clock that reads earlier than the
// last claim both restart the wait from now, so nothing opens early, nothing
// is paid twice, and no player is locked out for more than a day. A clock set
// far ahead opens the next day once, as any day's wait would; only one day
// opens per claim.
#include <optional>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/engine.h"

namespace cc {

class MaxSDK_Handler;
class Text;

class RewardTimer final : public Behaviour {
    CC_COMPONENT(RewardTimer)
  public:
    static constexpr float kDay = 86400.0f;  // seconds between claims
    static constexpr int kDays = 7;

    std::vector<Ref<GameObject>> ClaimBtns;           // day 1..7 claim buttons
    std::vector<Ref<GameObject>> aCTIVATEDrEWARDiMG;  // highlight of the day open now
    std::vector<Ref<GameObject>> Claimed;  // day tiles: child 2 the text, child 4 the mark
    std::optional<DeviceTime> oldDate;     // the last claim; empty before the first
    std::optional<DeviceTime> LastClaimed;
    int Day = 0;
    bool collected = false;
    float timeRemaining = kDay;  // seconds to the next claim
    Ref<Text> timeText;
    Ref<Text> timeText2;
    Ref<Text> DoubleReward;
    Ref<GameObject> PARTICLE;
    Ref<GameObject> FakeLoadingScreen;
    Ref<GameObject> DoubleRewardPanel;
    Ref<MaxSDK_Handler> Handler;

    void Start() override;
    void FixedUpdate() override;
    void OnApplicationQuit() override;

    void Check();
    void ClaimedRewardDays();
    void activeCalimedOnes();
    void ClaimReward(int day);
    void ClaimedCheck(int day);
    void DisplayTime(float seconds);
    void Double();
    void back();

    // "HH:MM:SS" as the countdown shows it; hours wrap at 48.
    static std::string countdownText(float seconds);

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    bool dayPassed(DeviceTime now) const;
    void readLastClaim();
    void restartWait(DeviceTime now, const char* why);
    void openDay(int day);
    bool anyClaimRecorded();
};

}  // namespace cc
