// The gameplay scene as the game builds it: every dialog and HUD object the
// controller works with is there under its own name, and a garage choice the
// catalogue no longer holds falls back to the first vehicle.
#include <gtest/gtest.h>

#include "character/CharStats.h"
#include "character/PlayerStats.h"
#include "content/game_scenes.h"
#include "gameplay/GameController.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "profile/SaveData.h"
#include "tests/platform/log_capture.h"

namespace cc {
namespace {

// Every test owns a fresh World with the game's scenes registered but none loaded. Loading is left
// to load() so that a test can first write to the save, as the fallback test does, and have the
// scene start from it.
class GameplaySceneTest : public ::testing::Test {
  protected:
    GameplaySceneTest() {
        std::string error;
        // A non-fatal check, because GoogleTest's ASSERT macros return from the function and so
        // cannot be used in a constructor.
        EXPECT_TRUE(registerGameScenes(world, &error)) << error;
    }
    // Loads the scene at once, then runs three frames, 0.05 s of game time. Some references, such
    // as the ad service handler, are filled in during a frame and not by the load itself.
    void load() {
        world.loadSceneNow("Gameplay");
        for (int i = 0; i < 3; ++i) world.tick(1.0f / 60);
    }
    World world;
};

TEST_F(GameplaySceneTest, ControllerFieldsPointAtObjectsNamedAfterThem) {
    load();
    // The controller is reached through its static instance, so the pointer is tested before the
    // tables below read through it.
    GameController* gc = GameController::instance;
    ASSERT_TRUE(gc);
    const Game_Dialogues& d = gc->Game_Elements;
    // Pairs a scene name with the object that the matching field holds. Fields that hold a
    // component are compared through the object it sits on, and a null one becomes nullptr, so a
    // lost reference shows as a mismatch under its name instead of a crash.
    const std::pair<const char*, const GameObject*> wired[] = {
        {"levelCompleteText", d.levelCompleteText.get()},
        {"LevelComplete", d.LevelComplete.get()},
        {"levelFailedText", d.levelFailedText.get()},
        {"LevelFailed", d.LevelFailed.get()},
        {"gameCompleteRewardCoinsObj", d.gameCompleteRewardCoinsObj.get()},
        {"gameCompleteRewardGemsObj", d.gameCompleteRewardGemsObj.get()},
        {"doubleRewardBtn", d.doubleRewardBtn.get()},
        {"PauseMenu", d.PauseMenu.get()},
        {"LoadingScreen", d.LoadingScreen.get()},
        {"Timer", d.Timer.get()},
        {"objectivePanel", d.objectivePanel.get()},
        {"objectivePanel_Woodramp", d.objectivePanel_Woodramp.get()},
        {"objectivePanel_NosCollect", d.objectivePanel_NosCollect.get()},
        {"objectivePanel_SPEEDTHREE", d.objectivePanel_SPEEDTHREE.get()},
        {"objPanel_Specific_Car_FIVE", d.objPanel_Specific_Car_FIVE.get()},
        {"objPanel_SpecificPet_DOBERMAN", d.objPanel_SpecificPet_DOBERMAN.get()},
        {"objPanel_Driving_Four", d.objPanel_Driving_Four.get()},
        {"ParkComple", gc->ParkComple.get()},
        {"StartTimer", gc->StartTimer.get()},
        {"ObjectiveMisiionToy", gc->ObjectiveMisiionToy.get()},
        {"ExitBtn", gc->ExitBtn.get()},
        {"StarterTriggers", gc->StarterTriggers.get()},
        {"Collectable", gc->Collectable.get()},
        {"SpeedCheck", gc->SpeedCheck.get()},
        {"Timeline", gc->Timeline.get()},
        {"Env", gc->Env.get()},
        {"CharPlayer", gc->CharPlayer.get()},
        {"Rcc_cam", gc->Rcc_cam.get()},
        {"TpsCam", gc->TpsCam.get()},
        {"MyCanvas", gc->MyCanvas ? &gc->MyCanvas->gameObject() : nullptr},
        {"MyCanvasTps", gc->MyCanvasTps ? &gc->MyCanvasTps->gameObject() : nullptr},
        {"Hud", gc->Hud ? &gc->Hud->gameObject() : nullptr},
        {"volumeSlider", gc->volumeSlider ? &gc->volumeSlider->gameObject() : nullptr},
        {"JumpBtn", gc->JumpBtn ? &gc->JumpBtn->gameObject() : nullptr},
        {"JumpPurBtn", gc->JumpPurBtn.get()},
        {"RampBtn", gc->rampBtn.get()},  // the name the desktop's ramp key looks for
        {"RewardVideobtn", gc->RewardVideobtn.get()},
        {"AirTimeTxtOBj", gc->AirTimeTxtOBj.get()},
        {"CaptureSpeedPanel", gc->CaptureSpeedPanel.get()},
        {"SlowSpeedBar", gc->SlowSpeedBar.get()},
        {"BikeCanvas", gc->BikeCanvas.get()},
        {"HeliCanvas", gc->HeliCanvas.get()},
        {"BikeCamera", gc->BikeCamera.get()},
        {"HeliCamera", gc->HeliCamera.get()},
        {"CarShuffle", gc->CarShuffle.get()},
        {"Retry_Cam", gc->Retry_Cam.get()},
        {"CarSpeedExit", gc->CarSpeedExit.get()},
        {"controls_0", gc->controls.size() == 3 ? gc->controls[0].get() : nullptr},
        {"controls_1", gc->controls.size() == 3 ? gc->controls[1].get() : nullptr},
        {"controls_2", gc->controls.size() == 3 ? gc->controls[2].get() : nullptr},
        {"Rcc_cam", gc->Camera ? &gc->Camera->gameObject() : nullptr},  // the chase camera
    };
    // The comparison is by address: an object with the right name is not enough, it must be the
    // very one the controller holds. The loop goes on after a mismatch, so one run lists every bad
    // name.
    for (auto [name, object] : wired) {
        std::string error;
        EXPECT_EQ(world.resolve(name, &error), object) << name << ": " << error;
    }
    // For these only the presence of the name is checked here; that the controller's own fields
    // are set is checked separately just below.
    for (const char* text : {"levelCompleteReward", "levelCompleteGem", "Timer_txt", "NOSValue",
                             "JUMPValue", "RampBtnText", "RampFillImage", "AirTimeTxt",
                             "CapturedSpeed", "RequireSpeed", "CapSlowSpeed", "Req"})
        EXPECT_TRUE(world.resolve(text)) << text;
    EXPECT_TRUE(gc->NOSValue && gc->JUMPValue && gc->RampBtnText && gc->RampFillImage &&
                gc->AirTimeTxt && gc->CapturedSpeed && gc->RequireSpeed && gc->CapSlowSpeed &&
                gc->Req && gc->newRamp);
    EXPECT_TRUE(d.objectiveText && d.Timer_txt && d.levelCompleteReward);
    EXPECT_TRUE(gc->handler) << "the ad service is found on the first frame";
    // Fatal, since the next lines read components through this first vehicle.
    ASSERT_TRUE(gc->players[0]);
    const auto* stats = gc->players[0]->getComponent<PlayerStats>();
    ASSERT_TRUE(stats);
    // The body that PlayerStats keeps must be the one on the same vehicle, not that of another
    // object.
    EXPECT_EQ(stats->Rigidbody1.get(), gc->players[0]->getComponent<Rigidbody>());
    // One level object per record, all off in free roam.
    for (const auto* list :
         {&gc->levels, &gc->Race_Levels, &gc->MegaRams_Levels, &gc->WoodRamp_Levels})
        for (const Level_Data& r : *list) {
            // Fatal inside the loop, because the following check dereferences LevelObject. A
            // record needs both its object and its spawn point.
            ASSERT_TRUE(r.LevelObject && r.SpawnPoint);
            EXPECT_FALSE(r.LevelObject->activeSelf()) << r.LevelObject->name;
        }
}

TEST_F(GameplaySceneTest, RampButtonPlacesTheWedgeAheadWithItsSlopeTowardTheCar) {
    load();
    GameController* gc = GameController::instance;
    ASSERT_TRUE(gc && gc->rampBtn);
    gc->EnterCar();  // the car HUD is up only in the car
    ASSERT_TRUE(gc->inCar);
    // Goes through the button's click and not a direct call, so the wiring from button to
    // controller is covered too.
    ASSERT_TRUE(gc->rampBtn->getComponent<Button>()->click());
    ASSERT_TRUE(gc->InstantiatedRamp);
    const Transform& car = gc->players[0]->transform();
    const Transform* wedge = gc->InstantiatedRamp->transform().find("Wedge");
    ASSERT_TRUE(wedge);
    // Projecting this offset on the car's forward direction gives the distance straight ahead. It
    // must be 20 within half a unit; a sideways shift does not change the result.
    const Vec3 ahead = wedge->position() - car.position();
    // The direction check after this one allows roughly 8 degrees between the two headings, as the
    // cosine of 8 degrees is about 0.99. A wedge turned round would give about -1.
    EXPECT_NEAR(glm::dot(ahead, car.forward()), 20, 0.5f);
    // The wedge rises along its own +Z: away from the car.
    EXPECT_GT(glm::dot(wedge->forward(), car.forward()), 0.99f);
    // The label must follow the placement: after one ramp it reads 2.
    EXPECT_EQ(gc->RampBtnText->text, "2");
}

// The player starts on foot beside the chosen car, offered only the way in; in
// the car the walking HUD and the character are gone, out again they are back.
TEST_F(GameplaySceneTest, ThePlayerStartsOnFootAtTheChosenCarAndGetsIn) {
    load();
    GameController* gc = GameController::instance;
    ASSERT_TRUE(gc && CharStats::instance);
    // Bound only after the assertion above has shown that the instance exists.
    CharStats& stats = *CharStats::instance;
    EXPECT_FALSE(gc->inCar);
    EXPECT_TRUE(gc->CharPlayer->activeSelf());
    EXPECT_TRUE(gc->TpsCanvas->activeSelf());
    EXPECT_FALSE(gc->RccCanvas->activeSelf());
    ASSERT_TRUE(stats.OutPos);
    // OutPos is a component on the chosen vehicle itself, so the place it marks belongs to that
    // car and not to some fixed point in the scene.
    EXPECT_EQ(&stats.OutPos->gameObject(), gc->players[0].get());
    EXPECT_TRUE(stats.EnterBtn->activeSelf());
    // With a car beside the player, the ways into the bike and the helicopter, the pet controls
    // and the car's speed exit must all stay hidden. The path in the message tells which one did
    // not.
    for (GameObject* other :
         {stats.BikeEnterBtn.get(), stats.heliEnterBtn.get(), stats.ChangePetBtn.get(),
          stats.UnlockPanel.get(), stats.PetName.get(), gc->CarSpeedExit.get()})
        EXPECT_FALSE(other->activeSelf()) << other->path();

    // Getting in is driven by the button the player would press, while getting out below calls the
    // controller directly.
    ASSERT_TRUE(stats.EnterBtn->getComponent<Button>()->click());
    EXPECT_TRUE(gc->inCar);
    EXPECT_FALSE(gc->CharPlayer->activeSelf());
    EXPECT_TRUE(gc->RccCanvas->activeSelf());
    EXPECT_FALSE(gc->TpsCanvas->activeSelf());

    // Leaving must undo each switch made on entering: the character and the walking HUD return.
    gc->ExitCar();
    EXPECT_FALSE(gc->inCar);
    EXPECT_TRUE(gc->CharPlayer->activeSelf());
    EXPECT_TRUE(gc->TpsCanvas->activeSelf());
}

TEST_F(GameplaySceneTest, AChoiceOutsideTheGarageFallsBackToTheFirstVehicle) {
    // Written before load(), since the scene picks its vehicle while starting. 12 is an index the
    // garage does not have.
    SaveData::of(world).setFinalPlayer(12);
    // Must exist before load(), or the warning logged during start-up would be missed.
    testing::LogCapture log;
    load();
    GameController* gc = GameController::instance;
    ASSERT_TRUE(gc);
    // One vehicle remains in the scene, and the next line shows that it is the one at index 0.
    EXPECT_EQ(gc->playersLeft(), 1);
    EXPECT_TRUE(gc->players[0]);
    // The fallback is written back to the save too: 12 has become 0, so later readers of the save
    // see a valid choice.
    EXPECT_EQ(SaveData::of(world).finalPlayer(), 0);
    EXPECT_NE(log.text().find("players.json: \"selectedPlayer\" 12 is outside \"players\""),
              std::string::npos)
        << log.text();
}

}  // namespace
}  // namespace cc
