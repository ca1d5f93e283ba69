// The level flow of GameController: start-up, countdown, completion with its
// reward and progress, the video increase, failure, reset, pause and leaving.
#include <gtest/gtest.h>

#include "frontend/LoadScene.h"
#include "gameplay/GameController.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "profile/PrefKeys.h"
#include "profile/SaveData.h"
#include "tests/platform/log_capture.h"

namespace cc {
namespace {

// Builds a bare world with one GameController whose panels, texts and level records are made by
// hand, then drives it and checks what it shows, pays and stores. The constructor only wires
// things up; a test may still add objects or set preferences before it calls start(), which ends
// the build and runs the first frame. After that the tests call the controller's operations
// directly and let game time pass with seconds(). Results are read from the panels, the profile,
// the time scale and the recorded events.
class GameControllerTest : public ::testing::Test {
  protected:
    GameControllerTest() {
        auto recorder = std::make_unique<AnalyticsRecorder>();
        // Taken before the move below, which hands the recorder to the world and leaves the local
        // pointer null.
        events = recorder.get();
        world.setAnalytics(std::move(recorder));
        world.registerScene("Gameplay", [](World&, Scene&) {});
        world.loadSceneNow("Gameplay");
        // The build opened here is closed by start(), which leaves a test room to add vehicles,
        // mission cars or a slider before the controller's first frame.
        world.beginBuild();
        gc = &world.createObject("GameController").addComponent<GameController>();
        Game_Dialogues& d = gc->Game_Elements;
        // Pairs each panel reference with an object name. The panels start hidden, so finding one
        // shown later proves that the controller switched it on.
        for (auto [field, name] : std::initializer_list<std::pair<Ref<GameObject>*, const char*>>{
                 {&d.levelCompleteText, "levelCompleteText"},
                 {&d.LevelComplete, "LevelComplete"},
                 {&d.levelFailedText, "levelFailedText"},
                 {&d.LevelFailed, "LevelFailed"},
                 {&d.gameCompleteRewardCoinsObj, "gameCompleteRewardCoinsObj"},
                 {&d.doubleRewardBtn, "doubleRewardBtn"},
                 {&d.PauseMenu, "PauseMenu"},
                 {&d.LoadingScreen, "LoadingScreen"},
                 {&d.Timer, "Timer"},
                 {&gc->StarterTriggers, "StarterTriggers"},
                 {&gc->Collectable, "Collectable"},
                 {&gc->SpeedCheck, "SpeedCheck"},
                 {&gc->ExitBtn, "ExitBtn"},
                 {&gc->Timeline, "Timeline"}})
            *field = Ref<GameObject>(panel(name, false));
        d.levelCompleteReward = Ref<Text>(panel("levelCompleteReward").addComponent<Text>());
        d.Timer_txt = Ref<Text>(panel("Timer_txt").addComponent<Text>());
        // Switched on by hand so that the start-up test can see the controller switch it off.
        gc->Timeline->setActive(true);
        gc->MyCanvas = Ref<CanvasGroup>(panel("MyCanvas").addComponent<CanvasGroup>());
        gc->MyCanvasTps = Ref<CanvasGroup>(panel("MyCanvasTps").addComponent<CanvasGroup>());
        // Both HUDs begin invisible and dead to input, the state that start-up has to undo.
        for (CanvasGroup* g : {gc->MyCanvas.get(), gc->MyCanvasTps.get()}) {
            g->alpha = 0;
            g->interactable = false;
        }
        // No two records pay the same, so a coin total tells which list and which index was used.
        gc->levels = {level("Level0", true, 100), level("Level1", true, 200)};
        gc->Race_Levels = {level("Race0", true, 400)};
        gc->MegaRams_Levels = {level("Mega0", true, 500)};
        gc->WoodRamp_Levels = {level("Wood0", true, 300), level("Wood1", true, 350),
                               level("Wood2", true, 375)};
        gc->playableLevels = 2;
        gc->playableRaceLevels = gc->playableDriftLevels = gc->playableWOODRAMPLevels = 3;
    }

