// GameController's operation table, reference remapping and console view.
#include <nlohmann/json.hpp>

#include "ads/MaxSDK_Handler.h"
#include "gameplay/GameController.h"

namespace cc {

void Game_Dialogues::remapRefs(const CloneMap& map) {
    for (Ref<GameObject>* r : {&levelCompleteText,
                               &LevelComplete,
                               &levelFailedText,
                               &LevelFailed,
                               &gameCompleteRewardCoinsObj,
                               &gameCompleteRewardGemsObj,
                               &doubleRewardBtn,
                               &PauseMenu,
                               &LoadingScreen,
                               &Timer,
                               &objectivePanel,
                               &objectivePanel_Woodramp,
                               &objectivePanel_NosCollect,
                               &objectivePanel_CASHCollect,
                               &objectivePanel_GASCollect,
                               &objectivePanel_SPEEDONE,
                               &objectivePanel_SPEEDTWO,
                               &objectivePanel_SPEEDTHREE,
                               &objPanel_Specific_Car_One,
                               &objPanel_Specific_Car_Two,
                               &objPanel_Specific_Car_THREE,
                               &objPanel_Specific_Car_Four,
                               &objPanel_Specific_Car_FIVE,
                               &objPanel_SpecificPet_Pussy,
                               &objPanel_SpecificPet_PITBULL,
                               &objPanel_SpecificPet_DOBERMAN,
                               &objPanel_Driving,
                               &objPanel_Driving_Two,
                               &objPanel_Driving_Three,
                               &objPanel_Driving_Four})
        map.remap(*r);
    for (Ref<Text>* r : {&levelCompleteGem, &levelCompleteReward, &Timer_txt, &objectiveText})
        map.remap(*r);
}

const OperationTable& GameController::operations() const {
    using GC = GameController;
    static const OperationTable table{
        // With no argument record 0 of `levels`; with an index that level.
        Operation{"ActiveLevel",
                  [](Behaviour& b, const OperationArg& arg) -> std::string {
                      auto& self = static_cast<GC&>(b);
                      if (std::holds_alternative<std::monostate>(arg)) {
                          self.ActiveLevel();
                          return {};
                      }
                      int index = 0;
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
        op("AcceptMissionWoodRamp", &GC::AcceptMissionWoodRamp),
        op("MissionAfterAd", &GC::MissionAfterAd),
        op("PlayNowWoodRamp", &GC::PlayNowWoodRamp),
        op("DeclineMissionWoodRamp", &GC::DeclineMissionWoodRamp),
        op("DeclineMissionWoodRampAfetrAd", &GC::DeclineMissionWoodRampAfetrAd),
    };
    return table;
}

void GameController::remapRefs(const CloneMap& map) {
    map.remap(players);
    for (auto* list : {&levels, &MegaRams_Levels, &Race_Levels, &WoodRamp_Levels})
        for (Level_Data& record : *list) record.remapRefs(map);
    Game_Elements.remapRefs(map);
    map.remap(volumeSlider);
    for (Ref<GameObject>* r : {&Env, &Timeline, &TpsCam, &StarterTriggers, &Collectable,
                               &SpeedCheck, &ObjectiveMisiionToy, &ExitBtn, &ParkComple,
                               &StartTimer, &Traffic_Holder, &T_M, &CharPlayer, &Rcc_cam})
        map.remap(*r);
    for (Ref<CanvasGroup>* r : {&MyCanvas, &MyCanvasTps, &Hud}) map.remap(*r);
    map.remap(MissionCars);
    map.remap(handler);
}

namespace {
nlohmann::json describeLevels(const std::vector<Level_Data>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const Level_Data& r : list)
        out.push_back({{"LevelObject", r.LevelObject ? r.LevelObject->name : ""},
                       {"active", r.LevelObject && r.LevelObject->activeSelf()},
                       {"isTimeBased", r.isTimeBased},
                       {"isRewardBase", r.isRewardBase},
                       {"coinReward", r.coinReward}});
    return out;
}
}  // namespace

void GameController::describe(nlohmann::json& out) const {
    out["instance"] = instance == this;
    out["players"] = players.size();
    out["playersLeft"] = playersLeft();
    out["isTimerEnabled"] = isTimerEnabled;
    out["PlayingMission"] = PlayingMission;
    out["TimerPaused"] = TimerPaused;
    out["LevelTime"] = LevelTime;
    out["time"] = time;
    out["handler"] = bool(handler);
    out["inCar"] = inCar;
    out["levels"] = describeLevels(levels);
    out["Race_Levels"] = describeLevels(Race_Levels);
    out["MegaRams_Levels"] = describeLevels(MegaRams_Levels);
    out["WoodRamp_Levels"] = describeLevels(WoodRamp_Levels);
}

}  // namespace cc
