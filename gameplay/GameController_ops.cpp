// GameController's operation table and field list.
#include <charconv>

#include "ads/MaxSDK_Handler.h"
#include "gameplay/GameController.h"
#include "levels/ScoreManager.h"
#include "platform/minimap.h"
#include "platform/rendering.h"
#include "platform/traffic.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "platform/waypoints.h"

namespace cc {

namespace {

// The speed-trap panels take the measured and the required speed, by name as
// one text of two whole numbers ("132 120").
Operation speedPanel(std::string name, void (GameController::*fn)(int, int)) {
    // The lambda copies the member pointer, so the operation stays usable after speedPanel has
    // returned. It answers with an empty string on success and with the complaint otherwise.
    return {std::move(name), [fn](Behaviour& b, const OperationArg& arg) -> std::string {
                // Null when the argument is missing or is not text, for instance a single number,
                // which could not carry two speeds.
                const auto* text = std::get_if<std::string>(&arg);
                if (!text) return "needs the measured and the required speed, as \"132 120\"";
                const char* p = text->data();
                const char* end = p + text->size();
                int speeds[2]{};
                // Traced with "132 120": the first pass reads 132 and stops at the blank, the
                // second skips the blank and reads 120, leaving p at the end.
                for (int& v : speeds) {
                    while (p < end && *p == ' ') ++p;
                    // from_chars does not skip leading blanks, hence the loop before it. It
                    // reports an error for a missing number and also for one too large for int, so
                    // both end in the same message.
                    auto r = std::from_chars(p, end, v);
                    if (r.ec != std::errc()) return "needs two whole speeds, as \"132 120\"";
                    p = r.ptr;
                }
                while (p < end && *p == ' ') ++p;
                // Trailing blanks are fine, anything else is not: "132 120 5" is refused here,
                // before the panel is called.
                if (p != end) return "needs two whole speeds, as \"132 120\"";
                (static_cast<GameController&>(b).*fn)(speeds[0], speeds[1]);
                return {};
            }};
}

}  // namespace

// The table is a function-local static, built on the first call and then shared by every
// GameController. Its entries therefore hold no object and get the target as a Behaviour reference
// on each call.
const OperationTable& GameController::operations() const {
    using GC = GameController;
    // The side missions' operations come from their kinds' table.
    static const OperationTable table({
        // With no argument record 0 of `levels`; with an index that level.
        Operation{"ActiveLevel",
                  [](Behaviour& b, const OperationArg& arg) -> std::string {
                      // The cast is unchecked; it holds because this table is handed out by
                      // GameController for its own objects.
                      auto& self = static_cast<GC&>(b);
                      // A monostate argument means that none was given. ActiveLevel is overloaded,
                      // so its address alone would not tell op which version is meant; this entry
                      // chooses between the two by hand.
                      if (std::holds_alternative<std::monostate>(arg)) {
                          self.ActiveLevel();
                          return {};
                      }
                      int index = 0;
                      // An argument that does not convert is refused before a level is touched. A
                      // converted index goes on to ActiveLevel as it is, without a range check at
                      // this point.
                      if (!detail::convertArg(arg, index)) return "needs a level index";
                      self.ActiveLevel(index);
                      return {};
                  }},
        op("ActiveLevelRace", &GC::ActiveLevelRace),
        op("ActiveLevelMegaRam", &GC::ActiveLevelMegaRam),
        op("ActiveLevelWoodRam", &GC::ActiveLevelWoodRam),
        op("activeLevelObjective", &GC::activeLevelObjective),
        op("PlayNow", &GC::PlayNow),
        op("PlayNowDrift", &GC::PlayNowDrift),
        op("GameTimer", &GC::GameTimer),
        op("levelCompleted", &GC::levelCompleted),
        op("checkLevelReward", &GC::checkLevelReward),
        op("completeDialogue", &GC::completeDialogue),
        op("AfterWait", &GC::AfterWait),
        op("waterfail", &GC::waterfail),
        op("failedDialogue", &GC::failedDialogue),
        op("ResetLevel", &GC::ResetLevel),
        op("doubleRewardBtn", &GC::doubleRewardBtn),
        op("doubleRewardPark", &GC::doubleRewardPark),
        op("doubleTheReward", &GC::doubleTheReward),
        op("doubleTheRewardPark", &GC::doubleTheRewardPark),
        op("gamePause", &GC::gamePause),
        op("pause", &GC::pause),
        op("resume", &GC::resume),
        op("ResumeAfterAd", &GC::ResumeAfterAd),
        op("NextBtn", &GC::NextBtn),
        op("restart", &GC::restart),
        op("mainMenu", &GC::mainMenu),
        op("ChangeVolume", &GC::ChangeVolume),
        op("Save", &GC::Save),
        op("Load", &GC::Load),
        op("CutsceneEnd", &GC::CutsceneEnd),
        op("FadeIn", &GC::FadeIn),
        op("TrafficOff", &GC::TrafficOff),
        op("EnterCar", &GC::EnterCar),
        op("EnterAfterAd", &GC::EnterAfterAd),
        op("ExitCar", &GC::ExitCar),
        op("ExitAfterAd", &GC::ExitAfterAd),
        op("EnterBike", &GC::EnterBike),
        op("EnterBikeAfterAd", &GC::EnterBikeAfterAd),
        op("ExitBike", &GC::ExitBike),
        op("ExitBikeAfterAd", &GC::ExitBikeAfterAd),
        op("EnterHeli", &GC::EnterHeli),
        op("EnterHeliAfterAd", &GC::EnterHeliAfterAd),
        op("ExitHeli", &GC::ExitHeli),
        op("ExitHeliAfterAd", &GC::ExitHeliAfterAd),
        op("ActiveChar", &GC::ActiveChar),
        op("ActiveCharFromBike", &GC::ActiveCharFromBike),
        op("ActiveCharFromHeli", &GC::ActiveCharFromHeli),
        op("DeActiveChar", &GC::DeActiveChar),
        op("OffMesg", &GC::OffMesg),
        op("control_Change", &GC::control_Change),
        op("SetBehaviorType", &GC::SetBehaviorType),
        op("carSwiped", &GC::carSwiped),
        op("SwipedAfterAd", &GC::SwipedAfterAd),
        op("CarPosReset", &GC::CarPosReset),
        op("AcceptMissionWoodRamp", &GC::AcceptMissionWoodRamp),
        op("MissionAfterAd", &GC::MissionAfterAd),
        op("PlayNowWoodRamp", &GC::PlayNowWoodRamp),
        op("DeclineMissionWoodRamp", &GC::DeclineMissionWoodRamp),
        op("DeclineMissionWoodRampAfetrAd", &GC::DeclineMissionWoodRampAfetrAd),
        op("StartAirTimeCalculation", &GC::StartAirTimeCalculation),
        op("UpdateAirTime", &GC::UpdateAirTime),
        op("StopAirTimeCalculation", &GC::StopAirTimeCalculation),
        op("ChangeNosValue", &GC::ChangeNosValue),
        op("CarJumpValue", &GC::CarJumpValue),
        op("CarJump", &GC::CarJump),
        op("GiveReward", &GC::GiveReward),
        op("JumpInteractable", &GC::JumpInteractable),
        op("RampButtonClick", &GC::RampButtonClick),
        op("RefillRampImage", &GC::RefillRampImage),
        op("RampAd", &GC::RampAd),
        op("RampAdded", &GC::RampAdded),
        speedPanel("CaptureSpeedShow", &GC::CaptureSpeedShow),
        speedPanel("CaptureSlowSpeedShow", &GC::CaptureSlowSpeedShow),
        op("CaptureOKAD", &GC::CaptureOKAD),
        op("CaptureOK", &GC::CaptureOK),
    }, &missionOperations());
    return table;
}

void Level_Data::fields(FieldVisitor& f) {
    // Without a spawn point the vehicle stays where it is.
    f("LevelObject", LevelObject, required);
    f("SpawnPoint", SpawnPoint);
    // A computed value with no member behind it. LevelObject is tested first, so a record whose
    // object is empty reads as inactive.
    f.shown("active", LevelObject && LevelObject->activeSelf());
    f("Objectives", Objectives);
    // Minutes and Seconds are listed whether or not isTimeBased is set, so a level without a time
    // limit still shows its two zero defaults.
    f("isTimeBased", isTimeBased);
    f("Minutes", Minutes);
    f("Seconds", Seconds);
    f("isRewardBase", isRewardBase);
    f("coinReward", coinReward);
    f("gemReward", gemReward);
}

// The strings are separate from the member names as far as the compiler is concerned: renaming a
// member leaves its key unchanged, and a mistyped key still compiles.
void Game_Dialogues::fields(FieldVisitor& f) {
    // The completion and failure flow shows these at every level end; the
    // offer panels and HUD objects are optional, a missing one is skipped.
    f("levelCompleteText", levelCompleteText, required);
    f("LevelComplete", LevelComplete, required);
    f("levelFailedText", levelFailedText, required);
    f("LevelFailed", LevelFailed, required);
    f("levelCompleteGem", levelCompleteGem);
    f("levelCompleteReward", levelCompleteReward);
    f("gameCompleteRewardCoinsObj", gameCompleteRewardCoinsObj, required);
    f("gameCompleteRewardGemsObj", gameCompleteRewardGemsObj);
    // This is the button object; GameController's operation table has an entry of the same name,
    // which calls a method instead.
    f("doubleRewardBtn", doubleRewardBtn, required);
    f("PauseMenu", PauseMenu);
    f("LoadingScreen", LoadingScreen);
    f("Timer", Timer);
    f("Timer_txt", Timer_txt);
    f("objectivePanel", objectivePanel);
    f("objectivePanel_Woodramp", objectivePanel_Woodramp);
    f("objectivePanel_NosCollect", objectivePanel_NosCollect);
    f("objectivePanel_CASHCollect", objectivePanel_CASHCollect);
    f("objectivePanel_GASCollect", objectivePanel_GASCollect);
    f("objectivePanel_SPEEDONE", objectivePanel_SPEEDONE);
    f("objectivePanel_SPEEDTWO", objectivePanel_SPEEDTWO);
    f("objectivePanel_SPEEDTHREE", objectivePanel_SPEEDTHREE);
    f("objPanel_Specific_Car_One", objPanel_Specific_Car_One);
    f("objPanel_Specific_Car_Two", objPanel_Specific_Car_Two);
    f("objPanel_Specific_Car_THREE", objPanel_Specific_Car_THREE);
    f("objPanel_Specific_Car_Four", objPanel_Specific_Car_Four);
    f("objPanel_Specific_Car_FIVE", objPanel_Specific_Car_FIVE);
    f("objPanel_SpecificPet_Pussy", objPanel_SpecificPet_Pussy);
    f("objPanel_SpecificPet_PITBULL", objPanel_SpecificPet_PITBULL);
    f("objPanel_SpecificPet_DOBERMAN", objPanel_SpecificPet_DOBERMAN);
    f("objPanel_Driving", objPanel_Driving);
    f("objPanel_Driving_Two", objPanel_Driving_Two);
    f("objPanel_Driving_Three", objPanel_Driving_Three);
    f("objPanel_Driving_Four", objPanel_Driving_Four);
    f("objectiveText", objectiveText);
}

// Lists the controller's state and its scene references for the visitor. Entries marked required
// must be filled in; for most of the others the code tests the reference before using it, as
// show() does.
void GameController::fields(FieldVisitor& f) {
    // True only for the controller that the static instance pointer refers to, which tells a
    // leftover second controller from the current one.
    f.shown("instance", instance == this);
    f("PreviousScene", PreviousScene);
    f("MainMenu", MainMenu);
    // Start-up removes every vehicle but the chosen one: entries go empty.
    f("players", players);
    // Computed on each visit, since the size of players does not tell how many vehicles remain
    // once entries have gone empty.
    f.shown("playersLeft", playersLeft());
    f("playableLevels", playableLevels);
    f("playableDriftLevels", playableDriftLevels);
    f("playableRaceLevels", playableRaceLevels);
    f("playableWOODRAMPLevels", playableWOODRAMPLevels);
    // ActiveLevel without an argument starts record 0 of this list, so the order of its entries
    // matters.
    f("levels", levels);
    f("MegaRams_Levels", MegaRams_Levels);
    f("Race_Levels", Race_Levels);
    f("WoodRamp_Levels", WoodRamp_Levels);
    f("Game_Elements", Game_Elements);
    f("minutes", minutes);
    f("seconds", seconds);
    f("time", time);
    f("volumeSlider", volumeSlider);
    f("isTimerEnabled", isTimerEnabled);
    f("PlayingMission", PlayingMission);
    f("TimerPaused", TimerPaused);
    f("LevelTime", LevelTime);
    f("Env", Env);
    f("Timeline", Timeline);
    f("TpsCam", TpsCam);
    f("MyCanvas", MyCanvas);
    f("MyCanvasTps", MyCanvasTps);
    f("Hud", Hud);
    // The only required one of the four objects that showWorldContent switches; Collectable,
    // SpeedCheck and ParkingPoint may be left empty and are then skipped.
    f("StarterTriggers", StarterTriggers, required);
    f("Collectable", Collectable);
    f("SpeedCheck", SpeedCheck);
    f("ObjectiveMisiionToy", ObjectiveMisiionToy);
    f("ExitBtn", ExitBtn);
    f("ParkComple", ParkComple);
    f("StartTimer", StartTimer);
    f("MissionCars", MissionCars);
    f("handler", handler);  // found at start-up
    f("Traffic_Holder", Traffic_Holder);
    f("T_M", T_M);
    f("fadeDuration", fadeDuration);
    // The order is fixed by control_Change, which uses the position as the scheme: 0 for touch, 1
    // for the steering wheel, 2 for gyro. Reordering the list would pair a control set with the
    // wrong input.
    f("controls", controls);
    // The walking character. It is deactivated during a ride rather than destroyed, so this
    // reference stays usable for putting it back.
    f("CharPlayer", CharPlayer);
    f("TpsCanvas", TpsCanvas);
    // Rcc_cam, BikeCamera and HeliCamera are the objects switched on and off with the body.
    // CharCam, CarCam, BikeCam and HeliCam further down are the cameras that followBody passes to
    // traffic and waypoints.
    f("Rcc_cam", Rcc_cam);
    f("RccCanvas", RccCanvas);
    f("BikeCamera", BikeCamera);
    f("BikeCanvas", BikeCanvas);
    f("HeliCamera", HeliCamera);
    f("HeliCanvas", HeliCanvas);
    f("CharCam", CharCam);
    f("CarCam", CarCam);
    f("BikeCam", BikeCam);
    f("HeliCam", HeliCam);
    // Four map cameras share the single MiniMap renderer, which is given the one for the current
    // body at each change. BikeMiniMap and HeliMiniMap also serve as the followed body when they
    // are set.
    f("TpsMinimap", TpsMinimap);
    f("CarMiniMap", CarMiniMap);
    f("BikeMiniMap", BikeMiniMap);
    f("HeliMiniMap", HeliMiniMap);
    f("MiniMap", MiniMap);
    f("Route", Route);
    f("Spawner", Spawner);
    f("Shyshtem_HUd", Shyshtem_HUd);
    f("Retry_Cam", Retry_Cam);
    f("ParkingPoint", ParkingPoint);
    // The slow-down message. Its active state doubles as the sign that a hide is already pending.
    f("CarSpeedExit", CarSpeedExit);
    f("CarShuffle", CarShuffle);
    // The chase camera, which takes distance, height and pitch from the PlayerStats of the car
    // being entered.
    f("Camera", Camera);
    // The car on offer for a swap; while it is empty SwipedAfterAd returns without doing anything.
    f("shiftingCar", shiftingCar);
    // The enter methods keep at most one of inCar, InBike and InHeli true, as each requires all
    // three to be false. Changing a flag on its own moves no camera, canvas or character.
    f("inCar", inCar);
    f("InBike", InBike);
    f("InHeli", InHeli);
    f("TpsForSpawn", TpsForSpawn);
    f("TpsSp", TpsSp);

    f("isInAir", isInAir);
    f("isCalculatingAirTime", isCalculatingAirTime);
    f("VehicleUpsideDown", VehicleUpsideDown);
    f("GiveAirTimeCash", GiveAirTimeCash);
    f("airTimeStart", airTimeStart);
    f("minAirTimeThreshold", minAirTimeThreshold);
    f("airTimeDuration", airTimeDuration);
    f("AirTimeTxt", AirTimeTxt);
    f("AirTimeTxtOBj", AirTimeTxtOBj);
    f("NOSValue", NOSValue);
    f("JUMPValue", JUMPValue);
    f("JumpPurBtn", JumpPurBtn);
    f("JumpBtn", JumpBtn);
    f("RampValue", RampValue);
    // Without a template the ramp button logs and places nothing.
    f("newRamp", newRamp);
    f("InstantiatedRamp", InstantiatedRamp);  // created on the first placement
    f("rampBtn", rampBtn);
    f("RampBtnText", RampBtnText);
    f("RampFillImage", RampFillImage);
    f("RewardVideobtn", RewardVideobtn);
    f("CaptureSpeedPanel", CaptureSpeedPanel);
    f("CapturedSpeed", CapturedSpeed);
    f("RequireSpeed", RequireSpeed);
    f("SlowSpeedBar", SlowSpeedBar);
    f("CapSlowSpeed", CapSlowSpeed);
    f("Req", Req);
    // Passes the same visitor on, so the fields added there are listed between Req and
    // ScreenShotFlash.
    missionFields(f);
    f("ScreenShotFlash", ScreenShotFlash);
    f("CoinAnimatnTxt", CoinAnimatnTxt);
    f("Cashparticle", Cashparticle);
    // The drift scorer, enabled on entering a car or bike and disabled on leaving a car, bike or
    // helicopter.
    f("Manager", Manager);
}

}  // namespace cc
