/*
 * Switches the shop's tabs by index and pays out coins or gems through rewarded ads. Each Watch
 * method only asks the handler for an ad and binds the matching After method, which is where the
 * balance changes. Start looks the handler up first, as the Watch methods do nothing without one.
 */
#include "frontend/ShopManager.h"

#include "ads/MaxSDK_Handler.h"
#include "profile/SaveData.h"

namespace cc {

void ShopManager::Start() {
    Handler = Ref<MaxSDK_Handler>(world().findObjectOfType<MaxSDK_Handler>());
    SelectPanel(0);
}

void ShopManager::SelectPanel(int K) {
    // An index outside the four tabs keeps the open one instead of hiding them all.
    if (K < 0 || K > 3) return;
    // One index drives both lists: 2 turns on `Glow[2]` and `Panels[2]` and turns the rest off.
    for (auto* list : {&Glow, &Panels})
        for (size_t i = 0; i < list->size(); ++i)
            if (GameObject* o = (*list)[i].get()) o->setActive(int(i) == K);
}

void ShopManager::WatchVideoStoreCoin() {
    if (MaxSDK_Handler* h = Handler.get()) h->ShowRewardedAd(bindOperation(*this, "CoinAfterAd"));
}

void ShopManager::CoinAfterAd() {
    SaveData& data = SaveData::of(*this);
    data.setCoins(data.Coins() + kVideoCoins);
}

void ShopManager::WatchVideoStoreGem() {
    if (MaxSDK_Handler* h = Handler.get()) h->ShowRewardedAd(bindOperation(*this, "GemAfterAd"));
}

void ShopManager::GemAfterAd() {
    SaveData& data = SaveData::of(*this);
    data.setGems(data.Gems() + kVideoGems);
}

const OperationTable& ShopManager::operations() const {
    static const OperationTable table{op("SelectPanel", &ShopManager::SelectPanel),
                                      op("WatchVideoStoreCoin", &ShopManager::WatchVideoStoreCoin),
                                      op("CoinAfterAd", &ShopManager::CoinAfterAd),
                                      op("WatchVideoStoreGem", &ShopManager::WatchVideoStoreGem),
                                      op("GemAfterAd", &ShopManager::GemAfterAd)};
    return table;
}

void ShopManager::fields(FieldVisitor& f) {
    f("Glow", Glow);
    f("Panels", Panels);
    f("Handler", Handler);
}

}  // namespace cc
