// What the walking character touches: the one matching button (or the unlock
// panel of a locked car), what is remembered and when it is forgotten, and
// the pets granted in the world or from the phone.
#include "character/CharStats.h"

#include "content/prefabs/bike_prefab.h"
#include "content/prefabs/helicopter_prefab.h"
#include "frontend/SoundManager.h"
#include "platform/bike.h"
#include "platform/helicopter.h"
#include "platform/ui.h"
#include "tests/levels/levels_fixture.h"

namespace cc::testing {
namespace {

class CharStatsTest : public LevelsTest {
  protected:
    CharStatsTest() {
        stats = &walker({0, 0, 0}, "Character");
        character = &stats->gameObject();
        character->getComponent<BoxCollider>()->setSize({0.6f, 1.8f, 0.6f});
        for (auto [field, name] : std::initializer_list<std::pair<Ref<GameObject>*, const char*>>{
                 {&stats->EnterBtn, "EnterBtn"},
                 {&stats->BikeEnterBtn, "BikeEnterBtn"},
                 {&stats->heliEnterBtn, "heliEnterBtn"},
                 {&stats->ChangePetBtn, "ChangePetBtn"},
                 {&stats->UnlockPanel, "UnlockPanel"},
                 {&stats->PetName, "PetName"}})
            *field = Ref<GameObject>(panel(name));
        stats->pHONE = Ref<GameObject>(panel("pHONE"));
        stats->pHONE->setActive(true);
        stats->_Name = Ref<Text>(panel("_Name").addComponent<Text>());

        prefabs::CarOptions parked;
        parked.parked = true;
        car = &prefabs::spawnCar(world, "FreeCar", {0, 0, 20}, Quat(1, 0, 0, 0), nullptr, parked);
        carStats = &car->gameObject().addComponent<PlayerStats>();
        carStats->CarUnlockObj = Ref<GameObject>(panel("CarUnlockObj"));
        bike = &prefabs::spawnBike(world, "Bike", {20, 0, 0});
        heli = &prefabs::spawnHelicopter(world, "Heli", {-30, 0, 0});
        for (int i = 0; i < 9; ++i) {
            stats->Pets.emplace_back(panel("Pet" + std::to_string(i)));
            stats->Pets_btn.emplace_back(panel("PetBtn" + std::to_string(i)));
            GameObject& waiting = mover("Pet", {float(i) * 6, 0, -40});
            waiting.name = "DemoPet" + std::to_string(i);
            waiting.addComponent<DogId>().ID = i;
            stats->DemoPets.emplace_back(waiting);
            stats->PetsNames.push_back("Name" + std::to_string(i));
        }
        frames(2);
    }

    void walkTo(Vec3 p) {
        moveTo(*character, p);
        frames(3);
    }
    // Which of the four buttons show, in the order enter, bike, heli, pet.
    std::string buttons() const {
        std::string s;
        for (const Ref<GameObject>* b :
             {&stats->EnterBtn, &stats->BikeEnterBtn, &stats->heliEnterBtn, &stats->ChangePetBtn})
            s += shown(*b) ? '1' : '0';
        return s;
    }
    bool forgotten() const {
        return !stats->OutPos && !stats->BikeCon && !stats->HeliCopter && buttons() == "0000" &&
               !shown(stats->UnlockPanel) && !VehicleSceneManager::of(world).activePlayerVehicle();
    }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& e : ads.events->events()) names.push_back(e.name);
        return names;
    }

    GameObject* character = nullptr;
    CharStats* stats = nullptr;
    CarController* car = nullptr;
    PlayerStats* carStats = nullptr;
    BikeController* bike = nullptr;
    HelicopterController* heli = nullptr;
};