    GameObject& panel(const std::string& name, bool active = true) {
        GameObject& o = world.createObject(name);
        o.setActive(active);
        return o;
    }
    // The level object starts hidden, while its spawn point is active and stands at (10, 0, 20),
    // where the start-up test expects the vehicle. Copies of a record refer to the same level
    // object.
    Level_Data level(const std::string& name, bool rewardBase, int coins) {
        Level_Data d;
        d.LevelObject = Ref<GameObject>(panel(name, false));
        GameObject& spawn = panel(name + "Spawn");
        spawn.transform().setPosition({10, 0, 20});
        d.SpawnPoint = Ref<Transform>(spawn.transform());
        d.isRewardBase = rewardBase;
        d.coinReward = coins;
        return d;
    }
    void start() {
        world.endBuild();
        world.tick(1.0f / 60);
    }
    // Rounds to whole frames of 1/60 second: 2.9 gives 174 frames and 3.05 gives 183. Waits for a
    // timer are written slightly long, so that rounding cannot leave them a frame short.
    void seconds(double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i) world.tick(1.0f / 60);
    }
    // An empty reference counts as hidden, so a panel that was never wired fails an expectation
    // that it is shown.
    bool shown(const Ref<GameObject>& o) const { return o && o->activeSelf(); }
    int coins() { return SaveData::of(world).Coins(); }

