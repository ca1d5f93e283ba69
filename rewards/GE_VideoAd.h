#pragma once
// A ladder of five reward videos that unlock one after another: each button
// requests a rewarded video and its callback pays that rung's reward, then
// the next button opens and the used one shows as done. Counters are not
// stored: the ladder starts again whenever its panel is created.
#include <array>
#include <vector>

#include "platform/engine.h"

namespace cc {

class Button;
class MaxSDK_Handler;

class GE_VideoAd final : public Behaviour {
    CC_COMPONENT(GE_VideoAd)
  public:
    static constexpr int kVideos = 5;
    static constexpr int kAvailableMark = 0;  // child index on each button
    static constexpr int kDoneMark = 4;

    // What each rung pays, in ladder order.
    struct Reward {
        int coins = 0;
        int gems = 0;
    };
    static constexpr std::array<Reward, kVideos> kRewards{
        {{200, 0}, {0, 50}, {0, 100}, {800, 0}, {1000, 0}}};

    std::vector<Ref<Button>> VideoAdBtns;  // ladder order
    int watchedVideos = 0;
    int videoAds = 0;  // videos paid so far
    Ref<MaxSDK_Handler> Handler;

    void Start() override;

    void RewardVideo1();
    void RewardVideo2();
    void RewardVideo3();
    void RewardVideo4();
    void RewardVideo5();
    void Video1();
    void Video2();
    void Video3();
    void Video4();
    void Video5();
    void VideoWatched();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void request(int rung);  // 1..5
    void pay(int rung);
    void setRung(int index, bool available);
};

}  // namespace cc
