// Switching bodies: getting into and out of a car, onto and off the bike,
// into and out of the helicopter; the flags, the character, the world content,
// the 10 km/h rule with its one-second message, nitro on entry, the steering
// scheme and the handling preset.
#include "character/CharStats.h"
#include "content/prefabs/bike_prefab.h"
#include "content/prefabs/helicopter_prefab.h"
#include "levels/detectPlayer.h"
#include "platform/bike.h"
#include "platform/helicopter.h"
#include "platform/rendering.h"
#include "platform/waypoints.h"
#include "tests/levels/levels_fixture.h"

namespace cc::testing {
namespace {

// Checks how GameController moves the player between walking, car, bike and helicopter. The
// constructor places the three vehicles far apart with the walker away from them, and wires up the
// cameras, canvases and world content that a switch turns on or off. A test first walks the
// character up to a vehicle and runs frames so that the touch registers, because entering works on
// what is touched. It then calls the enter or exit method and compares flags, visibility, stored
// values and events. The last tests cover the steering scheme, the handling preset and the car
// reset.
class SwitchingTest : public LevelsTest {
  protected:
    SwitchingTest() {
        stats = &walker({0, 0, 80});
        character = &stats->gameObject();
        stats->EnterBtn = Ref<GameObject>(panel("EnterBtn"));
        gc->CharPlayer = Ref<GameObject>(*character);
        // Each row is a field, a name and its starting visibility. The player starts on foot, so
        // only the two Tps views are on; the other rows start off, so seeing one shown later means
        // that a switch or the test itself turned it on.
        for (auto [field, name, on] :
             std::initializer_list<std::tuple<Ref<GameObject>*, const char*, bool>>{
                 {&gc->TpsCam, "TpsCam", true},
                 {&gc->TpsCanvas, "TpsCanvas", true},
                 {&gc->Rcc_cam, "Rcc_cam", false},
                 {&gc->RccCanvas, "RccCanvas", false},
                 {&gc->BikeCamera, "BikeCamera", false},
                 {&gc->BikeCanvas, "BikeCanvas", false},
                 {&gc->HeliCamera, "HeliCamera", false},
                 {&gc->HeliCanvas, "HeliCanvas", false},
                 {&gc->Retry_Cam, "Retry_Cam", false},
                 {&gc->Collectable, "Collectable", false},
                 {&gc->SpeedCheck, "SpeedCheck", false},
                 {&gc->ParkingPoint, "ParkingPoint", false},
                 {&gc->CarSpeedExit, "CarSpeedExit", false}}) {
            *field = Ref<GameObject>(panel(name));
            (*field)->setActive(on);
        }
        for (int i = 0; i < 3; ++i)
            gc->controls.emplace_back(panel("controls" + std::to_string(i)));
        gc->Camera = Ref<VehicleCamera>(prefabs::buildCarCamera(world));

        prefabs::CarOptions parked;
        parked.parked = true;
        car = &prefabs::spawnCar(world, "Car", {0, 0, 20}, Quat(1, 0, 0, 0), nullptr, parked);
        carStats = &car->gameObject().addComponent<PlayerStats>();
        // An easily recognised value: after entering, the test expects the camera's distance to be
        // this 9.
        carStats->Distance = 9;
        carStats->EngineSound = Ref<GameObject>(panel("EngineSound"));
        carStats->BlueEnterZone = Ref<GameObject>(panel("BlueEnterZone"));
        carStats->BlueEnterZone->setActive(true);
        // A child of the car, so it moves along with it. With the car unrotated at z = 20 the
        // point lies at (-1.5, 0, 20), the spot intoCar walks to.
        GameObject& exit = world.createObject("ExitPoint", &car->transform());
        exit.transform().setLocalPosition({-1.5f, 0, 0});
        carStats->getOutPos = Ref<Transform>(exit.transform());
        // The car starts as one nobody drives, so entering has to turn on both its control and the
        // component.
        car->canControl = false;
        car->setEnabled(false);
        prompt = &car->gameObject().addComponent<detectPlayer>();
        bike = &prefabs::spawnBike(world, "Bike", {20, 0, 0});
        heli = &prefabs::spawnHelicopter(world, "Heli", {-30, 0, 0});
        // One charge is enough to keep entry from topping up the nitro, so only the test that
        // stores other counts sees a change.
        world.prefs().setInt(PrefKeys::NOS, 1);
        frames(2);
    }

