#pragma once
// The gameplay scene's pickups and refills. A pickup touched opens the offer
// button of its kind (fuel, coins, nitro): taking the offer pays the large
// amount (a rewarded video for coins and nitro, at once for fuel), letting the
// button close pays the small one. The controller also watches the player
// car's tank: empty, the game slows to a tenth and the refill panel offers a
// fill-up or the failure panel. Two plain actions pay free cash for a video.
//
// The three kinds are one shape: kindOf() tells each apart (its button, effect,
// taken flag, amounts, the collect mission it feeds), and every named operation
// below is one line into showOffer(), grant() or offer().
#include <array>
#include <string_view>

#include "platform/engine.h"
#include "platform/ui.h"

namespace cc {

class MaxSDK_Handler;
class CarController;
class FuelTank;

enum class PickupKind { Fuel, Coin, Nos };

class Coll_Controller final : public Behaviour {
    CC_COMPONENT(Coll_Controller)
  public:
    static constexpr float kRefillTimeScale = 0.1f;  // while the empty-tank panel waits
    static constexpr float kFilledFuel = 100;        // litres after a fill-up, whatever the tank
    static constexpr int kFreeCash = 200;

    // What sets one kind apart. Amounts: coins, "NOS" charges or litres; the
    // large fuel amount is the level the tank is set to, the small one is added.
    struct Kind {
        PickupKind kind;
        Ref<GameObject> Coll_Controller::*button;
        Ref<UIParticleBurst> Coll_Controller::*effect;
        bool Coll_Controller::*taken;  // the large grant was taken this scene
        int large, small;
        bool smallClearsTaken;  // FuelSingle and NosSingle clear their flag, CoinSingle not
        // The collect mission this kind feeds (GameController's flag, counter, progress).
        std::string_view missionFlag, missionCount, missionProgress;
    };
    static const Kind& kindOf(PickupKind kind);

    static inline Coll_Controller* Instance = nullptr;

    Ref<GameObject> NosBtn, CoinBtn, fuelBtn;  // the offer buttons; at most one shows
    Ref<GameObject> FuelReFillPanel;
    Ref<UIParticleBurst> CoinAddEffect, NosAddEffect, FuelAddEffect;
    Ref<Image> FuelFillImage;  // mirrors the tank's fill ratio
    bool OnetimeFill = false;  // the empty-tank panel is up and not yet answered by a refill
    bool Coll_Nos = false, Coll_fuel = false, Coll_Cash = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Show one kind's offer button and hide the other two.
    void FuelPanel();
    void CoinPanel();
    void NosPanel();
    // Taking the offer.
    void FuelAddition();
    void CoinAddition();
    void NosAddition();
    void FreeCashOnAd();
    void FreeCashOnpHONE();
    // Grants; the "AfterAd" ones are the rewarded videos' callbacks.
    void FuelAfterAd();
    void CoinAfterAd();
    void NosAfterAd();
    void FuelSingle();
    void CoinSingle();
    void NosSingle();
    void FreeCashAfterAd();
    void FreeCashAd();
    // Give-up action of the empty-tank panel.
    void fuelPanelOffLevelFail();

    // An offer button of this kind closed: the small grant, unless the large one was taken.
    void offerClosed(PickupKind kind);
    // A pickup of this kind touched: its offer, and a step of its collect mission if one runs.
    void collected(PickupKind kind);

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void showOffer(PickupKind kind);
    void grant(PickupKind kind, bool large);
    void pay(PickupKind kind, int amount, bool large);
    void offer(std::string_view callback);
    void play(const Ref<UIParticleBurst>& effect);
    FuelTank* tank() const;

    Ref<MaxSDK_Handler> handler_;
};

}  // namespace cc
