// Pickups and refills: who takes a pickup, the offer buttons' timing and what
// closing one pays, the large grants and their flags, and the empty tank.
#include <gtest/gtest.h>

#include "character/HealthManager.h"
#include "levels/Coll_Controller.h"
#include "levels/Collectables.h"
#include "platform/ui.h"
#include "rewards/DoubleRewardButton.h"
#include "tests/levels/levels_fixture.h"

namespace cc::testing {
namespace {

// Builds one offer button per pickup kind with the real countdown component, plus the fuel panel,
// the gauge and the NOS label. Tests read results from the saved coins, the NOS preference and the
// burst counts.
class PickupsTest : public LevelsTest {
  protected:
    PickupsTest() {
        GameObject& hud = world.createObject("Hud");
        controller = &world.createObject("Coll_Controller").addComponent<Coll_Controller>();
        // kindOf() supplies pointers to members, so `controller->*k.button` selects the field of
        // this kind and one loop fills all three sets. Each button is hidden before the first
        // frame, so no countdown begins.
        for (PickupKind kind : {PickupKind::Fuel, PickupKind::Coin, PickupKind::Nos}) {
            const Coll_Controller::Kind& k = Coll_Controller::kindOf(kind);
            GameObject& b = world.createObject("Offer", &hud.transform());
            auto& offer = b.addComponent<DoubleRewardButton>();
            offer.fuel = kind == PickupKind::Fuel;
            offer.coin = kind == PickupKind::Coin;
            offer.Nos = kind == PickupKind::Nos;
            offer.Fill = &world.createObject("Fill", &b.transform()).addComponent<Image>();
            b.setActive(false);
            controller->*k.button = &b;
            controller->*k.effect = &world.createObject("Effect").addComponent<UIParticleBurst>();
        }
        controller->FuelReFillPanel = &panel("FuelReFillPanel");
        controller->FuelFillImage = &world.createObject("Gauge").addComponent<Image>();
        gc->NOSValue = &world.createObject("NOSValue").addComponent<Text>();
        world.prefs().setInt(PrefKeys::NOS, 5);
        frames(1);
    }

    GameObject& button(PickupKind kind) {
        return *(controller->*Coll_Controller::kindOf(kind).button);
    }
    bool open(PickupKind kind) { return button(kind).activeSelf(); }
    float fill(PickupKind kind) {
        return button(kind).getComponent<DoubleRewardButton>()->Fill->fillAmount();
    }
    int bursts(PickupKind kind) {
        return (controller->*Coll_Controller::kindOf(kind).effect)->burstCount();
    }
    int nos() { return world.prefs().getInt(PrefKeys::NOS, 0); }
    Collectables& pickup(Vec3 at, PickupKind kind) {
        GameObject& o = triggerBox("Pickup", at, {2, 2, 2});
        auto& p = o.addComponent<Collectables>();
        p.fuel = kind == PickupKind::Fuel;
        p.coin = kind == PickupKind::Coin;
        p.Nos = kind == PickupKind::Nos;
        return p;
    }

