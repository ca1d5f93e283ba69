/*
 * Registers a small scene for trying rewarded videos: the ad service, the start-up services, a
 * coin label and one button. A tap runs WatchVideo, which hands the ad handler CoinsAfterAd as a
 * bound operation, and that step adds the coins to the save data. The button finds the handler in
 * its own Start, so the scene builder does not have to connect the two.
 */
#include "content/dev/ads_fixture.h"

#include "ads/GDPR_Manager.h"
#include "ads/MaxSDK_Handler.h"
#include "ads/MyFirebase.h"
#include "ads/SolarEngineInit.h"
#include "content/prefabs/services_prefab.h"
#include "platform/ui.h"
#include "profile/CashUpdate.h"
#include "profile/SaveData.h"

namespace cc {

namespace {

// A free-coins button as the game's screens have them: it asks for a video
// and pays in a separate step that only the reward report reaches.
class AdCoinsButton final : public Behaviour {
    CC_COMPONENT(AdCoinsButton)
  public:
    // The button's caption spells this amount out as text, so both have to change together.
    static constexpr int kCoins = 150;

    void Start() override { handler_ = world().findObjectOfType<MaxSDK_Handler>(); }
    void WatchVideo() {
        // Without a handler in the world the tap does nothing, and no coins are paid.
        if (MaxSDK_Handler* h = handler_.get())
            h->ShowRewardedAd(bindOperation(*this, "CoinsAfterAd"));
    }
    void CoinsAfterAd() {
        SaveData& data = SaveData::of(*this);
        // Adds to the balance held when the reward arrives, e.g. 400 becomes 550, so coins gained
        // or spent during the video are kept.
        data.setCoins(data.Coins() + kCoins);
    }
    const OperationTable& operations() const override {
        // The button's listener and the reward callback refer to these operations by name, so a
        // renamed entry must be changed in those strings too.
        static const OperationTable table{op("WatchVideo", &AdCoinsButton::WatchVideo),
                                          op("CoinsAfterAd", &AdCoinsButton::CoinsAfterAd)};
        return table;
    }

  private:
    Ref<MaxSDK_Handler> handler_;
};

}  // namespace

void registerAdsFixture(World& world) {
    world.registerScene("AdsFixture", [](World& w, Scene&) {
        prefabs::buildAdService(w);

        GameObject& startUp = w.createObject("Analytics");
        startUp.addComponent<MyFirebase>();
        startUp.addComponent<SolarEngineInit>();
        startUp.addComponent<GDPR_Manager>();

        GameObject& canvas = w.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& label = w.createObject("CoinsLabel", &canvas.transform());
        label.addComponent<RectTransform>().rect = {1500, 40, 380, 60};
        Text& coinsText = label.addComponent<Text>();
        coinsText.fontSize = 36;
        auto& coins = label.addComponent<CashUpdate>();
        coins.cash = true;
        coins.CashText = Ref<Text>(coinsText);

        GameObject& buttonObject = w.createObject("RewardBtn", &canvas.transform());
        buttonObject.addComponent<RectTransform>().rect = {760, 480, 400, 120};
        buttonObject.addComponent<Image>();
        auto& reward = buttonObject.addComponent<AdCoinsButton>();
        buttonObject.addComponent<Button>().onClick.addListener(reward, "WatchVideo");
        GameObject& caption = w.createObject("Caption", &buttonObject.transform());
        Text& captionText = caption.addComponent<Text>();
        captionText.text = "Watch a video: +150 coins";
        captionText.fontSize = 32;
        captionText.alignment = TextAnchor::MiddleCenter;
    });
}

}  // namespace cc
