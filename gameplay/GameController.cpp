/*
 * Runs the gameplay scene from start-up to exit: it keeps the chosen vehicle, switches level
 * objects on, counts the level clock, and handles completion, failure, rewards and scene requests.
 * The stored Mode preference ties these together, since it picks the level list and save counters
 * used on completion, and ResetLevel puts it back to 0. Success runs from levelCompleted through
 * completeDialogue and AfterWait to ResetLevel; failure runs from GameTimer or waterfail to
 * failedDialogue. Delayed steps and ad rewards are named by string, so renaming an operation means
 * changing those strings too.
 */
#include "gameplay/GameController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/MaxSDK_Handler.h"
#include "frontend/LoadScene.h"
#include "frontend/SoundManager.h"
#include "levels/Level_Play_WoodenRamp.h"
#include "levels/current_car.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/vehicle.h"
#include "profile/PrefKeys.h"
#include "profile/SaveData.h"
#include "rewards/AutoAdWithSpin.h"

namespace cc {

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

// The negative test comes first because casting -1 to size_t would give a huge number rather than
// a small one.
bool validIndex(const std::vector<Level_Data>& list, int index) {
    return index >= 0 && size_t(index) < list.size();
}

}  // namespace

void GameController::Awake() {
    instance = this;
    hookAxles();
    show(Env, true);
    // Pause and failure set the time scale to 0, and mainMenu leaves without restoring it, so a
    // new scene sets it to 1 itself.
    world().setTimeScale(1);
}

void GameController::OnDestroy() {
    // Cleared only while it still points here, so a controller that has already taken over keeps
    // its registration.
    if (instance == this) instance = nullptr;
}

// Brings the scene to its on-foot state: vehicle chosen and parked, car camera and HUD off,
// walking HUD on, then stored settings applied. The default volume must be stored before Load so
// that the key exists from the first run on.
void GameController::Start() {
    PlayerPrefs& prefs = world().prefs();
    ActivePlayer();
    // The player starts on foot beside the chosen car, which waits parked.
    if (CarController* car = chosenVehicle()) car->canControl = false;
    show(Rcc_cam, false);
    show(RccCanvas, false);
    show(TpsCanvas, true);
    const int toyCars = prefs.getInt(PrefKeys::ToyCar, 0);
    // The stored number is a count, so 2 shows MissionCars 0 and 1; the size test stops a larger
    // count from running past the list.
    for (int i = 0; i < toyCars && size_t(i) < MissionCars.size(); ++i) show(MissionCars[i], true);
    prefs.setInt(PrefKeys::Cutscen, 1);
    handler = world().findObjectOfType<MaxSDK_Handler>();
    if (!prefs.hasKey(PrefKeys::musicVolume)) prefs.setFloat(PrefKeys::musicVolume, 1.0f);
    Load();

    // The intro never plays: both HUDs are up from the first frame.
    show(Timeline, false);
    show(TpsCam, true);
    for (CanvasGroup* g : {MyCanvas.get(), MyCanvasTps.get()})
        if (g) {
            g->alpha = 1;
            g->interactable = true;
        }

    control_Change(prefs.getInt(PrefKeys::cotrolset, 0));
    if (SoundManager::instance) SoundManager::instance->playGamePlaySound();
    CarJumpValue();
    invoke("TrafficOff", 1.5);
    ChangeNosValue();
    CarJumpValue();
    world().analytics().logEvent("Gameplay_Started");
}

void GameController::Update() {
    checkSpeedMissions();
}

bool GameController::callIfPresent(std::string_view operation, const OperationArg& arg,
                                   IfMissing ifMissing) {
    // Skip silences only a missing operation; one that exists but refuses its argument still goes
    // through call and is logged.
    if (!operations().find(operation) && ifMissing == IfMissing::Skip) return false;
    // call() names the class and the operation in what it returns.
    if (std::string error = call(operation, arg); !error.empty()) {
        logError(error);
        return false;
    }
    return true;
}

// ---- the chosen vehicle -----------------------------------------------------

void GameController::ActivePlayer() {
    // The saved choice is an index into players. One that matches no slot leads to every vehicle
    // being destroyed, after which chosenVehicle returns null.
    const int chosen = SaveData::of(*this).finalPlayer();
    for (size_t j = 0; j < players.size(); ++j) {
        GameObject* vehicle = players[j].get();
        if (!vehicle) continue;
        if (int(j) == chosen) {
            vehicle->setActive(true);
            if (!levels.empty() && levels[0].SpawnPoint)
                SetPlayerPosition(*vehicle, *levels[0].SpawnPoint);
        } else {
            world().destroy(*vehicle);
        }
    }
}