    void walkTo(Vec3 p) {
        // Moving alone is not enough: the frames afterwards let the contact register, and EnterCar
        // does nothing without a touched car.
        moveTo(*character, p);
        frames(3);
    }
    void intoCar() {
        walkTo({-1.5f, 0, 20});
        gc->EnterCar();
    }
    std::string flags() const {
        // The names are joined, so two flags set at once would read "carbike" and fail any
        // comparison with a single one; on foot the result is empty.
        return std::string(gc->inCar ? "car" : "") + (gc->InBike ? "bike" : "") +
               (gc->InHeli ? "heli" : "");
    }
    // The car's swap prompt: which car the player drives, and its effects.
    std::string promptFlags() const {
        return std::string(prompt->Equiped ? "equipped " : "") +
               (prompt->IsRayCasting ? "raycasting " : "") + (prompt->camShake ? "shake" : "");
    }
    // Start triggers, pickups, speed traps, parking point: all shown, all hidden, or mixed.
    std::string worldContent() const {
        // Counts how many of the four are on: 4 reads "shown", 0 reads "hidden", and 1 to 3 read
        // "mixed".
        int on = 0;
        for (const Ref<GameObject>* o :
             {&gc->StarterTriggers, &gc->Collectable, &gc->SpeedCheck, &gc->ParkingPoint})
            on += shown(*o);
        return on == 4 ? "shown" : on == 0 ? "hidden" : "mixed";
    }
    void setCarSpeed(float kmh) {
        // Velocity is in m/s, hence the division: 10.5 km/h becomes about 2.92 m/s along the car's
        // forward.
        car->rigidbody()->setVelocity(car->transform().forward() * (kmh / 3.6f));
    }

