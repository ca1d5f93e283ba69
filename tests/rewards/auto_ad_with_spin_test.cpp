// The gameplay offer countdown: its text, the offers it makes in turn, the
// draws that never repeat, and the ways back to play.
#include <gtest/gtest.h>

#include "frontend/SoundManager.h"
#include "gameplay/GameController.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "profile/PrefKeys.h"
#include "rewards/AutoAdWithSpin.h"

namespace cc {
namespace {

// The table fits adding one second and then dropping the fraction: 58.9 becomes 59.9 and shows
// 00:59, while 59.2 becomes 60.2 and carries into 01:00. Just below zero, -0.5 becomes 0.5 and
// shows 00:00.
TEST(AutoAdWithSpin, CountdownTextShowsOneSecondMore) {
    const std::pair<float, const char*> cases[] = {
        {39.5f, "00:40"}, {40.0f, "00:41"}, {0.0f, "00:01"},  {-0.5f, "00:00"},
        {58.9f, "00:59"}, {59.2f, "01:00"}, {125.0f, "02:06"}};
    for (auto [seconds, text] : cases)
        EXPECT_EQ(AutoAdWithSpin::countdownText(seconds), text) << seconds;
}

// Builds a small gameplay scene by hand. The panels start inactive and the HUD parts active, so a
// test can tell from activeSelf() what an offer switched on or off.
class AutoAdWithSpinTest : public ::testing::Test {
  protected:
    AutoAdWithSpinTest() {
        world.registerScene("Gameplay", [](World&, Scene&) {});
        world.loadSceneNow("Gameplay");
        // The references are all assigned between beginBuild and endBuild, and the first tick
        // comes after that, so the countdown does not run with half of its fields set.
        world.beginBuild();
        gc = &world.createObject("GameController").addComponent<GameController>();
        gc->StarterTriggers = Ref<GameObject>(object());
        GameObject& soundObject = world.createObject("SoundManager");
        sound = &soundObject.addComponent<SoundManager>();
        sound->callertune = Ref<GameObject>(object(false));
        offers = &world.createObject("AutoAdWithSpin").addComponent<AutoAdWithSpin>();
        offers->FreeCashPanel = Ref<GameObject>(object(false));
        offers->AdsLoad = Ref<GameObject>(object(false));
        offers->Coin = Ref<GameObject>(object());
        offers->PauseBg = Ref<GameObject>(object());
        offers->SpinWheel = Ref<GameObject>(object(false));
        offers->SpinTimeTxt = Ref<Text>(object().addComponent<Text>());
        offers->MyCanvas = Ref<CanvasGroup>(object().addComponent<CanvasGroup>());
        // Tests know the pages and calls by their index in these lists: 0 to 5 for a page, 0 to 17
        // for a call.
        for (int i = 0; i < 6; ++i) offers->MyOffers.emplace_back(object(false));
        for (int i = 0; i < 18; ++i) offers->Missions.emplace_back(object(false));
        world.endBuild();
        world.tick(1.0f / 60);
    }

    GameObject& object(bool active = true) {
        GameObject& o = world.createObject("Part" + std::to_string(parts++));
        o.setActive(active);
        return o;
    }
    // Runs the countdown out.
    void offerNow() {
        // One frame is about 0.017 s, or 0.008 s at half time scale, so the first tick uses up
        // this remainder in either case. The second tick gives the offer a further frame to
        // settle.
        offers->SpinTimeRemaining = 0.001f;
        world.tick(1.0f / 60);
        world.tick(1.0f / 60);
    }
    // Gives the index of the active page, or -1 when none is active. A second active page fails
    // the test here, so callers need not check for it.
    int shownPage() const {
        int page = -1;
        for (size_t i = 0; i < offers->MyOffers.size(); ++i)
            if (offers->MyOffers[i]->activeSelf()) {
                EXPECT_EQ(page, -1) << "two pages shown";
                page = int(i);
            }
        return page;
    }
    // Gives the index of the active call, or -1. Unlike shownPage it does not complain about two,
    // but returns the higher index.
    int shownCall() const {
        int call = -1;
        for (size_t i = 0; i < offers->Missions.size(); ++i)
            if (offers->Missions[i]->activeSelf()) call = int(i);
        return call;
    }