int GameController::playersLeft() const {
    int left = 0;
    for (const auto& p : players) left += p ? 1 : 0;
    return left;
}

// Null when the saved index is out of range, the slot is empty, or the vehicle has no
// CarController, so callers must test the result.
CarController* GameController::chosenVehicle() const {
    const int chosen = SaveData::of(*this).finalPlayer();
    if (chosen < 0 || size_t(chosen) >= players.size()) return nullptr;
    GameObject* vehicle = players[size_t(chosen)].get();
    return vehicle ? vehicle->getComponent<CarController>() : nullptr;
}

void GameController::SetPlayerPosition(GameObject& player, const Transform& position) {
    Vec3 at = position.position();
    Quat rotation = position.rotation();
    // A car moves with its body so the physics pose follows at once.
    if (auto* car = player.getComponent<CarController>()) {
        car->transport(at, rotation, false);
        return;
    }
    player.transform().setLocalPosition(at);
    player.transform().setLocalRotation(rotation);
}

// Acts on the car that the level helpers report as current, which need not be the one
// chosenVehicle returns.
void GameController::holdActiveVehicle(bool hold) {
    levels::setFrozen(levels::currentCarBody(world()), hold);
}

// Without an active car or a spawn point the vehicle stays where it is.
void GameController::moveActiveVehicleTo(const Level_Data& record) {
    if (CarController* car = levels::activePlayerCar(world()))
        if (Transform* spawn = record.SpawnPoint.get())
            SetPlayerPosition(car->gameObject(), *spawn);
}

// Only looks up the two traffic objects by name and keeps them; it switches nothing off.
// MissionAfterAd hides them later, and until this has run its calls to show have nothing to act
// on.
void GameController::TrafficOff() {
    Traffic_Holder = world().find("TrafficHolder");
    T_M = world().find("TrafficManager");
}

// ---- level activation -------------------------------------------------------

void GameController::switchOnly(std::vector<Level_Data>& list, int index) {
    // An index outside the list would switch every record off, which is why the callers check it
    // first.
    for (size_t k = 0; k < list.size(); ++k) show(list[k].LevelObject, int(k) == index);
}

// Turns a record into a running clock: 1 minute 30 seconds becomes 90. It also lifts any pause of
// time and sound, so a level never starts frozen or silent.
void GameController::applyTiming(const Level_Data& record) {
    isTimerEnabled = record.isTimeBased;
    show(Game_Elements.Timer, record.isTimeBased);
    LevelTime = float(record.Minutes * 60 + record.Seconds);
    world().setTimeScale(1);
    world().audioListener().pause = false;
}

void GameController::ActiveLevel() {
    if (levels.empty()) return;
    // Shows the first level without switching the others off, unlike the indexed form.
    show(levels[0].LevelObject, true);
    applyTiming(levels[0]);
}

void GameController::ActiveLevel(int index) {
    // Indices come from the scene's own controls; the catalogue is checked
    // when the scene is built, so a bad one here is skipped, not guessed at.
    if (!validIndex(levels, index)) return;
    switchOnly(levels, index);
    // The clock follows the save's current level, not the object shown: index 2 with CurrentLevel
    // 0 shows level 2 with level 0's time. The shown level's own time is the fallback when the
    // saved index is out of range.
    const int timing = SaveData::of(*this).CurrentLevel;
    applyTiming(validIndex(levels, timing) ? levels[size_t(timing)] : levels[size_t(index)]);
}

void GameController::ActiveLevelRace(int index) {
    if (!validIndex(Race_Levels, index)) return;
    switchOnly(Race_Levels, index);
    applyTiming(Race_Levels[size_t(index)]);
}

// Unlike a race, ramp levels also carry the active car to the record's spawn point.
void GameController::ActiveLevelMegaRam(int index) {
    if (!validIndex(MegaRams_Levels, index)) return;
    switchOnly(MegaRams_Levels, index);
    applyTiming(MegaRams_Levels[size_t(index)]);
    moveActiveVehicleTo(MegaRams_Levels[size_t(index)]);
}

void GameController::ActiveLevelWoodRam(int index) {
    if (!validIndex(WoodRamp_Levels, index)) return;
    switchOnly(WoodRamp_Levels, index);
    applyTiming(WoodRamp_Levels[size_t(index)]);
    moveActiveVehicleTo(WoodRamp_Levels[size_t(index)]);
}