    // Plain pointers to objects that live in the world. Switching turns the character off and on
    // without destroying it, so the pointer stays usable while the player drives.
    GameObject* character = nullptr;
    detectPlayer* prompt = nullptr;
    CharStats* stats = nullptr;
    CarController* car = nullptr;
    PlayerStats* carStats = nullptr;
    BikeController* bike = nullptr;
    HelicopterController* heli = nullptr;
};

TEST_F(SwitchingTest, GettingIntoTheTouchedCarAndOutAgain) {
    auto& waypoints = world.createObject("HUD").addComponent<HudWaypointSystem>();
    gc->Shyshtem_HUd = Ref<HudWaypointSystem>(waypoints);
    // Each view gets a Camera of its own, so the test can tell which one the waypoint HUD was
    // given on entering and on leaving.
    gc->CharCam = Ref<Camera>(gc->TpsCam->addComponent<Camera>());
    gc->CarCam = Ref<Camera>(gc->Rcc_cam->addComponent<Camera>());
    gc->EnterCar();  // nothing touched: nothing to get into
    EXPECT_EQ(flags(), "");
    EXPECT_TRUE(character->activeSelf());

    intoCar();
    EXPECT_EQ(flags(), "car");
    EXPECT_FALSE(character->activeSelf());
    EXPECT_TRUE(shown(gc->RccCanvas) && shown(gc->Rcc_cam));
    EXPECT_FALSE(shown(gc->TpsCanvas) || shown(gc->TpsCam));
    EXPECT_TRUE(car->enabled() && car->canControl && carStats->enabled());
    EXPECT_TRUE(VehicleSceneManager::of(world).playerRegistered());
    EXPECT_TRUE(shown(carStats->EngineSound));
    EXPECT_FALSE(shown(carStats->BlueEnterZone));
    EXPECT_TRUE(carStats->camShake && carStats->IsRayCasting);
    // The prompt keeps its own ray casting and shake flags beside those in PlayerStats, so both
    // sets have to change together on entry and on exit.
    EXPECT_EQ(promptFlags(), "equipped raycasting shake");
    EXPECT_EQ(gc->Camera->distance, 9);
    EXPECT_EQ(waypoints.playerCamera.get(), gc->CarCam.get());
    EXPECT_EQ(waypoints.player.get(), &car->transform());
    EXPECT_EQ(worldContent(), "shown");
    EXPECT_TRUE(shown(gc->Retry_Cam));
    EXPECT_EQ(ads.events->events().back().name, "Car_Enter_Free");
    // The character went inactive standing in the car: no leave, the car is still its.
    frames(3);
    EXPECT_EQ(stats->OutPos.get(), carStats);

    gc->EnterBike();  // one body at a time
    EXPECT_EQ(flags(), "car");

    gc->ExitCar();
    EXPECT_EQ(flags(), "");
    EXPECT_TRUE(character->activeSelf());
    // The character reappears at the car's exit point, not where it stood when it got in.
    EXPECT_LT(glm::distance(character->transform().position(), carStats->getOutPos->position()),
              0.01f);
    EXPECT_FALSE(car->canControl || car->enabled() || carStats->enabled());
    EXPECT_FALSE(carStats->camShake || carStats->IsRayCasting);
    EXPECT_EQ(promptFlags(), "");
    EXPECT_FALSE(VehicleSceneManager::of(world).playerRegistered());
    EXPECT_FALSE(shown(carStats->EngineSound));
    EXPECT_TRUE(shown(carStats->BlueEnterZone));
    EXPECT_TRUE(shown(gc->TpsCanvas) && shown(gc->TpsCam));
    EXPECT_FALSE(shown(gc->RccCanvas));
    // Leaving the car hides the world content, whereas leaving the bike shows it, so the exit
    // paths cannot be swapped for one another.
    EXPECT_EQ(worldContent(), "hidden");
    EXPECT_FALSE(shown(gc->Retry_Cam));
    EXPECT_EQ(ads.events->events().back().name, "Car_Exit");
    EXPECT_EQ(waypoints.playerCamera.get(), gc->CharCam.get());
    EXPECT_EQ(waypoints.player.get(), &character->transform());
}

TEST_F(SwitchingTest, NitroIsToppedUpToThreeOnlyWhenNoneIsLeft) {
    // The top-up adds 3 instead of setting 3: 0 becomes 3 and -2 becomes 1. Counts of 1 and more
    // stay as they are.
    for (auto [before, after] : {std::pair{0, 3}, {-2, 1}, {1, 1}, {5, 5}}) {
        SCOPED_TRACE(before);
        world.prefs().setInt(PrefKeys::NOS, before);
        intoCar();
        EXPECT_EQ(world.prefs().getInt(PrefKeys::NOS, 0), after);
        gc->ExitCar();
        // Walks away from the car, so the next round begins with a new touch and not beside the
        // door.
        walkTo({0, 0, 80});
    }
}

TEST_F(SwitchingTest, GettingOutAboveTenKmhShowsTheSlowDownMessageForOneSecond) {
    intoCar();
    ASSERT_EQ(flags(), "car");
    setCarSpeed(10.5f);
    ASSERT_NEAR(car->speed(), 10.5f, 0.01f);
    gc->ExitCar();
    EXPECT_EQ(flags(), "car");
    EXPECT_TRUE(shown(gc->CarSpeedExit));
    seconds(0.5);
    // Set again because the car may have slowed during the half second since the first press.
    setCarSpeed(30);
    gc->ExitCar();  // pressed again while it shows: still one second from the first
    EXPECT_EQ(flags(), "car");
    // 1.02 s after the first press but only 0.52 s after the second, so a message whose time began
    // anew would still be showing here.
    seconds(0.52);
    EXPECT_FALSE(shown(gc->CarSpeedExit));

    // Exactly 10 km/h lets the player out: the rule refuses only speeds above it.
    setCarSpeed(10);
    gc->ExitCar();
    EXPECT_EQ(flags(), "");
    EXPECT_FALSE(shown(gc->CarSpeedExit));
}

TEST_F(SwitchingTest, BikeAndHelicopterSwitchTheirOwnViewsAndShowTheWorldOnLeaving) {
    // Emptied so that the comparison at the end sees the events of these four switches and nothing
    // earlier.
    ads.events->clear();
    walkTo({19.2f, 0, 0});
    gc->EnterBike();
    EXPECT_EQ(flags(), "bike");
    EXPECT_FALSE(character->activeSelf());
    EXPECT_TRUE(shown(bike->rider) && shown(gc->BikeCamera) && shown(gc->BikeCanvas));
    EXPECT_FALSE(shown(gc->TpsCanvas));
    gc->ExitBike();
    EXPECT_EQ(flags(), "");
    EXPECT_FALSE(shown(bike->rider) || shown(gc->BikeCamera) || shown(gc->BikeCanvas));
    EXPECT_TRUE(character->activeSelf() && shown(gc->TpsCanvas));
    EXPECT_LT(glm::distance(character->transform().position(), bike->exitPoint->position()), 0.01f);
    EXPECT_EQ(worldContent(), "shown");
    EXPECT_TRUE(shown(gc->Retry_Cam));

    walkTo({-31.5f, 0, 0.3f});
    // EnterHeli depends on this touch, so a failure here points to the walk and not to the switch.
    ASSERT_EQ(stats->HeliCopter.get(), heli);
    gc->EnterHeli();
    EXPECT_EQ(flags(), "heli");
    EXPECT_TRUE(shown(heli->controlPanel) && shown(gc->HeliCamera));
    // The body must not be kinematic once the player is in, or forces could not move it.
    EXPECT_FALSE(heli->gameObject().getComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(shown(gc->Retry_Cam));
    // Given a force first, so that the 0 found after leaving must come from ExitHeli.
    heli->engineForce = 5000;
    gc->ExitHeli();
    EXPECT_EQ(flags(), "");
    EXPECT_EQ(heli->engineForce, 0);
    EXPECT_FALSE(shown(heli->controlPanel) || shown(gc->HeliCamera));
    EXPECT_TRUE(character->activeSelf());
    EXPECT_LT(glm::distance(character->transform().position(), heli->exitPoint->position()), 0.01f);
    std::vector<std::string> names;
    for (const auto& e : ads.events->events()) names.push_back(e.name);
    // Compares the whole list, so a missing, extra or misplaced event fails as well as a wrong
    // name.
    EXPECT_EQ(names, (std::vector<std::string>{"Bike_Enter_Free", "Bike_Exit_Free",
                                               "Heli_Enter_Free", "Heli_Exit_Free"}));
}

TEST_F(SwitchingTest, DuringASideMissionTheWorldContentStaysAsItIs) {
    gc->PlayingMission = true;
    // With one group on and others off the state is "mixed", which neither showing everything nor
    // hiding everything could leave behind.
    gc->Collectable->setActive(true);
    intoCar();
    EXPECT_EQ(worldContent(), "mixed");
    gc->ExitCar();
    EXPECT_EQ(worldContent(), "mixed");
}

TEST_F(SwitchingTest, SteeringSchemeAndHandlingPresetTakeOnlyKnownChoices) {
    VehicleSceneManager& vehicles = VehicleSceneManager::of(world);
    struct Scheme {
        int id;
        MobileController input;
    };
    for (Scheme s :
         {Scheme{0, MobileController::TouchScreen}, Scheme{1, MobileController::SteeringWheel},
          Scheme{2, MobileController::Gyro}}) {
        SCOPED_TRACE(s.id);
        gc->control_Change(s.id);
        // Exactly the chosen set is visible; the other two must be off, whichever scheme came
        // before.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(gc->controls[size_t(i)]), i == s.id);
        EXPECT_EQ(vehicles.mobileController, s.input);
        EXPECT_EQ(world.prefs().getInt(PrefKeys::cotrolset, -1), s.id);
    }
    // The nearest ids outside 0 to 2. Both must leave the last good choice, 2, on screen and in
    // the store.
    for (int bad : {-1, 3}) gc->control_Change(bad);
    EXPECT_TRUE(shown(gc->controls[2]));
    EXPECT_EQ(world.prefs().getInt(PrefKeys::cotrolset, -1), 2);

    // The choice and the preset are numbered differently: choice 0 selects preset 3 and choice 1
    // selects preset 1. The store keeps the choice, not the preset.
    for (auto [choice, preset] : {std::pair{0, 3}, {1, 1}}) {
        gc->SetBehaviorType(choice);
        EXPECT_EQ(vehicles.handlingPreset(), preset);
        EXPECT_EQ(world.prefs().getInt(PrefKeys::DriftSet, -1), choice);
    }
    // An unknown choice changes neither side, so the preset and the stored choice both stay at 1
    // from the loop.
    gc->SetBehaviorType(2);
    EXPECT_EQ(vehicles.handlingPreset(), 1);
    EXPECT_EQ(world.prefs().getInt(PrefKeys::DriftSet, -1), 1);
}

TEST_F(SwitchingTest, CarResetNeedsAnActiveCar) {
    gc->CarPosReset();  // none: nothing happens
    intoCar();
    // Half a turn about the Z axis puts the car on its roof, slightly above the ground.
    car->transport({0, 0.5f, 20}, glm::angleAxis(glm::radians(180.0f), Vec3(0, 0, 1)), false);
    gc->CarPosReset();
    // The dot product of the car's up and the world's up is the cosine of the tilt, so 0.99 allows
    // about 8 degrees; on its roof the car would give -1.
    EXPECT_GT(glm::dot(car->transform().rotation() * kUp, kUp), 0.99f);
}

}  // namespace
}  // namespace cc::testing