    World world;
    // This and the next pointer refer to objects inside the world and own nothing.
    AnalyticsRecorder* events = nullptr;
    GameController* gc = nullptr;
};

TEST_F(GameControllerTest, StartUpKeepsOnlyTheChosenVehicleAtTheFirstSpawnPoint) {
    std::vector<GameObject*> vehicles;
    for (int i = 0; i < 5; ++i) {
        vehicles.push_back(&panel("Vehicle" + std::to_string(i), false));
        gc->players.emplace_back(*vehicles.back());
    }
    for (int i = 0; i < 4; ++i)
        gc->MissionCars.emplace_back(panel("Mission" + std::to_string(i), false));
    // Set before start(), because the controller picks the vehicle and the mission cars while
    // starting up.
    SaveData::of(world).setFinalPlayer(2);
    world.prefs().setInt(PrefKeys::ToyCar, 3);
    start();
    world.tick(1.0f / 60);  // destruction lands at the end of a frame

    EXPECT_EQ(gc->playersLeft(), 1);
    // The other vehicles are gone but the list has not closed up: the chosen one is still at index
    // 2.
    ASSERT_TRUE(gc->players[2]);
    EXPECT_TRUE(gc->players[2]->activeSelf());
    EXPECT_EQ(gc->players[2]->transform().position(), Vec3(10, 0, 20));
    // ToyCar is 3, so mission cars 0 to 2 are on and car 3 stays off.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gc->MissionCars[size_t(i)]->activeSelf(), i < 3) << i;
    // The intro never plays: both HUDs are up at once.
    EXPECT_FALSE(gc->Timeline->activeSelf());
    for (CanvasGroup* g : {gc->MyCanvas.get(), gc->MyCanvasTps.get()}) {
        EXPECT_EQ(g->alpha, 1);
        EXPECT_TRUE(g->interactable);
    }
    EXPECT_EQ(world.prefs().getInt(PrefKeys::Cutscen), 1);
    // The test stored no volume, and after start-up it reads as full.
    EXPECT_FLOAT_EQ(world.prefs().getFloat(PrefKeys::musicVolume), 1.0f);
    ASSERT_EQ(events->events().size(), 1u);
    EXPECT_EQ(events->events()[0].name, "Gameplay_Started");
}

TEST_F(GameControllerTest, CallsByNameReportWhatIsMissingUnlessMarkedPending) {
    using IfMissing = GameController::IfMissing;
    // Begins before start(), so it catches errors logged by the first frame.
    testing::LogCapture log;
    start();  // every call of start-up is there: no word
    EXPECT_EQ(log.text().find("[error]"), std::string::npos) << log.text();

    struct Case {
        const char* operation;
        OperationArg arg;
        IfMissing ifMissing;
        bool runs;
        const char* logged;  // null: nothing
    };
    // Skip silences one thing only, an operation that does not exist. The last row shows the
    // difference: ActiveLevelRace exists but is given a string, and that is logged even with Skip.
    const Case cases[] = {
        {"pause", {}, IfMissing::Report, true, nullptr},
        {"pause", {}, IfMissing::Skip, true, nullptr},
        {"PlayerSetOnThePhone",
         {},
         IfMissing::Report,
         false,
         "GameController has no operation PlayerSetOnThePhone"},
        {"PlayerSetOnThePhone", {}, IfMissing::Skip, false, nullptr},
        {"ActiveLevelRace", std::string("two"), IfMissing::Skip, false,
         "GameController.ActiveLevelRace needs an argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + (c.ifMissing == IfMissing::Skip ? " skip" : ""));
        // A fresh capture for each row, so a message logged for one row cannot satisfy the next.
        testing::LogCapture each;
        EXPECT_EQ(gc->callIfPresent(c.operation, c.arg, c.ifMissing), c.runs);
        const std::string text = each.text();
        if (c.logged)
            EXPECT_NE(text.find(std::string("[error] ") + c.logged), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("[error]"), std::string::npos) << text;
    }
    // Shows that "pause" really ran and did not merely report success.
    EXPECT_TRUE(shown(gc->Game_Elements.PauseMenu));
}

TEST_F(GameControllerTest, CountdownShowsTurnsRedAndFailsOnceAtZero) {
    start();
    gc->levels[0].isTimeBased = true;
    gc->levels[0].Minutes = 1;
    gc->levels[0].Seconds = 20;
    gc->ActiveLevel();
    EXPECT_TRUE(gc->isTimerEnabled);
    EXPECT_TRUE(shown(gc->Game_Elements.Timer));
    // The level gives 1 minute 20 seconds, so the time starts at 80 and one tick leaves 79, shown
    // as 01:19. The ticks are called by hand, so no game time passes until seconds() below.
    gc->GameTimer();
    EXPECT_EQ(gc->Game_Elements.Timer_txt->text, "01:19");
    while (gc->LevelTime > 15) gc->GameTimer();
    EXPECT_EQ(gc->Game_Elements.Timer_txt->text, "00:15");
    EXPECT_EQ(gc->Game_Elements.Timer_txt->color, (Color{1, 0, 0, 1}));
    while (gc->LevelTime > 0) gc->GameTimer();
    EXPECT_EQ(gc->Game_Elements.Timer_txt->text, "00:00");
    // Reaching zero shows the short failure text first; the dialog must wait.
    EXPECT_TRUE(shown(gc->Game_Elements.levelFailedText));
    EXPECT_FALSE(shown(gc->Game_Elements.LevelFailed));
    // After 183 frames the dialog has replaced the text and the time scale is 0, so the world
    // stands still behind it.
    seconds(3.05);
    EXPECT_TRUE(shown(gc->Game_Elements.LevelFailed));
    EXPECT_FALSE(shown(gc->Game_Elements.levelFailedText));
    EXPECT_EQ(world.timeScale(), 0);
    // Past zero the time sits at -1: no second failure.
    gc->Game_Elements.LevelFailed->setActive(false);
    // The dialog was hidden by hand just above, and these ticks leave the time at -1 and must not
    // bring the failure text back.
    for (int i = 0; i < 3; ++i) gc->GameTimer();
    EXPECT_EQ(gc->LevelTime, -1);
    EXPECT_FALSE(shown(gc->Game_Elements.levelFailedText));
}

TEST_F(GameControllerTest, CountdownEdgeCases) {
    start();
    // A timed level of no time goes straight to -1 without failing.
    gc->levels[0].isTimeBased = true;
    gc->ActiveLevel();
    EXPECT_EQ(gc->LevelTime, 0);
    // Failure belongs to the tick that lands on 0, as in the countdown test. This one starts at 0,
    // because the record has no minutes or seconds set.
    gc->GameTimer();
    EXPECT_EQ(gc->LevelTime, -1);
    EXPECT_FALSE(shown(gc->Game_Elements.levelFailedText));

    gc->LevelTime = 30;
    gc->TimerPaused = true;
    gc->GameTimer();
    EXPECT_EQ(gc->LevelTime, 30);

    // The repeating tick runs in game time: paused, nothing moves.
    gc->TimerPaused = false;
    // The first tick comes after one second and then one each second. 2.01 seconds is 121 frames,
    // enough for two ticks, so 30 becomes 28.
    gc->invokeRepeating("GameTimer", 1, 1);
    seconds(2.01);
    EXPECT_EQ(gc->LevelTime, 28);
    gc->gamePause();
    EXPECT_TRUE(shown(gc->Game_Elements.PauseMenu));
    // Five seconds of frames still run here, but with the game paused they add nothing to the time
    // the repeating tick counts.
    seconds(5);
    EXPECT_EQ(gc->LevelTime, 28);
    gc->resume();
    EXPECT_FALSE(shown(gc->Game_Elements.PauseMenu));
    seconds(1.01);
    EXPECT_EQ(gc->LevelTime, 27);
    // Completion cancels the tick.
    gc->levelCompleted();
    // Three more ticks would have brought the time down to 24.
    seconds(3);
    EXPECT_EQ(gc->LevelTime, 27);
}

// A level record's two settings and what must follow from them: the coins paid, and whether the
// coin row and the video button are left showing.
struct RewardCase {
    bool rewardBase;
    int coinReward;
    int paid;
    bool coinRow;
    bool videoButton;
};

void PrintTo(const RewardCase& c, std::ostream* out) {
    *out << (c.rewardBase ? "reward base, " : "no reward base, ") << c.coinReward << " coins";
}

// Takes WithParamInterface and not TestWithParam, because GameControllerTest already derives from
// gtest's Test and a second such base would be ambiguous.
class RewardRules : public GameControllerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardRules, PayAndShowByTheRecord) {
    const RewardCase c = GetParam();
    start();
    // Both are shown beforehand, so finding one hidden means that the controller hid it.
    gc->Game_Elements.gameCompleteRewardCoinsObj->setActive(true);
    gc->Game_Elements.doubleRewardBtn->setActive(true);
    gc->levels[0].isRewardBase = c.rewardBase;
    gc->levels[0].coinReward = c.coinReward;
    gc->checkLevelReward();
    EXPECT_EQ(coins(), c.paid);
    EXPECT_EQ(shown(gc->Game_Elements.gameCompleteRewardCoinsObj), c.coinRow);
    EXPECT_EQ(shown(gc->Game_Elements.doubleRewardBtn), c.videoButton);
    // The text is checked only when something was paid; the other rows say nothing about what it
    // reads.
    if (c.paid) {
        EXPECT_EQ(gc->Game_Elements.levelCompleteReward->text, std::to_string(c.paid));
    }
}

// Without a reward base the 100 coins are ignored and both items are hidden. With a base of 0
// coins nothing is paid and the coin row goes, yet the video button stays.
INSTANTIATE_TEST_SUITE_P(Levels, RewardRules,
                         ::testing::Values(RewardCase{false, 100, 0, false, false},
                                           RewardCase{true, 0, 0, false, true},
                                           RewardCase{true, 100, 100, true, true}),
                         [](const auto& info) {
                             const RewardCase& c = info.param;
                             return std::string(c.rewardBase ? "RewardBase" : "NoRewardBase") +
                                    std::to_string(c.coinReward) + "Coins";
                         });

TEST_F(GameControllerTest, RewardRecordFollowsTheMode) {
    start();
    SaveData& data = SaveData::of(world);
    // An index from zero: 2 picks the third wooden-ramp record, worth 375.
    data.CurrentLevelWood = 2;
    world.prefs().setInt(PrefKeys::Mode, 3);
    gc->checkLevelReward();
    EXPECT_EQ(coins(), 375);
    world.prefs().setInt(PrefKeys::Mode, 7);  // unknown modes pay record 0 of `levels`
    gc->checkLevelReward();
    // The coins add up over both calls: 375 and then 100 from the first free-drive level.
    EXPECT_EQ(coins(), 475);
}

// In the rows where progress rises, the stored value equals current + 1, meaning the level just
// played is the newest one open. Stored 2 with current 0 is a replay and stays at 2.
struct ProgressCase {
    int mode;
    int progress;  // stored LevelRace / LevelDrift / LevelWood
    int current;   // CurrentLevel* of that mode
    int bound;
    int after;
};

void PrintTo(const ProgressCase& c, std::ostream* out) {
    *out << "mode " << c.mode << ", stored " << c.progress << ", current " << c.current
         << ", bound " << c.bound;
}

class ProgressRules : public GameControllerTest,
                      public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressRules, RaiseOnlyTheCurrentLevelWithinTheBound) {
    const ProgressCase c = GetParam();
    start();
    SaveData& data = SaveData::of(world);
    world.prefs().setInt(PrefKeys::Mode, c.mode);
    // The three modes get the same stored value and the same current level, so raising the wrong
    // one cannot go unnoticed.
    data.setLevelRace(c.progress);
    data.setLevelDrift(c.progress);
    data.setLevelWood(c.progress);
    data.CurrentLevelRace = data.CurrentLevelDrift = data.CurrentLevelWood = c.current;
    gc->playableRaceLevels = gc->playableDriftLevels = gc->playableWOODRAMPLevels = c.bound;
    // These two lists start with a single record, and the rows use a current level of up to 2. The
    // wooden-ramp list already has three.
    gc->Race_Levels.resize(3, gc->Race_Levels[0]);
    gc->MegaRams_Levels.resize(3, gc->MegaRams_Levels[0]);
    gc->levelCompleted();
    const int raced = data.LevelRace(), drifted = data.LevelDrift(), wood = data.LevelWood();
    // Only the mode being played may change; the other two must keep what was stored.
    EXPECT_EQ(raced, c.mode == 1 ? c.after : c.progress);
    EXPECT_EQ(drifted, c.mode == 2 ? c.after : c.progress);
    EXPECT_EQ(wood, c.mode == 3 ? c.after : c.progress);
}