void GameController::activeLevelObjective() {
    const int current = SaveData::of(*this).CurrentLevel;
    if (!validIndex(levels, current)) return;
    const Level_Data& record = levels[size_t(current)];
    // A level with no objective text opens no panel.
    if (record.Objectives.empty()) return;
    show(Game_Elements.objectivePanel, true);
    if (Text* t = Game_Elements.objectiveText.get()) t->text = record.Objectives;
}

// Ends the start countdown by hiding its display and releasing the vehicle that holdActiveVehicle
// froze.
void GameController::PlayNow() {
    show(StartTimer, false);
    holdActiveVehicle(false);
}

void GameController::PlayNowDrift() {
    PlayNow();
}

// ---- countdown, completion, failure ----------------------------------------

void GameController::GameTimer() {
    // One tick of the clock. While TimerPaused is set, neither the time nor the label changes.
    if (TimerPaused) return;
    // Time passes through 0 on one tick and then rests at -1, so the failure below is scheduled
    // once even though ticks go on until failedDialogue cancels them. This relies on whole
    // seconds, which applyTiming supplies.
    if (LevelTime >= 0) LevelTime -= 1;
    const int s = int(LevelTime);  // toward zero
    // With 75 seconds left, the tick leaves 74, shown as 01:14.
    minutes = s / 60;
    seconds = s % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    time = text;
    Text* label = Game_Elements.Timer_txt.get();
    if (label) label->text = time;
    // The last 15 seconds are drawn in red.
    if (LevelTime > 0 && LevelTime <= 15) {
        if (label) label->color = Color{1, 0, 0, 1};
        return;
    }
    if (LevelTime == 0) {
        show(Game_Elements.levelFailedText, true);
        invoke("failedDialogue", 3);
    }
}

// Finds the record whose reward applies to the stored mode; Drift reads the MegaRams list. Any
// other mode uses levels[0]. The pointer refers into the vector itself, so it must not be kept
// across a resize, and it is null when the index is out of range.
Level_Data* GameController::rewardRecord() {
    SaveData& data = SaveData::of(*this);
    auto pick = [](std::vector<Level_Data>& list, int index) -> Level_Data* {
        return validIndex(list, index) ? &list[size_t(index)] : nullptr;
    };
    switch (GameMode(world().prefs().getInt(PrefKeys::Mode, 0))) {
        case GameMode::Race:
            return pick(Race_Levels, data.CurrentLevelRace);
        case GameMode::Drift:
            return pick(MegaRams_Levels, data.CurrentLevelDrift);
        case GameMode::WoodenRamp:
            return pick(WoodRamp_Levels, data.CurrentLevelWood);
        default:
            return pick(levels, 0);
    }
}

// Pays the level's coins straight away, without waiting for the completion dialog. A record
// without rewards hides both the coin display and the double button; one with a reward below 1
// hides only the coin display.
void GameController::checkLevelReward() {
    Level_Data* record = rewardRecord();
    if (!record) return;
    if (!record->isRewardBase) {
        show(Game_Elements.gameCompleteRewardCoinsObj, false);
        show(Game_Elements.doubleRewardBtn, false);
        return;
    }
    if (record->coinReward < 1) {
        show(Game_Elements.gameCompleteRewardCoinsObj, false);
        return;
    }
    if (Text* t = Game_Elements.levelCompleteReward.get())
        t->text = std::to_string(record->coinReward);
    SaveData& data = SaveData::of(*this);
    data.setCoins(data.Coins() + record->coinReward);
}

// The tick is cancelled first so the clock cannot run out while the completion text shows. The
// reward and progress must be settled here, because ResetLevel clears the Mode they depend on
// three seconds later.
void GameController::levelCompleted() {
    cancelInvoke(kTickName);
    checkLevelReward();
    SaveData& data = SaveData::of(*this);
    auto raise = [](int progress, int current, int bound, auto set) {
        // Progress counts from 1 and the current index from 0, so only finishing the newest open
        // level advances it. Progress 3 with index 2 and a bound of 10 becomes 4; replaying index
        // 0 changes nothing. At the bound it rises one last time, to bound + 1, and then stops.
        if (progress == current + 1 && progress <= bound) set(progress + 1);
    };
    switch (GameMode(world().prefs().getInt(PrefKeys::Mode, 0))) {
        case GameMode::Race:
            raise(data.LevelRace(), data.CurrentLevelRace, playableRaceLevels,
                  [&](int v) { data.setLevelRace(v); });
            break;
        case GameMode::Drift:
            raise(data.LevelDrift(), data.CurrentLevelDrift, playableDriftLevels,
                  [&](int v) { data.setLevelDrift(v); });
            break;
        case GameMode::WoodenRamp:
            raise(data.LevelWood(), data.CurrentLevelWood, playableWOODRAMPLevels,
                  [&](int v) { data.setLevelWood(v); });
            break;
        // Outside the three modes no level counter moves; the completion text and dialog still
        // follow.
        default:
            break;
    }
    show(Game_Elements.levelCompleteText, true);
    invoke("completeDialogue", 3);
}