    World world;
    // These point at components living in the world above; the constructor fills them before a
    // test body runs.
    GameController* gc = nullptr;
    SoundManager* sound = nullptr;
    AutoAdWithSpin* offers = nullptr;
    int parts = 0;
};

// Sixty ticks take 12 s down to about 11, which shows as 00:12 because of the extra second.
// Seventy more take off about 1.17 s and leave some 9.8, inside the last ten seconds, so the
// notice appears.
TEST_F(AutoAdWithSpinTest, CountsDownWithTheNoticeInTheLastTenSeconds) {
    EXPECT_TRUE(offers->SpinTimerIsRuning);
    offers->SpinTimeRemaining = 12;
    for (int i = 0; i < 60; ++i) world.tick(1.0f / 60);
    EXPECT_FALSE(offers->AdsLoad->activeSelf());
    EXPECT_EQ(offers->SpinTimeTxt->text, "00:12");
    for (int i = 0; i < 70; ++i) world.tick(1.0f / 60);
    EXPECT_TRUE(offers->AdsLoad->activeSelf());
    offerNow();
    EXPECT_FALSE(offers->AdsLoad->activeSelf());
    EXPECT_TRUE(offers->FreeCashPanel->activeSelf());
}

// IsMission chooses the kind of the next offer. Free cash sets it and a call clears it, so the two
// take turns as long as the player is in the car.
TEST_F(AutoAdWithSpinTest, OffersAlternateBetweenFreeCashAndACallWhenDriving) {
    gc->inCar = true;
    offerNow();
    EXPECT_TRUE(offers->FreeCashPanel->activeSelf());
    EXPECT_EQ(world.timeScale(), 0.5f);
    EXPECT_FALSE(offers->SpinTimerIsRuning);
    EXPECT_TRUE(offers->IsMission);
    offers->FreeCashPanelOff();
    EXPECT_FALSE(offers->FreeCashPanel->activeSelf());
    EXPECT_EQ(world.timeScale(), 1.0f);
    EXPECT_TRUE(offers->SpinTimerIsRuning);
    EXPECT_FLOAT_EQ(offers->SpinTimeRemaining, AutoAdWithSpin::kRestartSeconds);
    EXPECT_EQ(shownPage(), -1);  // the pages go with the panel

    offerNow();
    EXPECT_FALSE(offers->FreeCashPanel->activeSelf());
    EXPECT_EQ(shownCall(), offers->RandomMissionNum);
    EXPECT_TRUE(sound->callertune->activeSelf());
    EXPECT_FALSE(offers->IsMission);
    EXPECT_EQ(world.timeScale(), 0.5f);
}

// A call needs inCar, which stays false here, so free cash steps in. IsMission is left set, and
// the call is still due at a later turn.
TEST_F(AutoAdWithSpinTest, AMissionTurnOffTheCarIsFreeCashAndTheNextTurnStaysAMission) {
    offers->IsMission = true;
    gc->InBike = true;
    offerNow();
    EXPECT_TRUE(offers->FreeCashPanel->activeSelf());
    EXPECT_EQ(shownCall(), -1);
    EXPECT_TRUE(offers->IsMission);
    // On the bike the first page, always.
    EXPECT_EQ(shownPage(), 0);
}

TEST_F(AutoAdWithSpinTest, DrawsNeverRepeatThePreviousOne) {
    // With nothing stored the previous page counts as 0, so even the first draw has to differ from
    // page 0.
    int lastPage = world.prefs().getInt(PrefKeys::PanelRandomValue, 0);
    // Forty rounds make a missing check show: six equally likely pages would avoid a repeat that
    // long less than once in a thousand runs. The player is not in the car, so the turns stay free
    // cash although IsMission gets set.
    for (int i = 0; i < 40; ++i) {
        offerNow();
        const int page = shownPage();
        ASSERT_NE(page, -1);
        EXPECT_NE(page, lastPage) << "offer " << i;
        EXPECT_EQ(world.prefs().getInt(PrefKeys::PanelRandomValue, -1), page);
        lastPage = page;
        offers->FreeCashPanelOff();
    }
    gc->inCar = true;
    int lastCall = world.prefs().getInt(PrefKeys::MissionRandomValue, 0);
    for (int i = 0; i < 40; ++i) {
        // A call clears this flag, so it is set again in each round to keep free cash from taking
        // the turn.
        offers->IsMission = true;
        offerNow();
        EXPECT_NE(offers->RandomMissionNum, lastCall) << "call " << i;
        lastCall = offers->RandomMissionNum;
        offers->Missions[size_t(lastCall)]->setActive(false);
        offers->MissionBack();
    }
}

TEST_F(AutoAdWithSpinTest, DecliningCashDuringAMissionKeepsTheCountdownStopped) {
    offerNow();
    // Set once the offer is already up, so the test covers only the closing: the panel goes and
    // time returns to full speed, but the countdown is not restarted.
    gc->PlayingMission = true;
    offers->FreeCashPanelOff();
    EXPECT_FALSE(offers->FreeCashPanel->activeSelf());
    EXPECT_EQ(world.timeScale(), 1.0f);
    EXPECT_FALSE(offers->SpinTimerIsRuning);
}

// The canvas group is checked in three fields because alpha alone only hides it: controls at alpha
// 0 can still be clicked unless the group also stops interaction and lets the pointer through.
TEST_F(AutoAdWithSpinTest, TheWheelHidesTheHudAndBackRestartsTheCountdown) {
    offers->OpenSpin();
    EXPECT_TRUE(offers->SpinWheel->activeSelf());
    EXPECT_FALSE(offers->SpinTimerIsRuning);
    EXPECT_FALSE(offers->Coin->activeSelf());
    EXPECT_FALSE(offers->PauseBg->activeSelf());
    EXPECT_EQ(offers->MyCanvas->alpha, 0.0f);
    EXPECT_FALSE(offers->MyCanvas->interactable);
    EXPECT_FALSE(offers->MyCanvas->blocksRaycasts);
    offers->ResetspinTimer();
    EXPECT_FALSE(offers->SpinWheel->activeSelf());
    EXPECT_TRUE(offers->SpinTimerIsRuning);
    EXPECT_FLOAT_EQ(offers->SpinTimeRemaining, AutoAdWithSpin::kRestartSeconds);
    EXPECT_TRUE(offers->Coin->activeSelf());
    EXPECT_EQ(offers->MyCanvas->alpha, 1.0f);
    EXPECT_TRUE(offers->MyCanvas->interactable);
}

}  // namespace
}  // namespace cc