// In the row for mode 0 none of the three comparisons uses `after`, so all three values must stay
// at 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, ProgressRules,
    ::testing::Values(ProgressCase{3, 1, 0, 3, 2},  // the next wooden-ramp level opens
                      ProgressCase{3, 2, 0, 3, 2},  // replaying an old level raises nothing
                      ProgressCase{1, 2, 1, 3, 3}, ProgressCase{2, 1, 0, 3, 2},
                      ProgressCase{1, 3, 2, 2, 3},   // never past the bound
                      ProgressCase{0, 1, 0, 3, 1}),  // no mode, no progress
    [](const auto& info) {
        // The name is built from the first four numbers, such as Mode3Stored1Current0Bound3, so a
        // new row has to differ from the others in at least one of them.
        const ProgressCase& c = info.param;
        return "Mode" + std::to_string(c.mode) + "Stored" + std::to_string(c.progress) + "Current" +
               std::to_string(c.current) + "Bound" + std::to_string(c.bound);
    });

TEST_F(GameControllerTest, CompletionShowsTheBannerThenTheDialogAndResetsTheWorld) {
    start();
    world.prefs().setInt(PrefKeys::Mode, 3);
    // Switched on by hand, so that finding it off later shows that completion clears level
    // objects, even in a list that mode 3 does not play.
    gc->levels[1].LevelObject->setActive(true);
    gc->levelCompleted();
    EXPECT_TRUE(shown(gc->Game_Elements.levelCompleteText));
    EXPECT_FALSE(shown(gc->Game_Elements.LevelComplete));
    // 174 frames, then 12 more: the two waits bracket the change from banner to dialog at about
    // three seconds.
    seconds(2.9);
    EXPECT_FALSE(shown(gc->Game_Elements.LevelComplete));
    seconds(0.2);
    EXPECT_FALSE(shown(gc->Game_Elements.levelCompleteText));
    EXPECT_TRUE(shown(gc->Game_Elements.LevelComplete));
    // The fallback of -1 tells a stored 0 from a row that is missing.
    EXPECT_EQ(world.prefs().getInt(PrefKeys::Mode, -1), 0);
    EXPECT_FALSE(gc->levels[1].LevelObject->activeSelf());
    for (auto* o : {&gc->StarterTriggers, &gc->Collectable, &gc->SpeedCheck, &gc->ExitBtn,
                    &gc->Game_Elements.doubleRewardBtn})
        EXPECT_TRUE(shown(*o));
}

