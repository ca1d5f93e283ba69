// The car-swap prompt and the swap: the button comes up while the player's
// car stands beside a usable car, never during a mission or beside a locked
// car (a mission car is offered whatever its lock), goes as the player's car
// leaves; the swap moves control, sound, markers and the camera's view across.
#include "levels/detectPlayer.h"
#include "platform/minimap.h"
#include "platform/waypoints.h"
#include "tests/levels/levels_fixture.h"

namespace cc::testing {
namespace {

class CarSwapTest : public LevelsTest {
  protected:
    CarSwapTest() {
        button = &panel("CarShuffle");
        camera = &prefabs::buildCarCamera(world);

        prefabs::CarOptions parked;
        parked.parked = true;
        other = &prefabs::spawnCar(world, "Other", {0, 0, 0}, Quat(1, 0, 0, 0), nullptr, parked);
        otherStats = &equip(*other, 3, /*driven=*/false);
        otherStats->Distance = 9;
        otherStats->Height = 3.5f;
        otherStats->Pitch = 12;
        otherPrompt = other->gameObject().getComponent<detectPlayer>();

        mine = &playerCar({40, 0, 0}, 1);
        myStats = mine->gameObject().getComponent<PlayerStats>();
        myPrompt = &addPrompt(*mine, true);
        myStats->EngineSound = &child(*mine, "EngineSound", true);
        myStats->FreeCarCanvas = &child(*mine, "FreeCarCanvas", false);
        myStats->BlueEnterZone = &child(*mine, "BlueEnterZone", false);
        myStats->camShake = myStats->IsRayCasting = true;
        frames(2);
    }

    GameObject& child(CarController& car, const std::string& name, bool on) {
        GameObject& o = world.createObject(name, &car.transform());
        o.setActive(on);
        return o;
    }
    // The prompt with its zone, a trigger child of the car (the car's body hears it).
    detectPlayer& addPrompt(CarController& car, bool equipped) {
        GameObject& zone = world.createObject("SwapZone", &car.transform());
        auto& box = zone.addComponent<BoxCollider>();
        box.setSize({9, 3, 9});
        box.setCenter({0, 1.5f, 0});
        box.setIsTrigger(true);
        auto& prompt = car.gameObject().addComponent<detectPlayer>();
        prompt.Equiped = equipped;
        prompt.shiftBtn = button;
        prompt.Camera = camera;
        return prompt;
    }
    // A parked car's record: its sound off, its markers up, the record itself off.
    PlayerStats& equip(CarController& car, int id, bool driven) {
        auto& stats = car.gameObject().addComponent<PlayerStats>();
        stats.Car_Id = id;
        stats.EngineSound = &child(car, "EngineSound", driven);
        stats.FreeCarCanvas = &child(car, "FreeCarCanvas", !driven);
        stats.BlueEnterZone = &child(car, "BlueEnterZone", !driven);
        stats.setEnabled(driven);
        addPrompt(car, driven);
        return stats;
    }
    void driveBeside() {
        moveTo(*mine, {3.5f, 0, 0});
        frames(5);
    }
    bool offered() const { return button->activeSelf(); }

