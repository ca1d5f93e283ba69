// Damage, the health bar, the wreck sequence and the repairs.
#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "profile/PrefKeys.h"
#include "rewards/AutoAdWithSpin.h"
#include "tests/character/condition_fixture.h"

namespace cc::testing {
namespace {

using HealthManagerTest = ConditionTest;

// The limit itself is harmless: 4.9 and 5.0 m/s leave 100, while 5.1 m/s takes the fixed 20 and
// leaves 80.
TEST_F(HealthManagerTest, OnlyImpactsAboveTheToleranceCount) {
    PlayerStats& me = playerCar();
    struct Case {
        float speed;
        float health;
    };
    for (const Case& c : {Case{4.9f, 100}, Case{5.0f, 100}, Case{5.1f, 80}}) {
        // A counted hit lowers the health and starts the cooldown, so both are put back before
        // each case; otherwise the result would depend on the order of the table.
        me.Currenthealth = 100;
        health->canRecieveDamage = true;
        collide(me, c.speed);
        EXPECT_FLOAT_EQ(me.Currenthealth, c.health) << c.speed << " m/s";
    }
}

// Health goes 100 to 80 on the first hit, stays there for the second at 1.5 s, and drops to 60
// once the cooldown is over.
TEST_F(HealthManagerTest, TwoHitsWithinTheCooldownCostOnce) {
    PlayerStats& me = playerCar();
    collide(me, 12);
    seconds(1.5);
    collide(me, 12);
    EXPECT_FLOAT_EQ(me.Currenthealth, 80);
    EXPECT_FALSE(health->canRecieveDamage);
    // This is just 0.6 s after the second hit, so being ready again also shows that an ignored hit
    // does not restart the cooldown.
    seconds(0.6);  // past the 2 s since the first
    EXPECT_TRUE(health->canRecieveDamage);
    collide(me, 12);
    EXPECT_FLOAT_EQ(me.Currenthealth, 60);
}

// The player's car takes no part in the crash, yet it is the one that pays: a hit is charged to
// the registered player's car, not to the bodies that met. The bar follows it, 80 / 100 = 0.8.
TEST_F(HealthManagerTest, CrashBetweenTwoOtherCarsCostsThePlayersCar) {
    PlayerStats& me = playerCar();
    PlayerStats& other = car("Parked", {30, 0, 10});
    PlayerStats& rammer = car("Rammer", {30, 0, -2});
    // The wait also outlasts the health fill that a car's record does about a second after its
    // first frame, which could otherwise overwrite the loss being measured.
    seconds(1.1);  // both settle on their wheels
    ASSERT_FLOAT_EQ(me.Currenthealth, 100);
    // The centres are 12 m apart, so at 15 m/s the cars meet in under 0.8 s. The whole 1.5 s that
    // follows is shorter than the 2 s cooldown, so further contacts of the same crash cannot cost
    // another 20.
    rammer.Rigidbody1->setVelocity({0, 0, 15});
    seconds(1.5);
    EXPECT_FLOAT_EQ(me.Currenthealth, 80);
    EXPECT_FLOAT_EQ(other.Currenthealth, 100);
    EXPECT_FLOAT_EQ(rammer.Currenthealth, 100);
    EXPECT_FLOAT_EQ(fill(), 0.8f);
}

TEST_F(HealthManagerTest, NothingToDamageIsIgnored) {
    PlayerStats& me = playerCar();
    me.Currenthealth = 0;
    // GotHit() is called directly, without an impact speed, so what stops it here is the zero
    // health and not the tolerance.
    health->GotHit();
    EXPECT_FLOAT_EQ(me.Currenthealth, 0);
    EXPECT_TRUE(health->canRecieveDamage);  // no cooldown started
    EXPECT_FALSE(health->OnTimeRepair);     // no second wreck sequence
    // Longer than the 2 s between a wreck and its panel, so a sequence started by mistake would be
    // visible by now.
    seconds(2.5);
    EXPECT_FALSE(repairShown());

    // On foot: no car to damage.
    me.Currenthealth = 100;
    // Health was put back to 100 first, so that the unchanged value is due to the missing player
    // vehicle and not to the zero-health rule above.
    VehicleSceneManager::of(world).deRegisterPlayer();
    health->GotHit();
    EXPECT_FLOAT_EQ(me.Currenthealth, 100);
}

// With a maximum of 60 a full car reads 60 / 100 = 0.6, not 1; one hit of 20 takes it to 0.4.
TEST_F(HealthManagerTest, BarReadsHealthOverAHundredWhateverTheMaximum) {
    PlayerStats& me = playerCar(60);
    EXPECT_FLOAT_EQ(me.Currenthealth, 60);
    health->DamageCarUpdate();
    EXPECT_FLOAT_EQ(fill(), 0.6f);
    collide(me, 10);
    EXPECT_FLOAT_EQ(fill(), 0.4f);
}

TEST_F(HealthManagerTest, FiveHitsWreckTheCarAndOfferARepairInSlowMotion) {
    PlayerStats& me = playerCar();
    for (int hit = 1; hit <= 5; ++hit) {
        EXPECT_FALSE(health->OnTimeRepair) << "before hit " << hit;
        collide(me, 10);
        // The pause clears the cooldown so that the next hit counts. There is none after the
        // fifth, because the delay of the panel is measured from that moment.
        if (hit < 5) seconds(2.1);
    }
    EXPECT_FLOAT_EQ(me.Currenthealth, 0);
    EXPECT_FLOAT_EQ(fill(), 0);
    EXPECT_TRUE(health->OnTimeRepair);
    // 1.9 s and then 2.1 s after the wreck bracket the 2 s delay. Time keeps its normal speed
    // until the panel appears and drops to a tenth with it.
    seconds(1.9);
    EXPECT_FALSE(repairShown());
    EXPECT_FLOAT_EQ(world.timeScale(), 1);
    seconds(0.2);
    EXPECT_TRUE(repairShown());
    EXPECT_FLOAT_EQ(world.timeScale(), 0.1f);
    EXPECT_TRUE(health->OnTimeRepair);
}

TEST_F(HealthManagerTest, WreckBelowAHundredMaximumStopsAtZero) {
    // 90 - 5 × 20 would be -10: the car is wrecked, and no lower.
    PlayerStats& me = playerCar(90);
    // The health runs 90, 70, 50, 30, 10, 0; the sixth hit meets a car that is already wrecked and
    // must change nothing.
    for (int hit = 0; hit < 6; ++hit) {
        collide(me, 10);
        seconds(2.1);
    }
    EXPECT_FLOAT_EQ(me.Currenthealth, 0);
    EXPECT_TRUE(repairShown());
}

TEST_F(HealthManagerTest, CheckerOpensTheRepairPanelForAWreckedCar) {
    PlayerStats& me = playerCar();
    // A car at full health passes through Checker() without starting the sequence, so it can be
    // called at any health.
    health->Checker();
    seconds(2.5);
    EXPECT_FALSE(repairShown());
    EXPECT_FALSE(health->OnTimeRepair);

    me.Currenthealth = 0;
    health->Checker();
    health->Checker();  // entered twice: still one panel, once
    EXPECT_TRUE(health->OnTimeRepair);
    seconds(1.9);
    EXPECT_FALSE(repairShown());
    seconds(0.2);
    EXPECT_TRUE(repairShown());
    EXPECT_FLOAT_EQ(world.timeScale(), 0.1f);
}

// A wreck stops the offer countdown (the game is slowed under the repair panel); in drift
// mode giving up stops its play time and the paid repair starts it again.
TEST_F(HealthManagerTest, AWreckHoldsTheOfferCountdownAndDriftTime) {
    auto& offers = world.createObject("AutoAdWithSpin").addComponent<AutoAdWithSpin>();
    PlayerStats& me = playerCar();  // past the offers' first frame
    // The rest of the test reads this object's flags, so it must be the instance that other code
    // reaches.
    ASSERT_EQ(AutoAdWithSpin::instance, &offers);
    offers.SpinTimerIsRuning = true;
    world.prefs().setInt(PrefKeys::Mode, 2);
    me.Currenthealth = 0;
    health->Checker();
    seconds(2.1);
    ASSERT_TRUE(repairShown());
    EXPECT_FALSE(offers.SpinTimerIsRuning);

    health->call("fail");
    EXPECT_TRUE(offers.StopNormalGameTime);
    // Exactly the price, so the repair goes through and can restart the play time.
    data().setCoins(500);
    health->RepairOnCash();
    EXPECT_FALSE(offers.StopNormalGameTime);
}

// Starts each test with a wrecked car and the repair panel already open, in slow motion.
class WreckedCarTest : public ConditionTest {
  protected:
    void SetUp() override {
        // A maximum other than 100 lets expectRepaired() tell a repair to 100 from a refill to
        // Maxhealth.
        me = &playerCar(60);
        me->Currenthealth = 0;
        // Control and physics are switched off by hand, so that the repairs have something to give
        // back.
        me->Player->canControl = false;
        me->Rigidbody1->setIsKinematic(true);
        health->Checker();
        seconds(2.1);
        ASSERT_TRUE(repairShown());
    }
    void expectRepaired() {
        EXPECT_FLOAT_EQ(me->Currenthealth, 100);  // whatever its Maxhealth
        EXPECT_FALSE(repairShown());
        EXPECT_FLOAT_EQ(fill(), 1);
        EXPECT_TRUE(me->Player->canControl);
        EXPECT_TRUE(health->canRecieveDamage);
        EXPECT_FALSE(health->OnTimeRepair);
        EXPECT_FLOAT_EQ(world.timeScale(), 1);
    }
    PlayerStats* me = nullptr;
};

// One coin short changes nothing: not the coins, the health, the panel or the slow motion. With
// exactly 500 the balance ends at 0.
TEST_F(WreckedCarTest, PaidRepairNeedsFiveHundredCoins) {
    data().setCoins(499);
    health->RepairOnCash();
    EXPECT_EQ(data().Coins(), 499);
    EXPECT_FLOAT_EQ(me->Currenthealth, 0);
    EXPECT_TRUE(repairShown());
    EXPECT_FLOAT_EQ(world.timeScale(), 0.1f);

    data().setCoins(500);
    health->RepairOnCash();
    EXPECT_EQ(data().Coins(), 0);
    expectRepaired();
    EXPECT_FALSE(me->Rigidbody1->isKinematic());
}

TEST_F(WreckedCarTest, RepairAtOnceCostsNothing) {
    // Less than the price of the paid repair, so this one cannot have gone through by paying.
    data().setCoins(300);
    health->RepairOnAdd();
    EXPECT_EQ(data().Coins(), 300);
    expectRepaired();
    // Ready again: the next hard hit counts.
    collide(*me, 10);
    EXPECT_FLOAT_EQ(me->Currenthealth, 80);
}

TEST_F(WreckedCarTest, GivingUpShowsTheFailurePanel) {
    health->call("fail");
    EXPECT_FALSE(repairShown());
    EXPECT_TRUE(failShown());
}

TEST_F(WreckedCarTest, DamageFailWaitsASecond) {
    // Repairing first closes the panel and returns the time scale from 0.1 to 1, so the one-second
    // wait is measured at normal speed, between 0.9 and 1.1 s.
    health->RepairOnAdd();
    health->DamageFail();
    seconds(0.9);
    EXPECT_FALSE(failShown());
    seconds(0.2);
    EXPECT_TRUE(failShown());
}

}  // namespace
}  // namespace cc::testing