TEST_F(GameControllerTest, VideoIncreaseTriplesRecordZeroInPlace) {
    start();
    gc->checkLevelReward();
    EXPECT_EQ(coins(), 100);
    gc->Game_Elements.LevelComplete->setActive(true);
    gc->doubleTheReward();
    // The record goes from 100 to 300 and half of the new value, 150, is paid on top of the first
    // 100.
    EXPECT_EQ(coins(), 250);
    EXPECT_EQ(gc->Game_Elements.levelCompleteReward->text, "300");
    EXPECT_FALSE(shown(gc->Game_Elements.LevelComplete));
    EXPECT_FALSE(shown(gc->Game_Elements.doubleRewardBtn));
    gc->checkLevelReward();
    // The tripled value stays in the record, so the next payout is the full 300.
    EXPECT_EQ(coins(), 550);
    // A second increase triples again; odd halves round toward zero.
    gc->levels[0].coinReward = 101;
    gc->doubleTheReward();
    EXPECT_EQ(gc->levels[0].coinReward, 303);
    // 101 becomes 303, and 303 / 2 gives 151 in whole numbers.
    EXPECT_EQ(coins(), 550 + 151);
    // The finish panels' increase is a flat 800.
    gc->doubleTheRewardPark();
    EXPECT_EQ(coins(), 550 + 151 + 800);
}

