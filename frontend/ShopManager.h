#pragma once
// The main menu's shop: four tabs, and free coins or gems for a rewarded video.
#include <vector>

#include "platform/engine.h"

namespace cc {

class MaxSDK_Handler;

class ShopManager final : public Behaviour {
    CC_COMPONENT(ShopManager)
  public:
    static constexpr int kVideoCoins = 500;
    static constexpr int kVideoGems = 100;

    std::vector<Ref<GameObject>> Glow;    // tab highlights
    std::vector<Ref<GameObject>> Panels;  // tab pages
    Ref<MaxSDK_Handler> Handler;

    void Start() override;
    void SelectPanel(int K);
    void WatchVideoStoreCoin();
    void CoinAfterAd();
    void WatchVideoStoreGem();
    void GemAfterAd();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