void GameController::completeDialogue() {
    show(Game_Elements.levelCompleteText, false);
    AfterWait();
}

void GameController::AfterWait() {
    show(Game_Elements.LevelComplete, true);
    ResetLevel();
}

// Takes the same delayed path as running out of time. The clock keeps ticking until failedDialogue
// stops it.
void GameController::waterfail() {
    show(Game_Elements.levelFailedText, true);
    invoke("failedDialogue", 3);
}

void GameController::failedDialogue() {
    cancelInvoke(kTickName);
    PlayingMission = false;
    show(ObjectiveMisiionToy, false);
    // Freezes the game behind the failure dialog; restart and the next scene's Awake set the scale
    // back to 1.
    world().setTimeScale(0);
    show(Game_Elements.levelFailedText, false);
    show(Game_Elements.LevelFailed, true);
}

// Returns the world to free roaming: mission starts, pickups, speed traps and the exit button come
// back. Only objects from the levels list are switched off here.
void GameController::ResetLevel() {
    for (Level_Data& record : levels) show(record.LevelObject, false);
    if (CanvasGroup* g = Hud.get()) g->alpha = 1;
    show(StarterTriggers, true);
    show(Collectable, true);
    show(SpeedCheck, true);
    show(ObjectiveMisiionToy, false);
    show(Game_Elements.doubleRewardBtn, true);
    show(ExitBtn, true);
    // From here on a completed mission counts as mode 0, so rewardRecord picks levels[0] again.
    world().prefs().setInt(PrefKeys::Mode, 0);
}

// Adds nothing itself: the reward operation is handed to the ad handler by name, and without a
// handler the button has no effect.
void GameController::doubleRewardBtn() {
    if (MaxSDK_Handler* h = handler.get())
        h->ShowRewardedAd(bindOperation(*this, "doubleTheReward"));
}

void GameController::doubleRewardPark() {
    if (MaxSDK_Handler* h = handler.get())
        h->ShowRewardedAd(bindOperation(*this, "doubleTheRewardPark"));
}

void GameController::doubleTheReward() {
    if (levels.empty()) return;
    int& reward = levels[0].coinReward;
    reward *= 3;
    if (Text* t = Game_Elements.levelCompleteReward.get()) t->text = std::to_string(reward);
    SaveData& data = SaveData::of(*this);
    data.setCoins(data.Coins() + reward / 2);
    show(Game_Elements.doubleRewardBtn, false);
    show(Game_Elements.LevelComplete, false);
    if (AutoAdWithSpin* offers = AutoAdWithSpin::instance) offers->MissionBack();
}

// The parking reward is a flat 800 coins and reads no level record.
void GameController::doubleTheRewardPark() {
    SaveData& data = SaveData::of(*this);
    data.setCoins(data.Coins() + 800);
    show(ParkComple, false);
    show(Game_Elements.doubleRewardBtn, true);
}

// ---- pause and leaving ------------------------------------------------------

void GameController::gamePause() {
    pause();
}

void GameController::pause() {
    world().setTimeScale(0);
    show(Game_Elements.PauseMenu, true);
}

void GameController::resume() {
    world().setTimeScale(1);
    ResumeAfterAd();
}

// Sets the time scale itself, so it also works when called without resume.
void GameController::ResumeAfterAd() {
    world().setTimeScale(1);
    show(Game_Elements.PauseMenu, false);
}

// Loads nothing directly: it shows the loading screen and leaves the target in
// LoadScene::SceneName. The name is copied into a string, so the caller's text need not outlive
// the call.
void GameController::requestScene(std::string_view name) {
    SoundManager::playButtonClick();
    show(Game_Elements.LoadingScreen, true);
    LoadScene::SceneName = std::string(name);
}

// Moves the save to another level and reloads the same scene. With 5 playable levels, CurrentLevel
// 2 and Level 3 go on to index 3; at index 4, or once Level reaches 5, a random index is taken
// instead. With one playable level or none it is 0.
void GameController::NextBtn() {
    SaveData& data = SaveData::of(*this);
    if (data.CurrentLevel < playableLevels - 1 && data.Level() < playableLevels)
        data.CurrentLevel += 1;
    else
        data.CurrentLevel = playableLevels > 1 ? randomRange(0, playableLevels - 1) : 0;
    requestScene(world().activeSceneName());
}

