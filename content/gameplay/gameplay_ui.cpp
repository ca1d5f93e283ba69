/*
 * Builds the gameplay scene's screen interface as three canvases: the HUD, the dialogs and the
 * loading screen. Nothing here decides when a panel appears. The helpers create the widgets,
 * attach listeners, and store references in GameController, which the buttons call back by method
 * name. Panels that belong to levels and water travel in the returned GameplayUi instead, so the
 * level builder can use them, and the first offer panel is in both. The helpers must run before
 * the result is filled in, because one of its pointers is read back from the controller.
 */
#include "content/gameplay/gameplay_ui.h"

#include "content/gameplay/ui_parts.h"
#include "content/gameplay/vehicle_hud_ui.h"
#include "frontend/LoadScene.h"
#include "gameplay/GameController.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "profile/CashUpdate.h"
#include "vehicle_hud/TouchButtonController.h"

namespace cc {

namespace {

constexpr Color kPanel{0.05f, 0.07f, 0.12f, 0.88f};
// Alpha is zero, so a banner's panel is invisible and only its large text shows over the scene.
constexpr Color kBanner{0.0f, 0.0f, 0.0f, 0.0f};

// The jump and ramp buttons with their counters, and the air-time readout.
void stunts(World& w, GameObject& car, GameController& gc) {
    // The last argument is the name of the controller method to call, passed as text. Renaming
    // such a method means changing the string here too, since the compiler can't connect the two.
    Button& jump = ui::button(w, "JumpBtn", car, {1440, 460, 200, 170}, "JUMP", &gc, "CarJump");
    gc.JumpBtn = Ref<Button>(jump);
    gc.JUMPValue =
        Ref<Text>(ui::label(w, "JUMPValue", jump.gameObject(), {120, 0, 80, 50}, "0", 30));
    // A child of the jump button, so it moves and hides with it. It covers the button's lowest
    // strip: 120 + 50 reaches the full height of 170.
    GameObject& noJumps =
        ui::panel(w, "JumpPurBtn", jump.gameObject(), {0, 120, 200, 50}, kPanel, false);
    gc.JumpPurBtn = Ref<GameObject>(noJumps);
    ui::label(w, "Text", noJumps, {0, 0, 200, 50}, "+3", 30);

    // Named as the desktop's ramp key (T) looks for it.
    Button& ramp =
        ui::button(w, "RampBtn", car, {1200, 760, 200, 170}, "RAMP", &gc, "RampButtonClick");
    gc.rampBtn = Ref<GameObject>(ramp.gameObject());
    gc.RampBtnText =
        Ref<Text>(ui::label(w, "RampBtnText", ramp.gameObject(), {120, 0, 80, 50}, "3", 30));
    GameObject& fill =
        ui::panel(w, "RampFillImage", ramp.gameObject(), {0, 150, 200, 20}, {0.2f, 0.7f, 1, 1});
    Image& fillImage = *fill.getComponent<Image>();
    // A filled image draws only the share given by its fill amount, so the bar can shrink without
    // its rectangle changing. At 0.5 this 200-wide strip shows 100 units.
    fillImage.type = ImageType::Filled;
    fillImage.fillMethod = FillMethod::Horizontal;
    gc.RampFillImage = Ref<Image>(fillImage);
    // Takes exactly the same rectangle as the ramp button, so the two are meant to alternate. It
    // is switched off below, which leaves the ramp button uncovered at the start; code that shows
    // one should hide the other.
    gc.RewardVideobtn = Ref<GameObject>(
        ui::button(w, "RewardVideobtn", car, {1200, 760, 200, 170}, "+3 RAMPS", &gc, "RampAd")
            .gameObject());
    gc.RewardVideobtn->setActive(false);

    GameObject& air = ui::panel(w, "AirTimeTxtOBj", car, {760, 140, 400, 90}, kPanel, false);
    gc.AirTimeTxtOBj = Ref<GameObject>(air);
    ui::label(w, "Title", air, {0, 0, 200, 90}, "AIR", 36);
    gc.AirTimeTxt = Ref<Text>(ui::label(w, "AirTimeTxt", air, {200, 0, 200, 90}, "0", 48));
}

// The speed-trap results: the captured speed with its OK button, and the too-slow bar.
void speedPanels(World& w, GameObject& dialogs, GameController& gc) {
    GameObject& capture =
        ui::panel(w, "CaptureSpeedPanel", dialogs, {660, 300, 600, 400}, kPanel, false);
    gc.CaptureSpeedPanel = Ref<GameObject>(capture);
    ui::label(w, "Title", capture, {0, 20, 600, 80}, "SPEED CAPTURED", 48);
    // The captured and required speeds are two labels laid edge to edge: this one starts at 60 and
    // is 260 wide, and the next starts at 320. The slash belongs to the second text, so together
    // they read like "0/0". The too-slow bar does the same at 260 + 180 = 440.
    gc.CapturedSpeed =
        Ref<Text>(ui::label(w, "CapturedSpeed", capture, {60, 120, 260, 120}, "0", 80));
    gc.RequireSpeed =
        Ref<Text>(ui::label(w, "RequireSpeed", capture, {320, 120, 220, 120}, "/0", 56));
    ui::button(w, "OkBtn", capture, {150, 280, 300, 90}, "OK", &gc, "CaptureOKAD");

    GameObject& slow = ui::panel(w, "SlowSpeedBar", dialogs, {660, 40, 600, 100}, kPanel, false);
    gc.SlowSpeedBar = Ref<GameObject>(slow);
    ui::label(w, "Title", slow, {0, 0, 260, 100}, "TOO SLOW", 36);
    gc.CapSlowSpeed = Ref<Text>(ui::label(w, "CapSlowSpeed", slow, {260, 0, 180, 100}, "0", 48));
    gc.Req = Ref<Text>(ui::label(w, "Req", slow, {440, 0, 160, 100}, "/0", 40));
}

// Splits the HUD into two sibling groups, so each can be switched without touching the other or
// the top bar, which hangs directly on the HUD. The jump, ramp and exit buttons all sit in the
// first group and go away with it.
void carHud(World& w, GameObject& hud, GameController& gc) {
    GameObject& car = w.createObject("MyCanvas", &hud.transform());
    gc.MyCanvas = Ref<CanvasGroup>(car.addComponent<CanvasGroup>());
    // The driving buttons are built elsewhere. The object that comes back is the one the NOS
    // counter is parented to, so the counter follows that button.
    GameObject& nosButton = buildDrivingButtons(w, car).gameObject();
    gc.NOSValue = Ref<Text>(ui::label(w, "NOSValue", nosButton, {120, 0, 80, 50}, "0", 30));
    stunts(w, car, gc);
    gc.ExitBtn = Ref<GameObject>(
        ui::button(w, "ExitBtn", car, {1700, 200, 180, 90}, "EXIT", &gc, "ExitCar").gameObject());

    // Created empty and switched off; the controller keeps its group so that it can be reached
    // later.
    GameObject& tps = w.createObject("MyCanvasTps", &hud.transform());
    gc.MyCanvasTps = Ref<CanvasGroup>(tps.addComponent<CanvasGroup>());
    tps.setActive(false);
}

void topBar(World& w, GameObject& hud, GameController& gc) {
    ui::button(w, "PauseBtn", hud, {40, 40, 120, 90}, "II", &gc, "gamePause");
    GameObject& coins = ui::panel(w, "CoinsPanel", hud, {1500, 40, 380, 80}, kPanel);
    Text& coinsText = ui::label(w, "CoinsLabel", coins, {0, 0, 380, 80}, "0", 40);
    // The controller gets no reference to the coin text. The label carries its own CashUpdate,
    // which is pointed back at the same label.
    auto& cash = coinsText.gameObject().addComponent<CashUpdate>();
    cash.cash = true;
    cash.CashText = Ref<Text>(coinsText);

    // Centred on the 1920-wide layout: 810 plus half of 300 is 960. Keep that sum when changing
    // the width.
    GameObject& timer = ui::panel(w, "Timer", hud, {810, 30, 300, 90}, kPanel, false);
    gc.Game_Elements.Timer = Ref<GameObject>(timer);
    gc.Game_Elements.Timer_txt =
        Ref<Text>(ui::label(w, "Timer_txt", timer, {0, 0, 300, 90}, "00:00", 56));

    GameObject& start = ui::panel(w, "StartTimer", hud, {860, 300, 200, 120}, kPanel, false);
    ui::label(w, "Text", start, {0, 0, 200, 120}, "READY", 48);
    gc.StartTimer = Ref<GameObject>(start);
    GameObject& toy = ui::panel(w, "ObjectiveMisiionToy", hud, {40, 160, 420, 80}, kPanel, false);
    ui::label(w, "Text", toy, {0, 0, 420, 80}, "Deliver the toy car", 32);
    gc.ObjectiveMisiionToy = Ref<GameObject>(toy);
}

GameObject& banner(World& w, const std::string& name, GameObject& parent, const std::string& text,
                   Color color) {
    GameObject& o = ui::panel(w, name, parent, {460, 380, 1000, 200}, kBanner, false);
    Text& t = ui::label(w, "Text", o, {0, 0, 1000, 200}, text, 96);
    t.color = color;
    return o;
}

void levelDialogs(World& w, GameObject& dialogs, GameController& gc) {
    Game_Dialogues& d = gc.Game_Elements;
    // The banners are objects of their own, apart from the result panels below, so the controller
    // can show a banner without its panel or the reverse.
    d.levelCompleteText = Ref<GameObject>(
        banner(w, "levelCompleteText", dialogs, "LEVEL COMPLETE", {1, 0.85f, 0.2f, 1}));
    d.levelFailedText =
        Ref<GameObject>(banner(w, "levelFailedText", dialogs, "LEVEL FAILED", {1, 0.25f, 0.2f, 1}));

    GameObject& complete =
        ui::panel(w, "LevelComplete", dialogs, {560, 200, 800, 680}, kPanel, false);
    d.LevelComplete = Ref<GameObject>(complete);
    ui::label(w, "Title", complete, {0, 30, 800, 100}, "LEVEL COMPLETE", 64);
    // Each reward row is a panel holding its own number, so a level that pays only one currency
    // can hide the other row whole. The rows are at fixed places, so hiding one does not move the
    // other.
    GameObject& coinsRow = ui::panel(w, "gameCompleteRewardCoinsObj", complete,
                                     {150, 170, 500, 100}, {0.2f, 0.2f, 0.25f, 0.9f});
    d.gameCompleteRewardCoinsObj = Ref<GameObject>(coinsRow);
    ui::label(w, "Icon", coinsRow, {0, 0, 200, 100}, "COINS", 36);
    d.levelCompleteReward =
        Ref<Text>(ui::label(w, "levelCompleteReward", coinsRow, {200, 0, 300, 100}, "0", 56));
    GameObject& gemsRow = ui::panel(w, "gameCompleteRewardGemsObj", complete, {150, 290, 500, 80},
                                    {0.2f, 0.2f, 0.25f, 0.9f}, false);
    d.gameCompleteRewardGemsObj = Ref<GameObject>(gemsRow);
    d.levelCompleteGem =
        Ref<Text>(ui::label(w, "levelCompleteGem", gemsRow, {0, 0, 500, 80}, "0", 40));
    d.doubleRewardBtn =
        Ref<GameObject>(ui::button(w, "doubleRewardBtn", complete, {150, 400, 500, 100},
                                   "WATCH VIDEO: x3", &gc, "doubleRewardBtn")
                            .gameObject());
    ui::button(w, "NextBtn", complete, {80, 540, 300, 100}, "NEXT", &gc, "NextBtn");
    ui::button(w, "MainMenuBtn", complete, {420, 540, 300, 100}, "MENU", &gc, "mainMenu");

    GameObject& failed = ui::panel(w, "LevelFailed", dialogs, {560, 250, 800, 500}, kPanel, false);
    d.LevelFailed = Ref<GameObject>(failed);
    ui::label(w, "Title", failed, {0, 40, 800, 120}, "LEVEL FAILED", 72);
    ui::button(w, "RestartBtn", failed, {80, 330, 300, 100}, "RETRY", &gc, "restart");
    ui::button(w, "MainMenuBtn", failed, {420, 330, 300, 100}, "MENU", &gc, "mainMenu");

    GameObject& pause = ui::panel(w, "PauseMenu", dialogs, {610, 200, 700, 680}, kPanel, false);
    d.PauseMenu = Ref<GameObject>(pause);
    ui::label(w, "Title", pause, {0, 30, 700, 100}, "PAUSED", 64);
    ui::button(w, "ResumeBtn", pause, {150, 160, 400, 100}, "RESUME", &gc, "resume");
    ui::button(w, "RestartBtn", pause, {150, 290, 400, 100}, "RESTART", &gc, "restart");
    ui::button(w, "MainMenuBtn", pause, {150, 420, 400, 100}, "MAIN MENU", &gc, "mainMenu");
    GameObject& volume = w.createObject("volumeSlider", &pause.transform());
    volume.addComponent<RectTransform>().rect = {150, 560, 400, 60};
    Slider& slider = volume.addComponent<Slider>();
    // The new value is dropped because ChangeVolume takes no argument; the reference stored just
    // below is how the controller can reach the slider. The listener holds the controller by
    // reference, so the controller has to outlive the slider.
    slider.onValueChanged.addListener([&gc](float) { gc.ChangeVolume(); });
    gc.volumeSlider = Ref<Slider>(slider);

    GameObject& park = ui::panel(w, "ParkComple", dialogs, {560, 250, 800, 520}, kPanel, false);
    gc.ParkComple = Ref<GameObject>(park);
    ui::label(w, "Title", park, {0, 30, 800, 100}, "WELL DONE!", 64);
    // This amount and the one on the video button are fixed text with no reference kept, so a
    // change to the parking reward must be repeated here.
    ui::label(w, "Reward", park, {0, 140, 800, 80}, "+400 COINS", 48);
    ui::button(w, "DoubleBtn", park, {150, 250, 500, 100}, "WATCH VIDEO: +800", &gc,
               "doubleRewardPark");
    Button& ok = ui::button(w, "OkBtn", park, {250, 380, 300, 100}, "OK");
    // This button only closes its panel and needs no controller method. Capturing the local
    // reference is sound after the function returns, because the lambda refers to the panel object
    // itself.
    ok.onClick.addListener([&park] { park.setActive(false); });
}

// Makes an offer with a text and two buttons that do nothing yet; whoever uses the prompt finds
// them by the names "PlayBtn" and "NoBtn" and adds listeners. Pass `text` to get the label for
// later changes, or leave it null when the title is fixed. All prompts share one rectangle, so two
// shown together would overlap.
GameObject& prompt(World& w, const std::string& name, GameObject& parent, const std::string& title,
                   Text** text = nullptr) {
    GameObject& p = ui::panel(w, name, parent, {560, 540, 800, 300}, kPanel, false);
    Text& t = ui::label(w, "objectiveText", p, {20, 20, 760, 120}, title, 40);
    if (text) *text = &t;
    ui::button(w, "PlayBtn", p, {120, 170, 260, 100}, "PLAY");
    ui::button(w, "NoBtn", p, {420, 170, 260, 100}, "NO THANKS");
    return p;
}

void offerPanels(World& w, GameObject& dialogs, GameController& gc) {
    Game_Dialogues& d = gc.Game_Elements;
    Text* objective = nullptr;
    d.objectivePanel =
        Ref<GameObject>(prompt(w, "objectivePanel", dialogs, "Free drive", &objective));
    // The pointer is set by the prompt call above, so this has to stay a later statement.
    d.objectiveText = Ref<Text>(*objective);
    GameObject& wood = prompt(w, "objectivePanel_Woodramp", dialogs, "Wooden ramp challenge");
    d.objectivePanel_Woodramp = Ref<GameObject>(wood);
    // The wooden ramp's offer is wired here because it isn't part of GameplayUi, unlike the
    // free-drive, race and mega ramp prompts, whose buttons are left unwired in this function. The
    // names looked up must stay those that prompt gives its buttons.
    wood.transform().find("PlayBtn")->gameObject().getComponent<Button>()->onClick.addListener(
        gc, "AcceptMissionWoodRamp");
    wood.transform().find("NoBtn")->gameObject().getComponent<Button>()->onClick.addListener(
        gc, "DeclineMissionWoodRamp");

    // The side missions' offers: content/gameplay/missions_ui.cpp.
}

void loadingScreen(World& w, GameController& gc) {
    GameObject& screen = ui::canvas(w, "LoadingScreen", 100);
    // Above the HUD at 0 and the dialogs at 10, so loading covers both.
    screen.getComponent<Canvas>()->sortingOrder = 100;
    GameObject& back = ui::panel(w, "Panel", screen, {0, 0, 1920, 1080}, {0.02f, 0.03f, 0.06f, 1});
    ui::label(w, "Title", back, {0, 380, 1920, 120}, "LOADING", 72);
    GameObject& bar = ui::panel(w, "FillImage", back, {460, 560, 1000, 40}, {0.2f, 0.7f, 1, 1});
    Image& fill = *bar.getComponent<Image>();
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    // Starts empty to agree with the "0%" text. The loader moves both through the references set
    // below; at 0.3 the 1000-wide bar shows 300 units.
    fill.setFillAmount(0);
    auto& loader = screen.addComponent<LoadScene>();
    loader.FillImage = Ref<Image>(fill);
    loader.ProgressText =
        Ref<Text>(ui::label(w, "ProgressText", back, {0, 620, 1920, 80}, "0%", 44));
    screen.setActive(false);
    gc.Game_Elements.LoadingScreen = Ref<GameObject>(screen);
}

}  // namespace

// Call this before the levels are built, since they take the result. The returned pointers are
// plain and own nothing: the objects belong to the world and are valid only as long as it keeps
// them.
GameplayUi buildGameplayUi(World& w, GameController& gc) {
    GameplayUi out;
    GameObject& hud = ui::canvas(w, "Hud", 0);
    gc.Hud = Ref<CanvasGroup>(hud.addComponent<CanvasGroup>());
    out.hud = &hud;
    carHud(w, hud, gc);
    topBar(w, hud, gc);

    GameObject& dialogs = ui::canvas(w, "Dialogs", 10);
    out.dialogs = &dialogs;
    levelDialogs(w, dialogs, gc);
    offerPanels(w, dialogs, gc);
    speedPanels(w, dialogs, gc);
    // Filled in by offerPanels, so reading it any earlier would give no panel.
    out.objectivePanel = gc.Game_Elements.objectivePanel.get();
    out.racePrompt = &prompt(w, "RacePrompt", dialogs, "Race! Beat the other cars to the line");
    out.megaRampPrompt = &prompt(w, "MegaRampPrompt", dialogs, "Mega ramp: land the jump");

    GameObject& defeat = ui::panel(w, "Defeat_panel", dialogs, {610, 120, 700, 160}, kPanel, false);
    ui::label(w, "Text", defeat, {0, 0, 700, 100}, "Back to the shore...", 44);
    out.defeatPanel = &defeat;
    GameObject& fill =
        ui::panel(w, "Fill_parking", dialogs, {760, 160, 400, 40}, {0.2f, 0.9f, 0.3f, 1}, false);
    Image& fillImage = *fill.getComponent<Image>();
    fillImage.type = ImageType::Filled;
    fillImage.fillMethod = FillMethod::Horizontal;
    // Hands out the image rather than its object, because progress is shown by changing the fill
    // amount.
    out.parkingFill = &fillImage;

    loadingScreen(w, gc);
    return out;
}

}  // namespace cc