    GameObject* button = nullptr;
    VehicleCamera* camera = nullptr;
    CarController* other = nullptr;
    PlayerStats* otherStats = nullptr;
    detectPlayer* otherPrompt = nullptr;
    CarController* mine = nullptr;
    PlayerStats* myStats = nullptr;
    detectPlayer* myPrompt = nullptr;
};

TEST_F(CarSwapTest, OfferedBesideAStoppedUsableCarAndGoneOnLeaving) {
    EXPECT_FALSE(offered());
    driveBeside();
    EXPECT_LT(mine->speed(), 1.0f);  // settled on its wheels
    EXPECT_TRUE(offered());
    EXPECT_EQ(otherPrompt->otherPlayerCar.get(), &mine->gameObject());
    EXPECT_FALSE(myPrompt->otherPlayerCar);  // the driven car offers nothing

    moveTo(*mine, {40, 0, 0});
    frames(3);
    EXPECT_FALSE(offered());
    EXPECT_FALSE(otherPrompt->otherPlayerCar);
}

TEST_F(CarSwapTest, OfferRules) {
    struct Case {
        const char* what;
        bool missionCar, locked, playingMission, toyMission, playerEquipped;
        bool offered;
    };
    const Case cases[] = {
        {"usable car", false, false, false, false, true, true},
        {"locked car", false, true, false, false, true, false},
        {"locked mission car", true, true, false, false, true, true},
        {"during a mission", false, false, true, false, true, false},
        {"mission car during a mission", true, false, true, false, true, false},
        {"during the toy-car mission", false, false, false, true, true, false},
        {"beside a car nobody drives", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        otherStats->MissionCar = c.missionCar;
        otherStats->Lock = c.locked;
        gc->PlayingMission = c.playingMission;
        gc->ToyOne = c.toyMission;
        myPrompt->Equiped = c.playerEquipped;
        driveBeside();
        EXPECT_EQ(offered(), c.offered);
        EXPECT_EQ(otherPrompt->otherPlayerCar.get() != nullptr, c.offered);
        moveTo(*mine, {40, 0, 0});
        frames(3);
    }
}

TEST_F(CarSwapTest, SwapMovesThePlayerIntoTheOfferedCar) {
    driveBeside();
    ASSERT_TRUE(offered());
    ads.events->clear();
    ASSERT_EQ(otherPrompt->call("carShift"), "");

    EXPECT_TRUE(otherPrompt->Equiped);
    EXPECT_FALSE(myPrompt->Equiped);
    EXPECT_FALSE(offered());

    // The car left behind: parked, silent, its markers up.
    EXPECT_FALSE(mine->canControl);
    EXPECT_FALSE(mine->engineRunning);
    EXPECT_FALSE(myStats->EngineSound->activeSelf());
    EXPECT_TRUE(myStats->FreeCarCanvas->activeSelf());
    EXPECT_TRUE(myStats->BlueEnterZone->activeSelf());
    EXPECT_FALSE(myStats->camShake);
    EXPECT_FALSE(myStats->IsRayCasting);

    // The car taken: driven and registered, with its own camera view.
    EXPECT_TRUE(other->enabled());
    EXPECT_TRUE(otherStats->enabled());
    EXPECT_TRUE(other->canControl);
    EXPECT_TRUE(other->engineRunning);
    EXPECT_EQ(VehicleSceneManager::of(world).activePlayerVehicle(), other);
    EXPECT_TRUE(VehicleSceneManager::of(world).playerRegistered());
    EXPECT_TRUE(otherStats->EngineSound->activeSelf());
    EXPECT_FALSE(otherStats->FreeCarCanvas->activeSelf());
    EXPECT_FALSE(otherStats->BlueEnterZone->activeSelf());
    EXPECT_EQ(camera->distance, 9);
    EXPECT_EQ(camera->height, 3.5f);
    EXPECT_EQ(camera->pitch, 12);
    EXPECT_TRUE(otherPrompt->camShake);
    EXPECT_TRUE(otherPrompt->IsRayCasting);
    ASSERT_EQ(ads.events->events().size(), 1u);
    EXPECT_EQ(ads.events->events()[0].name, "CarSwaped");

    // Standing where it was, the old car is now the one offered.
    frames(5);
    EXPECT_TRUE(offered());
    EXPECT_EQ(myPrompt->otherPlayerCar.get(), &other->gameObject());
}

// The button's operation: refused above 10 km/h with the slow-down message
// for a second, otherwise the swap, with the map and waypoints following the
// car taken.
TEST_F(CarSwapTest, SwapButtonTakesTheOfferedCarOnlyAtTenKmhOrLess) {
    gc->inCar = true;
    gc->CarSpeedExit = &panel("CarSpeedExit");
    gc->CarSpeedExit->setActive(false);
    auto& map = world.createObject("CarMiniMap").addComponent<MiniMapCamera>();
    gc->CarMiniMap = Ref<MiniMapCamera>(map);
    auto& waypoints = world.createObject("HUD").addComponent<HudWaypointSystem>();
    gc->Shyshtem_HUd = Ref<HudWaypointSystem>(waypoints);
    driveBeside();
    ASSERT_EQ(gc->shiftingCar.get(), &other->gameObject());
    auto setSpeed = [&](float kmh) { mine->rigidbody()->setVelocity({kmh / 3.6f, 0, 0}); };

    setSpeed(10.5f);
    gc->carSwiped();
    EXPECT_TRUE(myPrompt->Equiped);
    EXPECT_FALSE(otherPrompt->Equiped);
    EXPECT_TRUE(gc->CarSpeedExit->activeSelf());
    setSpeed(0);
    seconds(1.02);
    EXPECT_FALSE(gc->CarSpeedExit->activeSelf());

    setSpeed(10);
    gc->carSwiped();
    EXPECT_TRUE(otherPrompt->Equiped);
    EXPECT_FALSE(myPrompt->Equiped);
    EXPECT_FALSE(gc->CarSpeedExit->activeSelf());
    EXPECT_EQ(map.target.get(), &other->transform());
    EXPECT_EQ(waypoints.player.get(), &other->transform());
}

}  // namespace
}  // namespace cc::testing
