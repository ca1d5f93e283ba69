// The main menu scene: the menu canvas and its dialogs, the profile panel,
// the daily reward calendar, the short loading panel, the loading screen and
// the fortune wheel's panel.
#include <fmt/format.h>

#include "content/frontend/fortune_wheel_ui.h"
#include "content/frontend/frontend_scenes.h"
#include "content/frontend/frontend_ui.h"
#include "content/prefabs/services_prefab.h"
#include "frontend/FakeLoadForAD.h"
#include "frontend/GraphicSetting.h"
#include "frontend/LoadScene.h"
#include "frontend/MainMenu.h"
#include "frontend/Scenes.h"
#include "frontend/ShopManager.h"
#include "platform/rendering.h"
#include "profile/CashUpdate.h"
#include "rewards/RewardTimer.h"

namespace cc {

namespace {

using namespace frontui;

// Addresses of the menu's link buttons.
constexpr const char* kRateUrl = "https://citycruise.example/rate";
constexpr const char* kMoreGamesUrl = "https://citycruise.example/games";
constexpr const char* kPrivacyUrl = "https://citycruise.example/privacy";

// A small highlight frame inside a choice button, shown on the chosen one.
Ref<GameObject> glow(World& w, GameObject& button, Rect r) {
    // Only the size of `r` is used, as the strip is placed inside the button: on a 320 by 100
    // button it starts at y 90 and fills the bottom 10 units.
    GameObject& g = card(w, "Glow", button, {0, r.height - 10, r.width, 10}, kAccent);
    // Kept out of hit testing so the strip does not get in the way of presses on its button.
    g.getComponent<Image>()->raycastTarget = false;
    g.setActive(false);
    return Ref<GameObject>(g);
}

// `coins` picks the caption, the icon colour and the half of CashUpdate in use: that flag is set
// and its text reference points at the value label. The other flag and reference stay as
// constructed, so one chip follows one balance.
void balance(World& w, GameObject& parent, const std::string& name, Rect r, bool coins) {
    GameObject& chip = card(w, name, parent, r, {0.08f, 0.11f, 0.18f, 0.95f});
    GameObject& icon = card(w, "Icon", chip, {18, (r.height - 44) / 2, 44, 44},
                            coins ? kAccent : Color{0.35f, 0.85f, 1, 1});
    icon.getComponent<Image>()->raycastTarget = false;
    text(w, "Label", chip, {76, 0, 140, r.height}, coins ? "COINS" : "GEMS", 26,
         TextAnchor::MiddleLeft, {0.7f, 0.75f, 0.85f, 1});
    // At width 330 the box runs from 150 to 308, 22 units short of the edge. Right alignment lets
    // longer numbers grow to the left.
    Text& value =
        text(w, "Value", chip, {150, 0, r.width - 172, r.height}, "0", 40, TextAnchor::MiddleRight);
    auto& label = chip.addComponent<CashUpdate>();
    (coins ? label.cash : label.gems) = true;
    (coins ? label.CashText : label.GemsText) = Ref<Text>(value);
}

// Builds the settings dialog. The slider and the steering row call the menu, while the graphics
// row calls its own GraphicSetting. `modal` returns the outer object and sets `box` to the inner
// one, and the controls are placed relative to that box.
void settings(World& w, GameObject& canvas, MainMenu& menu) {
    GameObject* box = nullptr;
    GameObject& dialog =
        modal(w, "SettingDialogue", canvas, {360, 140, 1200, 800}, "SETTINGS", &box);
    text(w, "MusicLabel", *box, {80, 140, 300, 60}, "MUSIC", 36, TextAnchor::MiddleLeft);
    GameObject& sliderObject = w.createObject("volumeSlider", &box->transform());
    sliderObject.addComponent<RectTransform>().rect = {380, 140, 720, 60};
    Slider& slider = sliderObject.addComponent<Slider>();
    // Set without notifying and before the listener is attached, so building the dialog does not
    // call ChangeVolume.
    slider.setValueWithoutNotify(1.0f);
    slider.onValueChanged.addListener(menu, "ChangeVolume");
    menu.volumeSlider = Ref<Slider>(slider);

    text(w, "ControlsLabel", *box, {80, 250, 1040, 60}, "STEERING", 36, TextAnchor::MiddleLeft);
    const char* schemes[] = {"BUTTONS", "WHEEL", "TILT"};
    for (int i = 0; i < 3; ++i) {
        // The buttons start at 80, 440 and 800. The last ends at 1120, leaving the same 80 units
        // on the right of the 1200 wide box.
        const Rect r{80.0f + 360.0f * float(i), 320, 320, 100};
        Button& b = button(w, fmt::format("ControlBtn_{}", i), *box, r, schemes[i], &menu,
                           "control_Change", i, kGrey);
        // Pushed in button order, so controls[i] is the highlight of the button that sends i to
        // control_Change. Reordering the captions alone would change what a button says but not
        // the index it sends.
        menu.controls.push_back(glow(w, b.gameObject(), r));
    }

    text(w, "GraphicsLabel", *box, {80, 460, 1040, 60}, "GRAPHICS", 36, TextAnchor::MiddleLeft);
    // On the canvas, not the hidden dialog: the stored choice applies as the menu opens.
    auto& graphics = canvas.addComponent<GraphicSetting>();
    const char* levels[] = {"LOW", "MEDIUM", "HIGH"};
    for (int i = 0; i < 3; ++i) {
        const Rect r{80.0f + 360.0f * float(i), 530, 320, 100};
        Button& b = button(w, fmt::format("GraphicBtn_{}", i), *box, r, levels[i], &graphics,
                           "controlSet", i, kGrey);
        graphics.GLOW.push_back(glow(w, b.gameObject(), r));
    }
    button(w, "CloseBtn", *box, {400, 670, 400, 100}, "<b>DONE</b>", &menu, "InitializeUI", {},
           kAccent, kDarkText);
    menu.SettingDialogue = Ref<GameObject>(dialog);
}

// Only YES calls Exit. NO calls InitializeUI, as the close buttons of the settings and the shop
// do, so backing out of these dialogs takes one path through the menu.
void exitDialog(World& w, GameObject& canvas, MainMenu& menu) {
    GameObject* box = nullptr;
    GameObject& dialog = modal(w, "ExitDialogue", canvas, {560, 330, 800, 420}, "QUIT GAME?", &box);
    text(w, "Question", *box, {40, 120, 720, 100}, "Do you really want to leave City Cruise?", 34);
    button(w, "NoBtn", *box, {80, 270, 300, 100}, "<b>NO</b>", &menu, "InitializeUI", {}, kGreen);
    button(w, "YesBtn", *box, {420, 270, 300, 100}, "<b>YES</b>", &menu, "Exit", {}, kRed);
    menu.ExitDialogue = Ref<GameObject>(dialog);
}

// Builds the shop's tabs and pages around one shared index: what a tab sends to SelectPanel, its
// place in Glow and its page's place in Panels. A new tab needs an entry in `tabs`, a higher loop
// bound and its own case, or it gets the vehicles text.
void shop(World& w, GameObject& canvas, MainMenu& menu) {
    GameObject* box = nullptr;
    GameObject& dialog = modal(w, "Shop", canvas, {260, 110, 1400, 860}, "SHOP", &box);
    auto& manager = dialog.addComponent<ShopManager>();
    const char* tabs[] = {"COINS", "GEMS", "NITRO", "VEHICLES"};
    for (int i = 0; i < 4; ++i) {
        const Rect r{70.0f + 320.0f * float(i), 120, 300, 90};
        Button& b = button(w, fmt::format("TabBtn_{}", i), *box, r, tabs[i], &manager,
                           "SelectPanel", i, kGrey);
        manager.Glow.push_back(glow(w, b.gameObject(), r));
        // The pages all fill the same rectangle and so lie on top of each other. ShopManager holds
        // them in tab order to choose between them.
        GameObject& page = card(w, fmt::format("Page_{}", i), *box, {70, 240, 1260, 460},
                                {0.08f, 0.11f, 0.18f, 1});
        manager.Panels.push_back(Ref<GameObject>(page));
        switch (i) {
            case 0:
                // The amounts on the two video pages are plain text, not read from ShopManager, so
                // a changed payout needs a changed caption here.
                text(w, "Offer", page, {0, 60, 1260, 120}, "<b>500 COINS</b>", 64,
                     TextAnchor::MiddleCenter, kAccent);
                text(w, "Info", page, {0, 180, 1260, 60}, "Watch a short video", 34);
                button(w, "CoinVideoBtn", page, {430, 300, 400, 110}, "<b>WATCH VIDEO</b>",
                       &manager, "WatchVideoStoreCoin", {}, kAccent, kDarkText);
                break;
            case 1:
                text(w, "Offer", page, {0, 60, 1260, 120}, "<b>100 GEMS</b>", 64,
                     TextAnchor::MiddleCenter, {0.4f, 0.88f, 1, 1});
                text(w, "Info", page, {0, 180, 1260, 60}, "Watch a short video", 34);
                button(w, "GemVideoBtn", page, {430, 300, 400, 110}, "<b>WATCH VIDEO</b>", &manager,
                       "WatchVideoStoreGem", {}, kAccent, kDarkText);
                break;
            case 2:
                text(w, "Info", page, {60, 0, 1140, 460},
                     "Nitro charges come from the fortune wheel, the daily rewards and the "
                     "pickups in the city.",
                     36);
                break;
            default:
                text(w, "Info", page, {60, 0, 1140, 460},
                     "Unlock vehicles in the garage with coins, gems or videos.", 36);
                break;
        }
    }
    button(w, "CloseBtn", *box, {500, 730, 400, 100}, "<b>CLOSE</b>", &menu, "InitializeUI", {},
           kAccent, kDarkText);
    menu.Shop = Ref<GameObject>(dialog);
}

void rewardPanel(World& w, GameObject& canvas, MainMenu& menu) {
    GameObject* box = nullptr;
    GameObject& panel = modal(w, "REWARDPANEL", canvas, {610, 340, 700, 400}, "REWARD", &box);
    // Formatted once, while the scene is built, from the same constant as the free coins button,
    // so the offer and this message agree.
    text(w, "Message", *box, {0, 120, 700, 100},
         fmt::format("YOU GOT <color=yellow>{}</color> COINS!", MainMenu::kVideoCoins), 44);
    // OK calls a ClosePanel on this panel, not the menu's InitializeUI as the dialogs above do.
    auto& closer = panel.addComponent<ClosePanel>();
    button(w, "OkBtn", *box, {200, 260, 300, 100}, "<b>OK</b>", &closer, "Close", {}, kAccent,
           kDarkText);
    panel.setActive(false);
    menu.REWARDPANEL = Ref<GameObject>(panel);
}

void profilePanel(World& w, GameObject& canvas, MainMenu& menu) {
    GameObject* box = nullptr;
    GameObject& panel =
        modal(w, "ProfilePanel", canvas, {510, 200, 900, 680}, "YOUR PROFILE", &box);
    // Adds a label at `y` and an input box 56 units below it. For Name the label is at 120 and the
    // box runs from 176 to 266, clear of the Age label at 290.
    auto field = [&](const char* name, const char* label, const char* hint, float y, int limit) {
        text(w, std::string(name) + "Label", *box, {90, y, 720, 50}, label, 32,
             TextAnchor::MiddleLeft);
        GameObject& o = w.createObject(name, &box->transform());
        o.addComponent<RectTransform>().rect = {90, y + 56, 720, 90};
        InputField& f = o.addComponent<InputField>();
        f.placeholder = hint;
        f.setCharacterLimit(limit);
        return Ref<InputField>(f);
    };
    menu.Name = field("Name", "NAME", "Player", 120, 16);
    menu.Age = field("Age", "AGE", "Your age", 290, 3);
    button(w, "SaveBtn", *box, {90, 520, 340, 100}, "<b>SAVE</b>", &menu, "ProfileSave", {},
           kGreen);
    button(w, "CloseBtn", *box, {470, 520, 340, 100}, "<b>CONTINUE</b>", &menu, "ProfileOFF", {},
           kAccent, kDarkText);
    menu.ProfilePanel = Ref<GameObject>(panel);
}

// The short loading panel the calendar opens on its way out.
GameObject& fakeLoading(World& w, GameObject& canvas) {
    // Covers the whole 1920 by 1080 canvas. The loader sits on the panel and also refers to it,
    // and the caller gets the panel back to pass to the calendar and to reorder.
    GameObject& panel = card(w, "FakeLoadingScreen", canvas, {0, 0, 1920, 1080}, kBackdrop, false);
    text(w, "Title", panel, {0, 380, 1920, 140}, "<b>CITY CRUISE</b>", 110,
         TextAnchor::MiddleCenter, kAccent);
    text(w, "Loading", panel, {0, 700, 1920, 70}, "LOADING", 44);
    auto& loader = panel.addComponent<FakeLoadForAD>();
    loader.FillImage = Ref<Image>(progressBar(w, "BarFrame", panel, {410, 790, 1100, 44}));
    loader.ProgressText = Ref<Text>(text(w, "ProgressText", panel, {0, 850, 1920, 70}, "0%", 44));
    loader.Panel = Ref<GameObject>(panel);
    panel.setActive(false);
    return panel;
}

// Builds the calendar around one RewardTimer, which receives a button, a highlight and a tile for
// each day, plus its text labels. `fakeLoad` must exist already, because the timer keeps a
// reference to it.
void dailyReward(World& w, GameObject& canvas, MainMenu& menu, GameObject& fakeLoad) {
    GameObject* box = nullptr;
    GameObject& panel =
        modal(w, "DailyReward", canvas, {140, 120, 1640, 840}, "DAILY REWARDS", &box);
    auto& timer = panel.addComponent<RewardTimer>();
    // Display text only, read by day index. It needs at least RewardTimer::kDays entries, or
    // rewards[i] would read past the end.
    const char* rewards[] = {"200 COINS",  "400 COINS", "100 GEMS",  "5 NITRO",
                             "1000 COINS", "400 GEMS",  "7000 COINS"};
    for (int i = 0; i < RewardTimer::kDays; ++i) {
        // Tiles are 224 units apart: day 1 starts at 50, and day 7 at 50 + 224 * 6 = 1394, ending
        // at 1598 inside the 1640 wide box.
        const Rect r{50.0f + 224.0f * float(i), 150, 204, 400};
        GameObject& tile = card(w, fmt::format("Day_{}", i + 1), *box, r, {0.17f, 0.22f, 0.33f, 1});
        // Children by index: 2 the status text, 4 the claimed mark (the calendar relies on it).
        GameObject& g = card(w, "Glow", tile, {0, 0, r.width, 12}, kAccent);
        g.setActive(false);
        // Creation order sets the child index: Glow 0, Title 1, Status 2, Reward 3, ClaimedMark 4,
        // ClaimBtn 5. A new child belongs after the mark, or the indexed lookups would reach the
        // wrong object.
        text(w, "Title", tile, {0, 24, r.width, 50}, fmt::format("<b>DAY {}</b>", i + 1), 34);
        text(w, "Status", tile, {0, 300, r.width, 50}, "", 26, TextAnchor::MiddleCenter,
             {0.5f, 0.95f, 0.55f, 1});
        text(w, "Reward", tile, {0, 120, r.width, 120}, rewards[i], 32, TextAnchor::MiddleCenter,
             kAccent);
        // A black veil at 45 percent over the whole tile. It is made after the texts and before
        // the button, so it dims the texts but not the button.
        GameObject& mark =
            card(w, "ClaimedMark", tile, {0, 0, r.width, r.height}, {0.0f, 0.0f, 0.0f, 0.45f});
        mark.getComponent<Image>()->raycastTarget = false;
        mark.setActive(false);
        // The index sent counts from zero while the name and title count from one: the DAY 7
        // button calls ClaimReward with 6. The 17 centres the button, (204 - 170) / 2.
        Button& claim = button(w, "ClaimBtn", tile, {17, 300, 170, 80}, "<b>CLAIM</b>", &timer,
                               "ClaimReward", i, kAccent, kDarkText);
        claim.gameObject().setActive(false);
        // These three lists stay in step, one entry per day. Claimed holds the tile and not the
        // mark, which is why the child positions matter.
        timer.ClaimBtns.push_back(Ref<GameObject>(claim.gameObject()));
        timer.aCTIVATEDrEWARDiMG.push_back(Ref<GameObject>(g));
        timer.Claimed.push_back(Ref<GameObject>(tile));
    }
    text(w, "NextLabel", *box, {0, 580, 1640, 50}, "A NEW REWARD EVERY 24 HOURS", 30);
    timer.timeText = Ref<Text>(text(w, "timeText", *box, {0, 630, 1640, 70}, "", 52));
    button(w, "BackBtn", *box, {620, 720, 400, 100}, "<b>CONTINUE</b>", &timer, "back", {}, kAccent,
           kDarkText);

    GameObject* inner = nullptr;
    // Parented to the calendar panel, not the canvas, and made after its box, so it goes away with
    // the calendar and lies over the tiles.
    GameObject& doubled =
        modal(w, "DoubleRewardPanel", panel, {560, 340, 800, 400}, "DAILY REWARD", &inner);
    timer.DoubleReward = Ref<Text>(text(w, "DoubleReward", *inner, {40, 120, 720, 100}, "", 42));
    auto& closer = doubled.addComponent<ClosePanel>();
    button(w, "OkBtn", *inner, {250, 260, 300, 100}, "<b>OK</b>", &closer, "Close", {}, kAccent,
           kDarkText);
    doubled.setActive(false);
    timer.DoubleRewardPanel = Ref<GameObject>(doubled);
    timer.timeText2 = Ref<Text>(text(w, "timeText2", *box, {1240, 40, 360, 50}, "", 32,
                                     TextAnchor::MiddleRight, {0.7f, 0.75f, 0.85f, 1}));
    timer.FakeLoadingScreen = Ref<GameObject>(fakeLoad);
    panel.setActive(false);
    menu.DailyReward = Ref<GameObject>(panel);
}

// The fortune wheel's screen; its close button leaves through the menu, which remembers it.
GameObject& wheelScreen(World& w, MainMenu& menu) {
    FortuneWheelOptions options;
    options.name = "Fwheel";
    options.closeTarget = &menu;
    options.closeOperation = "SpinOff";
    return *buildFortuneWheel(w, options).root;
}

void loadingScreen(World& w, MainMenu& menu) {
    // A root with its own canvas, unlike the short loading panel. Its order of 100 puts it above
    // the menu's canvas, which keeps the default order.
    GameObject& screen = w.createObject("LoadingScreen");
    screen.addComponent<Canvas>().sortingOrder = 100;
    GameObject& panel = card(w, "Panel", screen, {0, 0, 1920, 1080}, kBackdrop, false);
    text(w, "Title", panel, {0, 380, 1920, 140}, "<b>CITY CRUISE</b>", 110,
         TextAnchor::MiddleCenter, kAccent);
    text(w, "Loading", panel, {0, 700, 1920, 70}, "LOADING", 44);
    auto& loader = screen.addComponent<LoadScene>();
    loader.FillImage = Ref<Image>(progressBar(w, "FillImage", panel, {410, 790, 1100, 44}));
    loader.ProgressText = Ref<Text>(text(w, "ProgressText", panel, {0, 850, 1920, 70}, "0%", 44));
    screen.setActive(false);
    menu.LoadingScreen = Ref<GameObject>(screen);
}

void buildMainMenu(World& w) {
    // After the splash these services already exist and are kept. A menu opened directly builds
    // them itself, and the checks prevent a second instance.
    if (!MaxSDK_Handler::Instance) prefabs::buildAdService(w);
    if (!SoundManager::instance) prefabs::buildSoundManager(w);

    GameObject& cam = w.createObject("Cam");
    Camera& camera = cam.addComponent<Camera>();
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = kBackdrop;

    // Created before the buttons, because the builders below bind its operations and fill its
    // references.
    auto& menu = w.createObject("MainMenu").addComponent<MainMenu>();
    menu.NextScene = Scenes::PlayerSelection;
    menu.Cam = Ref<GameObject>(cam);

    GameObject& canvas = w.createObject("Canvas");
    canvas.addComponent<Canvas>();
    menu.Canvas = Ref<GameObject>(canvas);
    // The first child of the canvas, so what is added later draws over it. The band and titles are
    // its children and stay behind the buttons too.
    GameObject& back = card(w, "Background", canvas, {0, 0, 1920, 1080}, kBackdrop, false);
    card(w, "Band", back, {0, 170, 1920, 250}, {0.09f, 0.13f, 0.22f, 1}, false);
    text(w, "Title", back, {0, 190, 1920, 160}, "<b>CITY CRUISE</b>", 130, TextAnchor::MiddleCenter,
         kAccent);
    text(w, "Subtitle", back, {0, 340, 1920, 60}, "OPEN WORLD DRIVING", 36);

    // Top bar: the profile on the left, balances on the right.
    Button& profile = button(w, "ProfileBtn", canvas, {40, 36, 440, 96}, "", &menu, "ProfileOn", {},
                             {0.08f, 0.11f, 0.18f, 0.95f});
    // The button's own caption is empty, and these two texts inside it take its place. The label
    // is fixed, while the menu can change the name through ProfileName.
    text(w, "Label", profile.gameObject(), {24, 6, 400, 36}, "PLAYER", 24, TextAnchor::MiddleLeft,
         {0.7f, 0.75f, 0.85f, 1});
    menu.ProfileName = Ref<Text>(text(w, "ProfileName", profile.gameObject(), {24, 40, 400, 50},
                                      "Player", 36, TextAnchor::MiddleLeft));
    balance(w, canvas, "CoinsLabel", {1180, 36, 330, 96}, true);
    balance(w, canvas, "GemsLabel", {1540, 36, 330, 96}, false);

    // The play column in the middle, the other choices around it.
    button(w, "PlayBtn", canvas, {710, 480, 500, 150}, "<b>PLAY</b>", &menu, "PlayBtn", {}, kAccent,
           kDarkText);
    button(w, "FreeCoinsBtn", canvas, {710, 660, 500, 100},
           fmt::format("FREE {} COINS", MainMenu::kVideoCoins), &menu, "WatchVIdeo", {}, kGreen);
    button(w, "SpinBtn", canvas, {710, 780, 500, 100}, "FORTUNE WHEEL", &menu, "SpinOn", {});
    // DialogueOpen gets the dialog as text, spelled like the object name given to `modal`. The
    // compiler cannot catch a mismatch, so rename both together.
    button(w, "ShopBtn", canvas, {240, 540, 380, 100}, "SHOP", &menu, "DialogueOpen",
           std::string("Shop"));
    button(w, "SettingsBtn", canvas, {240, 660, 380, 100}, "SETTINGS", &menu, "DialogueOpen",
           std::string("SettingDialogue"));
    button(w, "QuitBtn", canvas, {240, 780, 380, 100}, "EXIT", &menu, "DialogueOpen",
           std::string("ExitDialogue"), kRed);
    button(w, "RateBtn", canvas, {1300, 540, 380, 100}, "RATE US", &menu, "openLink",
           std::string(kRateUrl), kGrey);
    button(w, "MoreGamesBtn", canvas, {1300, 660, 380, 100}, "MORE GAMES", &menu, "openLink",
           std::string(kMoreGamesUrl), kGrey);
    button(w, "PrivacyBtn", canvas, {1300, 780, 380, 100}, "PRIVACY", &menu, "openLink",
           std::string(kPrivacyUrl), kGrey);

    // Later siblings draw over earlier ones, so the dialogs follow the buttons they cover.
    // fakeLoading must run before dailyReward, which takes its panel; that panel is then moved to
    // the end. Add further canvas panels before that move, or they would cover it.
    settings(w, canvas, menu);
    exitDialog(w, canvas, menu);
    shop(w, canvas, menu);
    rewardPanel(w, canvas, menu);
    GameObject& fakeLoad = fakeLoading(w, canvas);
    dailyReward(w, canvas, menu, fakeLoad);
    profilePanel(w, canvas, menu);
    // The fake loading panel draws over the calendar that opens it.
    fakeLoad.transform().setAsLastSibling();

    menu.Fwheel = Ref<GameObject>(wheelScreen(w, menu));
    loadingScreen(w, menu);
}

}  // namespace

// Only stores the builder under the scene's name; the objects are made when the world calls it.
// The lambda captures nothing, so it needs no caller data to stay alive.
void registerMainMenuScene(World& world) {
    world.registerScene(std::string(sceneName(Scenes::MainMenu)),
                        [](World& w, Scene&) { buildMainMenu(w); });
}

}  // namespace cc