TEST_F(CharStatsTest, EachThingTouchedShowsItsOneButtonAndWalkingAwayForgetsIt) {
    EXPECT_EQ(CharStats::instance, stats);
    EXPECT_TRUE(forgotten());

    struct Case {
        const char* what;
        Vec3 at;  // where the character stands to touch it
        const char* buttons;
    };
    const Case cases[] = {
        {"car", {-1.5f, 0, 20}, "1000"},
        {"bike", {19.2f, 0, 0}, "0100"},
        {"helicopter", {-31.5f, 0, 0.3f}, "0010"},
        {"pet", {12.8f, 0, -40}, "0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        walkTo(c.at);
        EXPECT_EQ(buttons(), c.buttons);
        walkTo({0, 0, 80});
        EXPECT_TRUE(forgotten());
    }

    walkTo({-1.5f, 0, 20});
    EXPECT_EQ(stats->OutPos.get(), carStats);
    EXPECT_EQ(VehicleSceneManager::of(world).activePlayerVehicle(), car);
    walkTo({19.2f, 0, 0});
    EXPECT_FALSE(stats->OutPos);  // the car's leave cleared it
    EXPECT_EQ(stats->BikeCon.get(), bike);
    walkTo({-31.5f, 0, 0.3f});
    EXPECT_EQ(stats->HeliCopter.get(), heli);
    walkTo({12.8f, 0, -40});
    EXPECT_EQ(stats->petid, 2);
}

TEST_F(CharStatsTest, ALockedCarOpensTheUnlockPanelUnlessItIsAMissionCar) {
    carStats->Lock = true;
    walkTo({-1.5f, 0, 20});
    EXPECT_EQ(buttons(), "0000");
    EXPECT_TRUE(shown(stats->UnlockPanel));
    EXPECT_EQ(stats->OutPos.get(), carStats);
    walkTo({0, 0, 80});
    EXPECT_TRUE(forgotten());

    carStats->MissionCar = true;
    walkTo({-1.5f, 0, 20});
    EXPECT_EQ(buttons(), "1000");
    EXPECT_FALSE(shown(stats->UnlockPanel));
}

TEST_F(CharStatsTest, UnlockingByVideoClearsTheLockForThisSceneAndGetsIn) {
    carStats->Lock = true;
    carStats->CarUnlockObj->setActive(true);
    walkTo({-1.5f, 0, 20});
    ASSERT_EQ(stats->call("UnlockThroughAD"), "");
    EXPECT_FALSE(carStats->Lock);
    EXPECT_FALSE(shown(carStats->CarUnlockObj));
    EXPECT_FALSE(shown(stats->UnlockPanel));
    EXPECT_TRUE(gc->inCar);
    EXPECT_EQ(eventNames().back(), "Car_Unlock_Through_Ad");
    EXPECT_FALSE(world.prefs().hasKey("Player0"));  // nothing stored
}

// Leaves of things not remembered (a wall, a ramp the zone brushes) keep the
// car; a pet walked into straight from the car replaces it.
TEST_F(CharStatsTest, OnlyTheThingRememberedLeavingForgetsIt) {
    GameObject& wall = mover("Untagged", {-2.5f, 0, 20});
    wall.getComponent<BoxCollider>()->setSize({0.5f, 3, 0.5f});
    walkTo({-1.5f, 0, 20});
    ASSERT_EQ(stats->OutPos.get(), carStats);
    moveTo(wall, {-2.5f, 0, 40});  // the wall leaves the zone
    frames(3);
    EXPECT_EQ(stats->OutPos.get(), carStats);
    EXPECT_EQ(buttons(), "1000");

    // A pet just beyond the car's front: touched while the car still is.
    GameObject& pet = *stats->DemoPets[4];
    moveTo(pet, {-1.5f, 0, 22.8f});
    walkTo({-1.5f, 0, 21.8f});
    EXPECT_EQ(buttons(), "0001");
    EXPECT_FALSE(stats->OutPos);
    EXPECT_EQ(stats->petid, 4);
    walkTo({-1.5f, 0, 23.5f});  // off the car, still at the pet
    EXPECT_EQ(buttons(), "0001");
}

// The character is deactivated in a vehicle and put down elsewhere: its old
// contacts sent no leave and must not hold the car.
TEST_F(CharStatsTest, BackFromAVehicleOnlyWhatItTouchesNowCounts) {
    walkTo({-1.5f, 0, 20});
    ASSERT_EQ(stats->OutPos.get(), carStats);
    character->setActive(false);
    frames(2);
    EXPECT_EQ(stats->OutPos.get(), carStats);  // no leave while away

    // Put down at the car's rear corner: only part of it still touched.
    moveTo(*character, {-1.5f, 0, 18.2f});
    character->setActive(true);
    frames(3);
    EXPECT_EQ(stats->OutPos.get(), carStats);
    EXPECT_EQ(buttons(), "1000");
    walkTo({0, 0, 80});
    EXPECT_TRUE(forgotten());

    walkTo({-1.5f, 0, 20});
    character->setActive(false);
    moveTo(*character, {0, 0, 60});  // put down far from it
    character->setActive(true);
    frames(3);
    EXPECT_TRUE(forgotten());
}

TEST_F(CharStatsTest, APetMetInTheWorldJoinsAndShowsItsNameForSixSeconds) {
    struct Case {
        int id;
        bool banner;
        const char* sound;
    };
    for (const Case c : {Case{2, true, "Dog"}, Case{5, true, "Cat"}, Case{8, false, "Cat"}}) {
        SCOPED_TRACE(c.id);
        ads.events->clear();
        walkTo(stats->DemoPets[size_t(c.id)]->transform().position() + Vec3(0.9f, 0, 0));
        ASSERT_EQ(stats->petid, c.id);
        ASSERT_EQ(stats->call("ChangePet"), "");
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(shown(stats->Pets[size_t(i)]), i == c.id) << i;
            EXPECT_EQ(shown(stats->Pets_btn[size_t(i)]), i == c.id) << i;
            EXPECT_EQ(shown(stats->DemoPets[size_t(i)]), i != c.id) << i;
        }
        EXPECT_FALSE(shown(stats->ChangePetBtn));
        EXPECT_EQ(shown(stats->PetName), c.banner);
        if (c.banner) {
            EXPECT_EQ(stats->_Name->text, "Name" + std::to_string(c.id));
        }
        EXPECT_EQ(eventNames(), (std::vector<std::string>{"Pet_Env_NameName" + std::to_string(c.id),
                                                          "Pet_Changed_By_Env"}));
        seconds(5.9);
        EXPECT_EQ(shown(stats->PetName), c.banner);
        seconds(0.2);
        EXPECT_FALSE(shown(stats->PetName));
        walkTo({0, 0, 80});
    }
}

