/*
 * Fills the character's unlock panel with the widgets that show and unlock a car, and hands
 * references to them to a PlayerCarStatus component added to the same panel. The component gets
 * its own copy of the garage's cars and starts disabled, and the character receives a reference to
 * it at the end. Two smaller builders set up the view distances by memory and the closed fortune
 * wheel. The panel, the garage list and the cameras must be in place before these run, as they are
 * read once.
 */
#include "content/gameplay/car_status_ui.h"

#include "character/CharStats.h"
#include "content/frontend/fortune_wheel_ui.h"
#include "content/frontend/selection_ui.h"
#include "frontend/PlayerCarStatus.h"
#include "gameplay/GameController.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "props/GraphsControl.h"

namespace cc {

namespace {

// A child that is absent or has no RectTransform is passed over silently, so a renamed child
// simply keeps its old place.
void place(GameObject& panel, const char* name, Rect r) {
    if (Transform* t = panel.transform().find(name))
        if (auto* rt = t->gameObject().getComponent<RectTransform>()) rt->rect = r;
}

}  // namespace

// Without an unlock panel nothing is built and character.CarStatus stays as it was. Call it once
// per panel, since each call adds another component and another set of widgets.
void buildCarStatusPanel(World& w, const GameplayCatalogue& c, CharStats& character,
                         GameController& gc) {
    GameObject* panel = character.UnlockPanel.get();
    if (!panel) return;
    using namespace frontend;
    auto& status = panel->addComponent<PlayerCarStatus>();
    status.setEnabled(false);  // the character enables it at a locked car
    for (size_t i = 0; i < c.garage.size(); ++i) {
        PlayerAttrib p;
        // Assigns only the PlayerAttributes part of the entry; the lines below then set the object
        // and the car's name for this panel.
        static_cast<PlayerAttributes&>(p) = c.garage[i];
        p.PlayerObject = Ref<GameObject>();
        // Numbered by place in the garage, so the third car is "car_2" and reordering the garage
        // changes the names.
        p.Car = "car_" + std::to_string(i);
        status.Players.push_back(p);
    }

    // The panel grows to hold the stats; its title and two buttons move to fit.
    if (auto* rt = panel->getComponent<RectTransform>()) rt->rect = {510, 150, 900, 780};
    // The panel must already have an Image, while its RectTransform above is optional.
    panel->getComponent<Image>()->sprite = "RoundedPanel";
    place(*panel, "Title", {0, 20, 900, 80});
    place(*panel, "UnlockBtn", {40, 640, 400, 110});
    place(*panel, "BackBtn", {660, 640, 200, 110});

    GameObject& picture = ui::panel(w, "MyCar", *panel, {40, 120, 300, 200}, {1, 1, 1, 0.15f});
    status.MyCar = Ref<Image>(*picture.getComponent<Image>());
    // A reference, not a copy: the widgets stored through `s` have to end up in the component.
    Stats_Elements& s = status.Selection_UI;
    // Each row points at the fields that will hold its bar and its number, so one loop can build
    // all the rows and fill the right references.
    struct Row {
        const char* title;
        const char* bar;
        Ref<Image>* barRef;
        const char* text;
        Ref<Text>* textRef;
    };
    const Row rows[] = {
        {"TOP SPEED KM/H", "Speed_Bar", &s.Speed_Bar, "Speed_text", &s.Speed_text},
        {"HANDLING", "Handling_Bar", &s.Handling_Bar, "Handling_text", &s.Handling_text},
        {"0-100 KM/H S", "Acceleration_Bar", &s.Acceleration_Bar, "Acceleration_text",
         &s.Acceleration_text},
        {"NITRO", "NITRO", &s.NITRO, "NITRO_text", &s.NITRO_text},
    };
    for (int i = 0; i < 4; ++i) {
        // Rows start at 120, 190, 260 and 330. The last bar is at 370 and 14 high, ending at 384,
        // just above the price box at 400.
        const float y = 120.0f + float(i) * 70.0f;
        ui::label(w, rows[i].title, *panel, {380, y, 300, 36}, rows[i].title, 26,
                  TextAnchor::MiddleLeft);
        *rows[i].textRef = Ref<Text>(ui::label(w, rows[i].text, *panel, {700, y, 160, 36}, "0", 26,
                                               TextAnchor::MiddleRight));
        *rows[i].barRef =
            Ref<Image>(statBar(w, rows[i].bar, *panel, {380, y + 40, 480, 14}, kAccent));
    }

    GameObject& price = ui::panel(w, "priceObject", *panel, {40, 400, 400, 90}, kBackdrop);
    ui::label(w, "Caption", price, {20, 0, 180, 90}, "PRICE", 30, TextAnchor::MiddleLeft);
    s.playerPrice = Ref<Text>(
        ui::label(w, "playerPrice", price, {180, 0, 200, 90}, "0", 38, TextAnchor::MiddleRight));
    s.priceObject = Ref<GameObject>(price);

    // The handler is named by text, so renaming buyPlayer in PlayerCarStatus needs the same change
    // here.
    Button& buy = menuButton(w, "BuyButton", *panel, {40, 510, 400, 110}, "BUY", &status,
                             "buyPlayer", kAccent);
    GameObject& currency = w.createObject("Currency", &buy.transform());
    currency.addComponent<RectTransform>().rect = {20, 25, 60, 60};
    GameObject& icon = w.createObject("Icon", &currency.transform());
    icon.addComponent<RectTransform>().rect = {0, 0, 60, 60};
    icon.addComponent<Image>().color = {0.55f, 0.35f, 0.02f, 1};
    s.BuyButton = Ref<GameObject>(buy.gameObject());
    s.Currency = {"coin", "gem"};

    // Spans 400 to 620, the same space as the price box and BUY together, so they would overlap if
    // shown at once.
    Button& video = menuButton(w, "buywithWatchVideo", *panel, {40, 400, 400, 220},
                               "UNLOCK WITH VIDEOS", &status, "WatchVideoToUnlockCar", kBlue);
    // The caption moves to 30 to 110, leaving 120 to 200 for the count below it.
    if (Transform* cap = video.transform().find("Caption"))
        cap->gameObject().getComponent<RectTransform>()->rect = {0, 30, 400, 80};
    status.BuyBtntext =
        Ref<Text>(ui::label(w, "BuyBtntext", video.gameObject(), {0, 120, 400, 80}, "0 / 0", 42));
    s.buywithWatchVideo = Ref<GameObject>(video.gameObject());

    // Unlocked here: get in, as the enter button would.
    Button& play =
        menuButton(w, "PlayBtn", *panel, {40, 510, 400, 110}, "DRIVE", &gc, "EnterCar", kGo);
    // The click comes long after this function has returned, so the handler keeps copies of the
    // references and tests each one in case the panel or component is gone by then.
    Ref<GameObject> self(*panel);
    Ref<PlayerCarStatus> statusRef(status);
    play.onClick.addListener([self, statusRef] {
        // Returns the component to its disabled starting state as the panel closes, ready to be
        // enabled at the next locked car.
        if (PlayerCarStatus* st = statusRef.get()) st->setEnabled(false);
        if (GameObject* p = self.get()) p->setActive(false);
    });
    s.PlayBtn = Ref<GameObject>(play.gameObject());

    GameObject& poor = ui::panel(w, "NotEnoughCurrency", *panel, {100, 300, 700, 160},
                                 {0.55f, 0.08f, 0.08f, 0.95f}, false);
    ui::label(w, "Text", poor, {0, 0, 700, 160}, "NOT ENOUGH CURRENCY", 44);
    s.NotEnoughCurrency = Ref<GameObject>(poor);

    // The link by which the character can enable the component that was disabled above.
    character.CarStatus = Ref<PlayerCarStatus>(status);
}

void buildGraphicsByMemory(World& w, GameController& gc, GameObject& sun) {
    GameObject& o = w.createObject("GraphsControl");
    auto& g = o.addComponent<GraphsControl>();
    // Up to 2200 MB, to 3800, to 4200, more: the city's far edge comes nearer on small phones.
    g.Cam_Far = {400, 550, 700, 900};
    // The car's camera comes before the walker's in the list. If one is absent it is skipped and
    // the other moves up. The `true` includes inactive objects, so a camera that is switched off
    // at build time is found too.
    for (const Ref<GameObject>& eye : {gc.Rcc_cam, gc.TpsCam})
        if (GameObject* e = eye.get())
            if (auto* cam = e->getComponentInChildren<Camera>(true)) g.cam.emplace_back(*cam);
    if (auto* light = sun.getComponent<Light>()) g.Light.emplace_back(*light);
}

GameObject& buildGameplayWheel(World& w) {
    FortuneWheelOptions o;
    o.active = false;
    return *buildFortuneWheel(w, o).root;
}

}  // namespace cc