    Coll_Controller* controller = nullptr;
};

TEST_F(PickupsTest, OnlyACarBikeOrHelicopterTakesAPickupOnceThoughItTouchesWithEveryCollider) {
    for (const char* tag : {"Character", "AI", "Untagged", "Player", "Bike", "Heli"}) {
        SCOPED_TRACE(tag);
        const bool takes = std::string_view(tag) == "Player" || std::string_view(tag) == "Bike" ||
                           std::string_view(tag) == "Heli";
        // The Ref turns empty once the pickup is destroyed, so `!p` means it was taken, and a
        // pickup left over can still be removed below.
        Ref<GameObject> p(pickup({0, 1, 0}, PickupKind::Coin).gameObject());
        // Two colliders of one body reach the pickup in the same step.
        GameObject& body = mover(tag, {20, 1, 0});
        GameObject& second = world.createObject("Second", &body.transform());
        second.tag = tag;
        second.addComponent<BoxCollider>();
        frames(1);
        // Moved in after a frame outside, so both colliders enter together. The pickup has to
        // count that as one touch.
        moveTo(body, {0, 1, 0});
        frames(2);
        EXPECT_EQ(!p, takes);
        EXPECT_EQ(open(PickupKind::Coin), takes);
        world.destroy(body);
        if (p) world.destroy(*p);
        // Closing an open coin button pays 100; on one that stayed shut this pays nothing. Three
        // takers give the 300 checked at the end.
        button(PickupKind::Coin).setActive(false);
        frames(1);
    }
    EXPECT_EQ(coins(), 300) << "each closed coin button paid its 100, no more";
}

TEST_F(PickupsTest, AButtonLeftAloneDrainsInFiveSecondsOfGameTimeAndPaysTheSmallGrant) {
    struct Case {
        float timeScale;
        double realSeconds;  // until it closes
    };
    // The fill loses 0.2 per game second, so at time scale 0.1 the same five seconds take 50 real
    // ones.
    for (const Case c : {Case{1, 5}, Case{0.1f, 50}}) {
        SCOPED_TRACE(c.timeScale);
        world.setTimeScale(c.timeScale);
        const int before = coins();
        controller->CoinPanel();
        frames(1, 1.0f / 60);
        // One frame in, the fill is about 0.9967 at full speed and 0.9997 in slow motion. That
        // frame is taken off the wait below, so the next check lands on half the time.
        EXPECT_FLOAT_EQ(fill(PickupKind::Coin), 1 - 0.2f * c.timeScale / 60);
        realSeconds(c.realSeconds / 2 - 1.0 / 60);
        EXPECT_NEAR(fill(PickupKind::Coin), 0.5f, 0.01f);
        realSeconds(c.realSeconds / 2 - 0.1);
        EXPECT_TRUE(open(PickupKind::Coin));
        EXPECT_EQ(coins(), before);
        realSeconds(0.2);
        EXPECT_FALSE(open(PickupKind::Coin));
        EXPECT_EQ(coins(), before + 100);
        // The count carries over between the cases, so one burst per payment gives 1 and then 2.
        EXPECT_EQ(bursts(PickupKind::Coin), c.timeScale == 1 ? 1 : 2);
    }
}

TEST_F(PickupsTest, ShowingOneKindClosesACountingOtherWithItsSmallGrant) {
    controller->NosPanel();
    frames(10);
    controller->CoinPanel();
    EXPECT_FALSE(open(PickupKind::Nos));
    EXPECT_TRUE(open(PickupKind::Coin));
    // Closed early, after 0.2 seconds, the NOS offer still pays its one unit: 5 becomes 6.
    EXPECT_EQ(nos(), 6);
    EXPECT_EQ(gc->NOSValue->text, "6");
    // Showing the same kind again keeps its countdown going.
    seconds(2);
    controller->CoinPanel();
    // Two seconds drain 0.4, leaving about 0.6; a restarted countdown would be back near 1. The
    // 100 coins checked next also show that the repeated call paid nothing.
    EXPECT_LT(fill(PickupKind::Coin), 0.7f);

    controller->FuelPanel();
    EXPECT_EQ(coins(), 100);
    EXPECT_TRUE(open(PickupKind::Fuel));
    EXPECT_FALSE(open(PickupKind::Coin));
}

TEST_F(PickupsTest, LargeGrantsPayOnceAndSilenceTheirKindsButtonsUntilTheSceneReloads) {
    CarController& car = playerCar({0, 0, 0});
    frames(1);
    FuelTank& tank = *car.gameObject().getComponent<FuelTank>();
    struct Case {
        PickupKind kind;
        const char* afterAd;
        int coins, nos;
    };
    for (const Case c : {Case{PickupKind::Coin, "CoinAfterAd", 1000, 5},
                         Case{PickupKind::Nos, "NosAfterAd", 0, 7}}) {
        SCOPED_TRACE(c.afterAd);
        const int coinsBefore = coins();
        // Opened by hand to show that the grant closes it without the small payment: coins rise by
        // 1000 and not 1100, and NOS goes from 5 to 7 and not 8.
        button(c.kind).setActive(true);
        EXPECT_EQ(controller->call(c.afterAd), "");
        EXPECT_FALSE(open(c.kind)) << "the grant hides its button, which pays nothing more";
        EXPECT_EQ(coins() - coinsBefore, c.coins);
        EXPECT_EQ(nos(), c.nos);
        // From now on this kind's button runs out for nothing.
        button(c.kind).setActive(true);
        // Outlasts the five-second countdown, so a small grant would have arrived by now.
        seconds(5.2);
        EXPECT_FALSE(open(c.kind));
        EXPECT_EQ(coins() - coinsBefore, c.coins);
        EXPECT_EQ(nos(), c.nos);
    }
    EXPECT_TRUE(controller->Coll_Cash);
    EXPECT_TRUE(controller->Coll_Nos);

    // Fuel: the small grant adds 20 with no upper limit, the fill-up sets 100.
    tank.fuel = 50;
    controller->FuelSingle();
    EXPECT_FLOAT_EQ(tank.fuel, 70);
    controller->FuelAddition();
    EXPECT_FLOAT_EQ(tank.fuel, 100);
    EXPECT_TRUE(controller->Coll_fuel);
    controller->FuelSingle();  // a direct small grant clears its flag again
    EXPECT_FLOAT_EQ(tank.fuel, 120);
    EXPECT_FALSE(controller->Coll_fuel);
    EXPECT_EQ(bursts(PickupKind::Fuel), 3);
}

TEST_F(PickupsTest, AVideoGrantPaysOnlyWhenTheAdRewards) {
    auto& ads = world.createObject("Ads").addComponent<MaxSDK_Handler>();
    ads.AndroidAdmob_ID.RewardadUnitId = "unit-rewarded";
    frames(1);
    controller->Start();  // finds the ad service
    controller->CoinPanel();
    controller->CoinAddition();  // no ad loaded yet: nothing
    // An ad becomes ready during this wait. The second request can therefore use it, and the coins
    // come with its reward, after the call has returned.
    seconds(0.7);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(open(PickupKind::Coin));
    controller->CoinAddition();
    EXPECT_EQ(coins(), 0) << "never at request time";
    seconds(1.2);
    EXPECT_EQ(coins(), 1000);
    // Only 1.9 seconds have passed, so the grant closed the button and not the countdown, and a
    // total of 1000 shows that closing added no further 100.
    EXPECT_FALSE(open(PickupKind::Coin));
}

TEST_F(PickupsTest, AnEmptyTankSlowsTheGameOnceAndIsAnsweredByAFillUpOrAFailure) {
    CarController& car = playerCar({0, 0, 0});
    gc->inCar = true;
    auto& health = world.createObject("HealthManager").addComponent<HealthManager>();
    health.failPanel = &panel("failPanel");
    frames(2);
    FuelTank& tank = *car.gameObject().getComponent<FuelTank>();
    EXPECT_FLOAT_EQ(controller->FuelFillImage->fillAmount(), tank.fillRatio());
    // The gauge shows fuel relative to the starting amount, so a quarter of it reads 0.25;
    // anything above the start is capped at 1.
    tank.fuel = tank.startingFuel() / 4;
    frames(1);
    EXPECT_NEAR(controller->FuelFillImage->fillAmount(), 0.25f, 1e-3f);

    tank.fuel = 0;
    frames(2);
    EXPECT_FLOAT_EQ(timeScale(), 0.1f);
    EXPECT_TRUE(shown(controller->FuelReFillPanel));
    EXPECT_FALSE(car.engineRunning);
    // Changed by hand: if the empty tank were handled again each frame, 0.1 would come back.
    world.setTimeScale(0.5f);
    frames(2);
    EXPECT_FLOAT_EQ(timeScale(), 0.5f) << "raised once, not every frame";

    // Switched off first so that the fill-up has something to restore. FuelAddition() also ends
    // the slow motion, hides the panel, restarts the engine and clears OnetimeFill, which lets the
    // next empty tank raise the panel again.
    car.canControl = false;
    controller->FuelAddition();
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FALSE(shown(controller->FuelReFillPanel));
    EXPECT_FLOAT_EQ(tank.fuel, 100);
    EXPECT_TRUE(car.engineRunning);
    EXPECT_TRUE(car.canControl);
    EXPECT_FALSE(controller->OnetimeFill);
    frames(1);
    EXPECT_FLOAT_EQ(controller->FuelFillImage->fillAmount(), 1) << "full above the start";

    // Empty again, and the player gives up: the failure, and no panel again.
    tank.fuel = 0;
    frames(2);
    ASSERT_TRUE(shown(controller->FuelReFillPanel));
    // Held here to show that giving up releases the body. OnetimeFill stays set on this path,
    // unlike after a fill-up, and the panel does not return.
    car.rigidbody()->setIsKinematic(true);
    controller->fuelPanelOffLevelFail();
    EXPECT_FALSE(shown(controller->FuelReFillPanel));
    EXPECT_FALSE(car.rigidbody()->isKinematic());
    EXPECT_TRUE(controller->OnetimeFill);
    EXPECT_TRUE(shown(health.failPanel));
    frames(2);
    EXPECT_FALSE(shown(controller->FuelReFillPanel));

    // On foot the panel never comes up.
    controller->OnetimeFill = false;
    // OnetimeFill has just been cleared and no longer blocks the panel, so being out of the car
    // has to keep it away.
    gc->inCar = false;
    world.setTimeScale(1);
    frames(2);
    EXPECT_FALSE(shown(controller->FuelReFillPanel));
}

}  // namespace
}  // namespace cc::testing
