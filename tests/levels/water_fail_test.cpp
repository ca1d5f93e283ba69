// The defeat zone: a car is put back and released, the walking player fails,
// and a car once caught is released instead of failing.
#include <string>

#include "levels/waterFail.h"
#include "tests/levels/levels_fixture.h"

namespace cc::testing {
namespace {

// Two separate displays matter here: the zone's own defeat panel, which appears at once, and the
// controller's failure dialog, which follows only when no car can be released.
class WaterFailTest : public LevelsTest {
  protected:
    WaterFailTest() {
        GameObject& spawn = world.createObject("WaterSpawn");
        // Position and heading both differ from where the car enters, so the pose checks pass only
        // if the car was really moved and turned.
        spawn.transform().setPosition({-30, 0, 10});
        spawn.transform().setEulerAngles({0, 90, 0});
        water = &triggerBox("Water", {0, 1, 0}).addComponent<waterFail>();
        water->spawnPoint = &spawn.transform();
        water->Defeat_panel = &panel("DefeatPanel");
    }
    bool defeatShown() const { return shown(water->Defeat_panel); }
    bool failed() const { return shown(gc->Game_Elements.LevelFailed); }

    waterFail* water = nullptr;
};

TEST_F(WaterFailTest, ACarIsPutBackAtTheSpawnPointAndReleasedThreeSecondsLater) {
    CarController& car = playerCar({30, 0, 0});
    frames(1);
    car.rigidbody()->setVelocity({0, 0, 8});
    moveTo(car, {0, 0, 0});
    // Set again after the move so that the car is in motion as it enters.
    car.rigidbody()->setVelocity({0, 0, 8});
    frames(1);
    EXPECT_EQ(water->carController.get(), &car);
    // The tolerance also catches leftover speed: at 8 units per second a sixtieth of a second
    // covers 0.13.
    EXPECT_NEAR(glm::distance(car.transform().position(), Vec3(-30, 0, 10)), 0, 0.05f);
    EXPECT_NEAR(car.transform().eulerAngles().y, 90, 1);
    EXPECT_TRUE(defeatShown());
    EXPECT_TRUE(car.rigidbody()->isKinematic());
    EXPECT_TRUE(water->Onetime);

    // With the 0.2 s below, this brackets the release at 3 s: still held at 2.9, free at 3.1.
    seconds(2.9);
    EXPECT_TRUE(car.rigidbody()->isKinematic());
    seconds(0.2);
    EXPECT_FALSE(car.rigidbody()->isKinematic());
    EXPECT_FALSE(defeatShown());
    EXPECT_FALSE(water->Onetime) << "ready to catch again";
    seconds(2);
    EXPECT_FALSE(failed()) << "nothing is charged and nothing fails";
}

struct OnFootCase {
    const char* tag;
    // Decides whether a player car is spawned, away from the water. With one present, not even the
    // defeat panel appears for a walking "Character".
    bool carAtHand;  // an active player vehicle exists
    bool fails;
};

void PrintTo(const OnFootCase& c, std::ostream* out) {
    *out << c.tag << (c.carAtHand ? " with a car at hand" : " on foot");
}

class WaterOnFootTest : public WaterFailTest, public ::testing::WithParamInterface<OnFootCase> {};

TEST_P(WaterOnFootTest, WithNoCarAtHandTheFailureDialogFollows) {
    const OnFootCase& c = GetParam();
    if (c.carAtHand) playerCar({30, 0, 30});
    GameObject& player = mover(c.tag, {20, 1, 0});
    frames(1);
    moveTo(player, {0, 1, 0});
    frames(1);
    EXPECT_EQ(defeatShown(), c.fails);
    // The panel goes after about 3 s and the dialog comes half a second later. This stop at 3.3 s
    // lies between the two, and the next at 3.7 s lies after both.
    seconds(3.3);
    EXPECT_FALSE(defeatShown());
    EXPECT_FALSE(failed()) << "half a second after the defeat step";
    seconds(0.4);
    EXPECT_EQ(failed(), c.fails);
    // The dialog stops the game clock; in the rows that do not fail, time runs on at normal speed.
    EXPECT_FLOAT_EQ(timeScale(), c.fails ? 0.0f : 1.0f);
}

// "Character" appears twice, so the suffix is needed to keep the generated test names unique.
INSTANTIATE_TEST_SUITE_P(
    Tags, WaterOnFootTest,
    ::testing::Values(OnFootCase{"Character", false, true}, OnFootCase{"Bike", false, true},
                      OnFootCase{"Heli", false, true}, OnFootCase{"Character", true, false},
                      OnFootCase{"Pet", false, false}),
    [](const auto& info) {
        return std::string(info.param.tag) + (info.param.carAtHand ? "WithCar" : "OnFoot");
    });

TEST_F(WaterFailTest, ATriggerTaggedPlayerIsNotACarFallingIn) {
    playerCar({30, 0, 30});
    GameObject& enterZone = mover("Player", {20, 1, 0}, true);
    frames(1);
    moveTo(enterZone, {0, 1, 0});
    frames(2);
    EXPECT_FALSE(defeatShown());
    EXPECT_FALSE(water->Onetime);
    // The "Player" tag alone is not enough: no car is remembered, even though a real one exists
    // elsewhere in the scene.
    EXPECT_FALSE(water->carController);
}

// The zone keeps its reference to the caught car after releasing it, and that reference turns a
// later fall on foot into a release.
TEST_F(WaterFailTest, ARememberedCarIsReleasedInsteadOfFailing) {
    CarController& car = playerCar({30, 0, 0});
    frames(1);
    moveTo(car, {0, 0, 0});
    frames(1);
    ASSERT_EQ(water->carController.get(), &car);
    seconds(3.1);
    ASSERT_FALSE(car.rigidbody()->isKinematic());

    // The player has left the car and walks into the water.
    VehicleSceneManager::of(world).deRegisterPlayer();
    // Frozen by hand because the first release already freed it; without this the check below
    // would hold even if nothing happened.
    car.rigidbody()->setIsKinematic(true);
    GameObject& character = mover("Character", {20, 1, 0});
    frames(1);
    moveTo(character, {0, 1, 0});
    frames(1);
    EXPECT_TRUE(defeatShown());
    seconds(3.1);
    EXPECT_FALSE(car.rigidbody()->isKinematic()) << "the remembered car is released";
    // Outlasts the half second after which the failure dialog would otherwise appear.
    seconds(1);
    EXPECT_FALSE(failed());
}

TEST_F(WaterFailTest, PanelControlsReleaseAfterAVideoOrFail) {
    auto& ads = world.createObject("Ads").addComponent<MaxSDK_Handler>();
    ads.AndroidAdmob_ID.RewardadUnitId = "unit-rewarded";
    CarController& car = playerCar({30, 0, 0});
    frames(1);
    // The wait has to come before ResetCar, which needs a loaded ad to show.
    seconds(0.7);  // an ad is loaded by now
    moveTo(car, {0, 0, 0});
    frames(1);
    ASSERT_TRUE(car.rigidbody()->isKinematic());

    EXPECT_EQ(water->call("ResetCar"), "");
    EXPECT_TRUE(car.rigidbody()->isKinematic()) << "nothing before the reward";
    // Far short of the 3 s timed release, so the car can only have been freed by the reward.
    seconds(1.2);
    EXPECT_FALSE(car.rigidbody()->isKinematic());
    EXPECT_FALSE(water->Onetime);

    EXPECT_EQ(water->call("waterfail"), "");
    // The controller's failure text appears between 0.4 and 0.6 s after the call.
    seconds(0.4);
    EXPECT_FALSE(shown(gc->Game_Elements.levelFailedText));
    seconds(0.2);
    EXPECT_TRUE(shown(gc->Game_Elements.levelFailedText));
}

}  // namespace
}  // namespace cc::testing