TEST_F(CharStatsTest, APetFromThePhoneComesOnlyWithTheVideoAndLeavesTheWorldPetsAlone) {
    walkTo(stats->DemoPets[3]->transform().position() + Vec3(0.9f, 0, 0));
    ASSERT_EQ(stats->call("ChangePet"), "");  // pet 3 joined; its world copy hidden
    ads.events->clear();

    stats->handler = Ref<MaxSDK_Handler>();  // no ad service: the request does nothing
    ASSERT_EQ(stats->call("ChangePetMobile", 6), "");
    EXPECT_EQ(stats->L, 6);
    EXPECT_TRUE(shown(stats->Pets[3]));
    EXPECT_EQ(eventNames(), std::vector<std::string>{"Pet_Changed_By_Mbl"});

    // With an ad the pet comes when the reward is reported, not at the request.
    auto& service = world.createObject("Ads").addComponent<MaxSDK_Handler>();
    service.AndroidAdmob_ID.RewardadUnitId = "unit-rewarded";
    stats->handler = Ref<MaxSDK_Handler>(service);
    seconds(0.7);  // an ad is loaded by now
    ads.events->clear();
    ASSERT_EQ(stats->call("ChangePetMobile", 6), "");
    EXPECT_FALSE(shown(stats->Pets[6]));
    seconds(1.2);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(shown(stats->Pets[size_t(i)]), i == 6) << i;
        EXPECT_EQ(shown(stats->Pets_btn[size_t(i)]), i == 6) << i;
        EXPECT_EQ(shown(stats->DemoPets[size_t(i)]), i != 3) << i;  // untouched
    }
    EXPECT_FALSE(shown(stats->pHONE));
    EXPECT_TRUE(shown(stats->PetName));
    EXPECT_EQ(stats->_Name->text, "Name6");
    const std::vector<std::string> sent = eventNames();  // the ad's own reports in between
    EXPECT_EQ(sent.front(), "Pet_Changed_By_Mbl");
    EXPECT_EQ(sent.back(), "Pet_Mbl_NameName6");
}

}  // namespace
}  // namespace cc::testing