// CurrentLevel is left alone, so the reloaded scene returns to the same level.
void GameController::restart() {
    world().setTimeScale(1);
    requestScene(world().activeSceneName());
}

void GameController::mainMenu() {
    requestScene(sceneName(MainMenu));
}

// ---- volume and intro -------------------------------------------------------

void GameController::ChangeVolume() {
    // The change is heard at once and then stored, so the next Load finds the same value.
    if (Slider* s = volumeSlider.get()) world().audioListener().volume = s->value();
    Save();
}

void GameController::Save() {
    if (Slider* s = volumeSlider.get()) world().prefs().setFloat(PrefKeys::musicVolume, s->value());
}

void GameController::Load() {
    // The master volume follows the stored value too, as the slider would set it.
    if (Slider* s = volumeSlider.get()) {
        // Set without notifying so that loading does not set off the slider's own change handling;
        // the listener is therefore updated by hand on the next line.
        s->setValueWithoutNotify(world().prefs().getFloat(PrefKeys::musicVolume, 1.0f));
        world().audioListener().volume = s->value();
    }
}

// Input is enabled at once, while the canvases are still fading in.
void GameController::CutsceneEnd() {
    show(TpsCam, true);
    show(Timeline, false);
    FadeIn();
    for (CanvasGroup* g : {MyCanvas.get(), MyCanvasTps.get()})
        if (g) g->interactable = true;
}

void GameController::FadeIn() {
    // The controller is passed as a parameter, not captured, because the temporary lambda is gone
    // once this statement ends while the coroutine runs on; a parameter lives in the coroutine's
    // own frame.
    startSequence([](GameController& self) -> Sequence {
        float elapsed = 0;
        auto set = [&self](float a) {
            for (CanvasGroup* g : {self.MyCanvas.get(), self.MyCanvasTps.get()})
                if (g) g->alpha = std::clamp(a, 0.0f, 1.0f);
        };
        // With a duration of 1 and frames of 0.25 seconds, alpha goes 0.25, 0.5, 0.75, 1. A
        // duration of 0 skips the loop, and the final set makes the canvases fully visible.
        while (elapsed < self.fadeDuration) {
            elapsed += self.world().time().deltaTime;
            set(self.fadeDuration > 0 ? elapsed / self.fadeDuration : 1.0f);
            co_await nextFrame();
        }
        set(1);
    }(*this));
}

// ---- the wooden-ramp mission ------------------------------------------------

void GameController::AcceptMissionWoodRamp() {
    MissionAfterAd();
    world().analytics().logEvent("Accept_Mission_Wooden_Ramp");
}

// Starts the ramp mission: one ramp level is activated, the car is moved to its spawn point and
// then frozen, and PlayNowWoodRamp frees it after 5 seconds. Traffic and the exit button are
// hidden meanwhile.
void GameController::MissionAfterAd() {
    if (Level_Play_WoodenRamp* zone = Level_Play_WoodenRamp::Instance) zone->accepted = false;
    ActiveLevelWoodRam(randomRange(0, 3));
    world().setTimeScale(1);
    show(Game_Elements.objectivePanel_Woodramp, false);
    holdActiveVehicle(true);
    show(StartTimer, true);
    invoke("PlayNowWoodRamp", 5);
    show(Traffic_Holder, false);
    show(T_M, false);
    // Makes levelCompleted and rewardRecord use the wooden-ramp list and counters until ResetLevel
    // clears it.
    world().prefs().setInt(PrefKeys::Mode, int(GameMode::WoodenRamp));
    show(ExitBtn, false);
}

void GameController::PlayNowWoodRamp() {
    PlayNow();
}

void GameController::DeclineMissionWoodRamp() {
    DeclineMissionWoodRampAfetrAd();
    world().analytics().logEvent("Decline_Mission_Wooden_Ramp");
}

// Nothing was activated at this point, so declining only informs the zone, closes the offer and
// leaves the mode at 0.
void GameController::DeclineMissionWoodRampAfetrAd() {
    if (Level_Play_WoodenRamp* zone = Level_Play_WoodenRamp::Instance) zone->declin();
    show(Game_Elements.objectivePanel_Woodramp, false);
    world().prefs().setInt(PrefKeys::Mode, 0);
}

}  // namespace cc
