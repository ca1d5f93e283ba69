/*
 * Builds the screens that offer the side missions, show their progress and trade videos for
 * rewards, and hands references to them to the controller and to the AutoAdWithSpin and GE_VideoAd
 * components. Dialog panels start hidden, and most buttons name an operation on a target component
 * instead of calling it directly. The countdown has to follow the offer panels, because it takes
 * their references out of Game_Elements. The toy car panels are counted from LevelsDriveSaveCars,
 * so the toy cars must be in the controller before this runs.
 */
#include "content/gameplay/missions_ui.h"

#include <string>

#include "content/frontend/fortune_wheel_ui.h"
#include "content/gameplay/gameplay_ui.h"
#include "content/gameplay/ui_parts.h"
#include "gameplay/GameController.h"
#include "gameplay/MissionKinds.h"
#include "platform/ui.h"
#include "props/CoverCanvases.h"
#include "props/StartCountdown.h"
#include "rewards/AutoAdWithSpin.h"
#include "rewards/GE_VideoAd.h"

namespace cc {

namespace {

constexpr Color kPanel{0.05f, 0.07f, 0.12f, 0.88f};
constexpr Color kMark{0.2f, 0.8f, 0.3f, 1};

// Both buttons get the same arg, so accepting and declining each learn which offer they belong to;
// panels of a mission kind leave it at its default. The buttons lie evenly in the 800 wide panel:
// 120 free, 260 for PLAY, a gap of 40, 260 for NO THANKS, 120 free.
GameObject& offerPanel(World& w, const std::string& name, GameObject& parent,
                       const std::string& title, GameController& gc, const char* accept,
                       const char* decline, OperationArg arg = {}) {
    GameObject& p = ui::panel(w, name, parent, {560, 540, 800, 300}, kPanel, false);
    ui::label(w, "objectiveText", p, {20, 20, 760, 120}, title, 40);
    ui::button(w, "PlayBtn", p, {120, 170, 260, 100}, "PLAY", &gc, accept, arg);
    ui::button(w, "NoBtn", p, {420, 170, 260, 100}, "NO THANKS", &gc, decline, arg);
    return p;
}

// Relies on ui::panel having put an Image on the object, since the pointer is dereferenced at
// once.
Image& picture(World& w, const std::string& name, GameObject& parent, Rect rect) {
    GameObject& o = ui::panel(w, name, parent, rect, Color::white());
    return *o.getComponent<Image>();
}

// The mission table decides where each panel goes: offerPanelField is a pointer to member that
// picks the Game_Elements field to fill. Kinds without a panel name are skipped and their field is
// left alone.
void offers(World& w, GameObject& dialogs, GameController& gc) {
    for (const MissionKind& kind : missionKinds()) {
        if (!kind.offerPanel) continue;
        gc.Game_Elements.*kind.offerPanelField = Ref<GameObject>(
            offerPanel(w, kind.offerPanel, dialogs, kind.title, gc, kind.accept, kind.decline));
    }
    const MissionKind& toy = missionKind(MissionId::ToyCar);
    // All toy cars share one title and one pair of operations, so the index passed as the argument
    // is what tells the panels apart. With three cars the arguments are 0, 1 and 2, in the order
    // of LevelsDriveSaveCars.
    for (size_t g = 0; g < gc.LevelsDriveSaveCars.size(); ++g)
        gc.ObjectivePanelSaveCar.emplace_back(
            offerPanel(w, "ObjectivePanelSaveCar_" + std::to_string(g), dialogs, toy.title, gc,
                       toy.accept, toy.decline, int(g)));
}

// Where the toy car's objective shows (never at the same time), above the health bar.
void statusBoxes(World& w, GameObject& hud, GameController& gc) {
    // This box, the car box and the pet box take the same rectangle and all start hidden. Whoever
    // shows one must keep the other two off, or they are drawn over each other.
    GameObject& stat = ui::panel(w, "MissionStatObj", hud, {40, 160, 420, 90}, kPanel, false);
    gc.MissionStatObj = Ref<GameObject>(stat);
    gc.MissionTarget = Ref<Text>(ui::label(w, "MissionTarget", stat, {110, 0, 310, 90}, "0/3", 44));
    // The icon's holder has its own switch and starts off, so showing MissionStatObj alone gives
    // the count without a picture.
    GameObject& icon = ui::panel(w, "MissionStatfUEL", stat, {10, 5, 90, 80}, kPanel, false);
    gc.MissionStatfUEL = Ref<GameObject>(icon);
    gc.TargetImageFuel = Ref<Image>(picture(w, "TargetImageFuel", icon, {0, 0, 90, 80}));

    GameObject& car = ui::panel(w, "MissionStatObjCar", hud, {40, 160, 420, 90}, kPanel, false);
    gc.MissionStatObjCar = Ref<GameObject>(car);
    ui::label(w, "Text", car, {110, 0, 310, 90}, "FIND THIS CAR", 32);
    gc.TargetImage = Ref<Image>(picture(w, "TargetImage", car, {10, 5, 90, 80}));

    GameObject& pet = ui::panel(w, "MissionStatObjPET", hud, {40, 160, 420, 90}, kPanel, false);
    gc.MissionStatObjPET = Ref<GameObject>(pet);
    ui::label(w, "Text", pet, {110, 0, 310, 90}, "FIND THIS PET", 32);
    gc.TargetImagePeT = Ref<Image>(picture(w, "TargetImagePeT", pet, {10, 5, 90, 80}));

    // The start countdown counts the held car's five seconds.
    if (GameObject* start = gc.StartTimer.get())
        if (Transform* label = start->transform().find("Text"))
            if (Text* text = label->gameObject().getComponent<Text>())
                start->addComponent<StartCountdown>().Label = Ref<Text>(*text);
    // Drawn inside the toy car's objective box, so it shows and hides with it. If the controller
    // has no such box, CarSwapImage stays as it was.
    if (GameObject* toy = gc.ObjectiveMisiionToy.get())
        gc.CarSwapImage = Ref<Image>(picture(w, "CarSwapImage", *toy, {340, 5, 70, 70}));
    // 0-4 the wanted cars, 5-7 the pets, 8 cash and fuel, 10 nitro.
    gc.MissiionCarImages = {
        "wantedcar_0", "wantedcar_1", "wantedcar_2",  "wantedcar_3", "wantedcar_4",
        "pet_cat",     "pet_pitbull", "pet_doberman", "pickup_cash", "",
        "pickup_nitro"};
}

// The pages share the upper 300 units of the panel and start hidden, while one pair of buttons
// below serves them all. Accepting is therefore the same operation whichever page is showing, and
// each page shows the same kFreeCash amount.
void freeCash(World& w, GameObject& dialogs, AutoAdWithSpin& offers) {
    GameObject& panel = ui::panel(w, "FreeCashPanel", dialogs, {560, 250, 800, 520}, kPanel, false);
    offers.FreeCashPanel = Ref<GameObject>(panel);
    static const char* const pages[] = {"FREE CASH!",       "A GIFT FOR YOU", "COINS FOR A VIDEO",
                                        "FILL YOUR WALLET", "BONUS COINS",    "LUCKY DAY"};
    // The list of titles sets the number of pages: a further title also adds an entry to MyOffers.
    for (size_t i = 0; i < std::size(pages); ++i) {
        // The page's own colour is fully transparent, so the panel behind it stays visible.
        GameObject& page = ui::panel(w, "FreeCashOffer_" + std::to_string(i), panel,
                                     {0, 0, 800, 300}, {0, 0, 0, 0}, false);
        ui::label(w, "Title", page, {0, 30, 800, 100}, pages[i], 56);
        ui::label(w, "Amount", page, {0, 150, 800, 100},
                  "+" + std::to_string(AutoAdWithSpin::kFreeCash) + " COINS", 64);
        offers.MyOffers.emplace_back(page);
    }
    ui::button(w, "WatchBtn", panel, {80, 360, 320, 110}, "WATCH VIDEO", &offers, "FreeCashOnAd");
    ui::button(w, "NoBtn", panel, {420, 360, 300, 110}, "NO THANKS", &offers, "FreeCashPanelOff");
}

// Creates the component first and then gives it the objects it works with. HUD parts are found by
// name; one that is not there leaves its reference unset and the rest is still built.
void offerCountdown(World& w, const GameplayCatalogue& c, const GameplayUi& ui,
                    GameController& gc) {
    GameObject& root = w.createObject("AutoAdWithSpin");
    auto& offers = root.addComponent<AutoAdWithSpin>();
    offers.SpinTimeRemaining = c.missions.offerSeconds;
    GameObject& box = ui::panel(w, "SpinTime", *ui.hud, {180, 145, 300, 80}, kPanel);
    ui::label(w, "Title", box, {0, 0, 130, 80}, "OFFER IN", 26);
    // As the first frame will show it: just under the full time.
    const std::string first = AutoAdWithSpin::countdownText(c.missions.offerSeconds - 0.001f);
    offers.SpinTimeTxt = Ref<Text>(ui::label(w, "SpinTimeTxt", box, {130, 0, 170, 80}, first, 40));
    // Stands beside the time box, which ends at 180 + 300 = 480, with a gap of 10.
    GameObject& notice = ui::panel(w, "AdsLoad", *ui.hud, {490, 145, 300, 80}, kPanel, false);
    ui::label(w, "Text", notice, {0, 0, 300, 80}, "FREE CASH SOON", 30);
    offers.AdsLoad = Ref<GameObject>(notice);
    // Coin is set as soon as the panel is found; the burst also needs the label, because it is
    // added to the label's object.
    if (Transform* coins = ui.hud->transform().find("CoinsPanel")) {
        offers.Coin = Ref<GameObject>(coins->gameObject());
        if (Transform* label = coins->find("CoinsLabel"))
            offers.CoinAddEffect =
                Ref<UIParticleBurst>(label->gameObject().addComponent<UIParticleBurst>());
    }
    if (Transform* pause = ui.hud->transform().find("PauseBtn"))
        offers.PauseBg = Ref<GameObject>(pause->gameObject());
    offers.MyCanvas = gc.MyCanvas;
    freeCash(w, *ui.dialogs, offers);
    // Call n is mission kind n: the kinds with a panel of their own, in the table's order.
    for (const MissionKind& kind : missionKinds())
        if (kind.offerPanel) offers.Missions.push_back(gc.Game_Elements.*kind.offerPanelField);
    // The wheel the countdown opens; closing it puts the player back in play.
    FortuneWheelOptions wheel;
    wheel.name = "SpinWheel";
    wheel.closeTarget = &offers;
    wheel.closeOperation = "Back";
    GameObject& spin = *buildFortuneWheel(w, wheel).root;
    // The wheel takes the whole screen: the play screens stop drawing under it.
    auto& cover = spin.addComponent<CoverCanvases>();
    // A screen that is absent or has no Canvas is left out. The phone is looked up once, here, so
    // one created later is not added by this loop.
    for (GameObject* screen : {ui.hud, ui.dialogs, w.resolve("Phone")})
        if (Canvas* canvas = screen ? screen->getComponent<Canvas>() : nullptr)
            cover.covered.emplace_back(*canvas);
    offers.SpinWheel = Ref<GameObject>(spin);
}

void videoLadder(World& w, const GameplayUi& ui) {
    GameObject& panel =
        ui::panel(w, "VideoAdPanel", *ui.dialogs, {360, 240, 1200, 560}, kPanel, false);
    ui::label(w, "Title", panel, {0, 20, 1200, 90}, "FREE GIFTS", 56);
    auto& ladder = panel.addComponent<GE_VideoAd>();
    // Five buttons just fill the 1200 wide panel: button 4 starts at 40 + 4 * 230 = 960 and ends
    // at 1160, leaving the same margin of 40 as on the left.
    for (int i = 0; i < GE_VideoAd::kVideos; ++i) {
        const GE_VideoAd::Reward& reward = GE_VideoAd::kRewards[size_t(i)];
        // Coins take precedence: the gems are shown only when the coins are zero.
        const std::string amount = reward.coins ? std::to_string(reward.coins) + " COINS"
                                                : std::to_string(reward.gems) + " GEMS";
        // Objects count from 0 but operations from 1, so VideoAdBtn_0 calls RewardVideo1.
        Button& b = ui::button(w, "VideoAdBtn_" + std::to_string(i), panel,
                               {40.0f + 230.0f * float(i), 140, 200, 260}, "", &ladder,
                               "RewardVideo" + std::to_string(i + 1));
        // Nothing in this function makes the button pressable again; that is left to the ladder.
        b.interactable = false;
        // Children in the ladder's order: 0 available, 1 to 3 the face, 4 done.
        GameObject& face = b.gameObject();
        face.transform().find("Caption")->gameObject().setActive(false);
        // The order of creation matters. With Caption as the first child, the list becomes
        // Caption, Available, Amount, Video, Done; moving Caption to index 3 gives Available 0,
        // Amount 1, Video 2, Caption 3 and Done 4.
        ui::panel(w, "Available", face, {0, 220, 200, 40}, kMark, false);
        ui::label(w, "Amount", face, {0, 40, 200, 80}, amount, 34);
        ui::label(w, "Video", face, {0, 130, 200, 60}, "VIDEO " + std::to_string(i + 1), 28);
        // Uses the same strip as Available, and both start hidden, so only one of them should be
        // switched on at a time.
        ui::label(w, "Done", face, {0, 220, 200, 40}, "DONE", 30).gameObject().setActive(false);
        // The caption made by the button builder goes last but one: it is hidden.
        face.transform().find("Caption")->setSiblingIndex(3);
        ladder.VideoAdBtns.emplace_back(b);
    }
    Button& close = ui::button(w, "CloseBtn", panel, {450, 440, 300, 90}, "CLOSE");
    // Both listeners keep a reference to the panel and run long after this function has returned,
    // so the panel must live as long as the CLOSE and GIFTS buttons.
    close.onClick.addListener([&panel] { panel.setActive(false); });
    Button& open = ui::button(w, "GiftsBtn", *ui.hud, {40, 600, 180, 80}, "GIFTS");
    open.onClick.addListener([&panel] { panel.setActive(true); });
}

}  // namespace

// Both ui.dialogs and ui.hud must be set. StartTimer and ObjectiveMisiionToy are optional, but
// have to be in the controller by now to get their additions.
void buildMissionUi(World& w, const GameplayCatalogue& c, const GameplayUi& ui,
                    GameController& gc) {
    offers(w, *ui.dialogs, gc);
    statusBoxes(w, *ui.hud, gc);
    offerCountdown(w, c, ui, gc);
    videoLadder(w, ui);
}

}  // namespace cc