TEST_F(GameControllerTest, NoAdServiceMeansTheVideoButtonDoesNothing) {
    start();
    gc->Game_Elements.LevelComplete->setActive(true);
    // These are the buttons, while doubleTheReward and doubleTheRewardPark in the test above pay
    // out. With no ad service set up here, a press must not lead to a payment.
    gc->doubleRewardBtn();
    gc->doubleRewardPark();
    // A second of frames would bring out a payment that came late.
    seconds(1);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(shown(gc->Game_Elements.LevelComplete));
}

TEST_F(GameControllerTest, LevelActivationSwitchesOneRecordAndLoadsItsTiming) {
    start();
    // Slowed so that the return to normal speed on activation can be seen.
    world.setTimeScale(0.1f);
    gc->Race_Levels.push_back(level("Race1", true, 500));
    gc->Race_Levels[1].isTimeBased = true;
    gc->Race_Levels[1].Minutes = 2;
    gc->Race_Levels[1].Seconds = 5;
    // Another level is on, which activation has to switch off before or after showing the new one.
    gc->Race_Levels[0].LevelObject->setActive(true);
    gc->ActiveLevelRace(1);
    EXPECT_FALSE(gc->Race_Levels[0].LevelObject->activeSelf());
    EXPECT_TRUE(gc->Race_Levels[1].LevelObject->activeSelf());
    // 2 minutes and 5 seconds make 125.
    EXPECT_EQ(gc->LevelTime, 125);
    EXPECT_TRUE(gc->isTimerEnabled);
    EXPECT_EQ(world.timeScale(), 1);
    // Indices outside a list are refused, not guessed at.
    gc->ActiveLevelRace(5);
    // The race list has two records, so 5 is past its end, and -1 is before the start of any list.
    // The level already running must stay on.
    gc->ActiveLevel(-1);
    EXPECT_TRUE(gc->Race_Levels[1].LevelObject->activeSelf());
}

TEST_F(GameControllerTest, VolumeComesFromTheProfileAndTheSliderSavesIt) {
    Slider& slider = panel("Volume").addComponent<Slider>();
    // The slider and the stored volume have to be in place before start(), which copies the volume
    // to the slider and to the listener.
    gc->volumeSlider = Ref<Slider>(slider);
    world.prefs().setFloat(PrefKeys::musicVolume, 0.4f);
    start();
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
    EXPECT_FLOAT_EQ(world.audioListener().volume, 0.4f);
    // Moves the slider silently, so the new volume reaches the listener and the profile through
    // the ChangeVolume call below.
    slider.setValueWithoutNotify(0.7f);
    gc->ChangeVolume();
    EXPECT_FLOAT_EQ(world.audioListener().volume, 0.7f);
    EXPECT_FLOAT_EQ(world.prefs().getFloat(PrefKeys::musicVolume), 0.7f);
}

TEST_F(GameControllerTest, LeavingAsksTheLoadingScreenForTheScene) {
    start();
    SaveData& data = SaveData::of(world);
    data.CurrentLevel = 0;
    // The profile is put at level 1 while level 0 is current, so NextBtn simply steps on to 1.
    data.setLevel(1);
    gc->NextBtn();
    EXPECT_EQ(data.CurrentLevel, 1);
    EXPECT_TRUE(shown(gc->Game_Elements.LoadingScreen));
    EXPECT_EQ(LoadScene::SceneName, "Gameplay");
    // On the last playable level the next one is drawn below playableLevels - 1.
    gc->playableLevels = 4;
    data.CurrentLevel = 3;
    // The draw is random, so it is repeated. CurrentLevel is put back to 3 each round because
    // NextBtn overwrites it, and with 4 playable levels the result must lie from 0 to 2.
    for (int i = 0; i < 20; ++i) {
        data.CurrentLevel = 3;
        gc->NextBtn();
        EXPECT_GE(data.CurrentLevel, 0);
        EXPECT_LE(data.CurrentLevel, 2);
    }
    gc->mainMenu();
    EXPECT_EQ(LoadScene::SceneName, "MainMenu");
    world.setTimeScale(0);
    // The scene name is static and still reads MainMenu from the call above, so finding Gameplay
    // shows that restart set it. Restart must also undo the zero time scale, or the reloaded scene
    // would stand still.
    gc->restart();
    EXPECT_EQ(LoadScene::SceneName, "Gameplay");
    EXPECT_EQ(world.timeScale(), 1);
}

}  // namespace
}  // namespace cc
