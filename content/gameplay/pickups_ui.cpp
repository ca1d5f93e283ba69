/*
 * Creates the scene objects for pickups and speed traps, and the HUD parts that answer them.
 * Pickups and traps become trigger colliders with a visible look in child objects, placed under
 * roots the game controller supplies. The HUD side creates Coll_Controller and ScoreManager, binds
 * buttons to their operations by name, and stores references to panels, labels and effects in them
 * and in the game controller. buildPickups has to run before the phone is built, because the
 * phone's free-cash button looks for the Coll_Controller made here.
 */
#include "content/gameplay/pickups_ui.h"

#include <cmath>
#include <string>

#include "content/gameplay/ui_parts.h"
#include "content/world/world_props.h"
#include "gameplay/GameController.h"
#include "levels/CheckSpeed.h"
#include "levels/Coll_Controller.h"
#include "levels/Collectables.h"
#include "levels/ScoreManager.h"
#include "levels/ShowBriefly.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "props/SpinBob.h"
#include "rewards/DoubleRewardButton.h"

namespace cc {

namespace {

constexpr Color kPanel{0.05f, 0.07f, 0.12f, 0.88f};
constexpr float kPickupRadius = 1.6f;  // m; hovers this high, so a car or bike passing touches it
constexpr Vec3 kTrapSize{11, 5, 3};    // across the road, high, along it

// Ties a kind's world look to its HUD offer. `offerOperation` is the operation the button calls on
// Coll_Controller by name, so the text must match one it knows.
struct KindLook {
    const char* name;    // in the pickups' names
    const char* button;  // the offer button and its effect, named after the controller's fields
    const char* effect;
    Color color;
    const char* offerCaption;
    const char* offerOperation;
    const char* model;  // the look, turning and bobbing inside the trigger
    Vec3 size;
};

// Index by PickupKind.
const KindLook kLooks[] = {
    {"Fuel", "fuelBtn", "FuelAddEffect", {0.95f, 0.25f, 0.15f, 1}, "FILL UP", "FuelAddition",
     "fuel_can", {0.8f, 1.15f, 0.37f}},
    {"Coin", "CoinBtn", "CoinAddEffect", {1.0f, 0.82f, 0.1f, 1}, "+1000", "CoinAddition",
     "pickup_coin", {1.3f, 1.3f, 0.18f}},
    {"Nos", "NosBtn", "NosAddEffect", {0.2f, 0.6f, 1.0f, 1}, "+2 NOS", "NosAddition",
     "nitro_bottle", {0.5f, 1.35f, 0.5f}},
};

// Adds an unshadowed, glowing mesh to `o`. The glow is the colour times `glow`: the coin's {1,
// 0.82, 0.1} at 0.35 emits {0.35, 0.287, 0.035}. `owner` replaces the object's name in the
// material's name, for children that are all called "Look".
MeshRenderer& look(GameObject& o, MeshKind kind, Vec3 size, Color color, float glow = 0.7f,
                   const std::string& owner = "") {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    auto m = props::makeMaterial((owner.empty() ? o.name : owner) + "Look", color);
    m->setEmissionEnabled(true);
    m->setEmissionColor({color.r * glow, color.g * glow, color.b * glow, 1});
    r.setSharedMaterial(m);
    r.shadowCasting = ShadowCasting::Off;
    return r;
}

void pickups(World& w, const PickupPlacements& p, GameObject& root) {
    // Counted per kind, so fuel, coin, fuel gives Pickup_Fuel_0, Pickup_Coin_0 and Pickup_Fuel_1.
    // The array has one slot per entry of kLooks, and a new kind would need both to grow.
    int counts[3] = {0, 0, 0};
    for (const PickupEntry& e : p.pickups) {
        const KindLook& k = kLooks[size_t(e.kind)];
        GameObject& o = w.createObject(
            std::string("Pickup_") + k.name + "_" + std::to_string(counts[size_t(e.kind)]++),
            &root.transform());
        // The centre is as high as the radius, so the trigger reaches from the ground up to 3.2 m.
        // The entry's y is the world's z.
        o.transform().setPosition({e.at.x, kPickupRadius, e.at.y});
        auto& zone = o.addComponent<SphereCollider>();
        zone.setRadius(kPickupRadius);
        zone.setIsTrigger(true);
        auto& pickup = o.addComponent<Collectables>();
        pickup.fuel = e.kind == PickupKind::Fuel;
        pickup.coin = e.kind == PickupKind::Coin;
        pickup.Nos = e.kind == PickupKind::Nos;
        // The look turns in a child: the trigger itself stays put.
        GameObject& shown = w.createObject("Look", &o.transform());
        look(shown, MeshKind::Custom, k.size, k.color, 0.35f, o.name).customMesh = k.model;
        auto& spin = shown.addComponent<SpinBob>();
        // Takes the start of the motion from the position, so neighbours move out of step yet the
        // same way in each run. At x 100, z 50 the sum is 37 + 30.5 = 67.5 and the phase 0.5; abs
        // keeps it from 0 up to 1 for negative coordinates.
        spin.phase = std::fmod(std::abs(e.at.x * 0.37f + e.at.y * 0.61f), 1.0f);
    }
}

void speedTraps(World& w, const PickupPlacements& p, GameObject& root) {
    for (size_t i = 0; i < p.speedTraps.size(); ++i) {
        const SpeedTrapEntry& e = p.speedTraps[i];
        GameObject& o = w.createObject("SpeedTrap_" + std::to_string(i), &root.transform());
        // Half the height lifts the box to stand on the ground. Turning by the heading lays its 11
        // m side across the road, and the children below turn with it.
        o.transform().setPositionAndRotation({e.at.x, kTrapSize.y / 2, e.at.y},
                                             eulerDegrees({0, e.heading, 0}));
        auto& box = o.addComponent<BoxCollider>();
        box.setSize(kTrapSize);
        box.setIsTrigger(true);
        auto& trap = o.addComponent<CheckSpeed>();
        trap.ReqSpeed = e.reqSpeed;
        trap.Reward = e.reward;
        // A line across the road and the camera on its pole at the kerb.
        GameObject& line = w.createObject("Line", &o.transform());
        line.transform().setLocalPosition({0, -kTrapSize.y / 2 + 0.03f, 0});
        look(line, MeshKind::Box, {kTrapSize.x, 0.02f, 0.4f}, {1, 1, 1, 1});
        GameObject& pole = w.createObject("Camera", &o.transform());
        // The trigger ends 5.5 m from the middle. The pole stands at 6.3 and is 0.5 wide, so its
        // near side is at 6.05, outside the trigger.
        pole.transform().setLocalPosition({kTrapSize.x / 2 + 0.8f, 0, 0});
        look(pole, MeshKind::Box, {0.5f, kTrapSize.y, 0.5f}, {0.9f, 0.1f, 0.1f, 1});
    }
}

UIParticleBurst& burst(World& w, const std::string& name, GameObject& parent, Rect rect) {
    GameObject& o = w.createObject(name, &parent.transform());
    o.addComponent<RectTransform>(rect);
    return o.addComponent<UIParticleBurst>();
}

void controller(World& w, GameObject& hud, GameObject& dialogs, GameController& gc) {
    auto& c = w.createObject("Coll_Controller").addComponent<Coll_Controller>();
    for (PickupKind kind : {PickupKind::Fuel, PickupKind::Coin, PickupKind::Nos}) {
        const KindLook& k = kLooks[size_t(kind)];
        // Holds pointers to the controller's members for this kind, which lets one loop fill three
        // sets of fields.
        const Coll_Controller::Kind& member = Coll_Controller::kindOf(kind);
        // One place for the three: at most one shows.
        const Rect at{1600, 300, 220, 130};  // under the coins, above the jump button
        Button& b = ui::button(w, k.button, hud, at, k.offerCaption, &c, k.offerOperation);
        GameObject& button = b.gameObject();
        // Reads as c.*(member.button): the pointer to member is picked first and then applied to
        // the controller.
        c.*member.button = Ref<GameObject>(button);
        // A strip along the bottom edge of the button, 110 + 20 = 130 being the button's height.
        // DoubleRewardButton gets its image as Fill below.
        GameObject& fill = ui::panel(w, "Fill", button, {0, 110, 220, 20}, k.color);
        Image& image = *fill.getComponent<Image>();
        image.type = ImageType::Filled;
        image.fillMethod = FillMethod::Radial360;
        auto& offer = button.addComponent<DoubleRewardButton>();
        offer.fuel = kind == PickupKind::Fuel;
        offer.coin = kind == PickupKind::Coin;
        offer.Nos = kind == PickupKind::Nos;
        offer.Fill = Ref<Image>(image);
        // Hidden once its parts are in place; the controller holds the reference through which it
        // can be shown.
        button.setActive(false);
        // The burst hangs on the HUD at the button's place, not under the button, so hiding the
        // button does not hide the effect.
        c.*member.effect = Ref<UIParticleBurst>(burst(w, k.effect, hud, at));
    }

    // The gauge sits on the car HUD: the tank it shows is the car's.
    GameObject& carHud = gc.MyCanvas ? gc.MyCanvas->gameObject() : hud;
    // Beside the minimap.
    GameObject& gauge = ui::panel(w, "FuelGauge", carHud, {310, 320, 44, 260}, kPanel);
    ui::label(w, "Text", gauge, {-18, 262, 80, 34}, "FUEL", 22);
    // Inset by 6 on each side of the 44 by 260 gauge, and filled vertically so that the level
    // reads as a tank.
    GameObject& level =
        ui::panel(w, "FuelFillImage", gauge, {6, 6, 32, 248}, {0.95f, 0.6f, 0.1f, 1});
    Image& levelImage = *level.getComponent<Image>();
    levelImage.type = ImageType::Filled;
    levelImage.fillMethod = FillMethod::Vertical;
    c.FuelFillImage = Ref<Image>(levelImage);

    GameObject& refill =
        ui::panel(w, "FuelReFillPanel", dialogs, {610, 280, 700, 420}, kPanel, false);
    ui::label(w, "Title", refill, {0, 30, 700, 90}, "OUT OF FUEL", 56);
    ui::label(w, "Text", refill, {0, 130, 700, 70}, "Fill the tank and drive on?", 36);
    // Calls the same FuelAddition as the fuel offer on the HUD, so a change to that operation
    // affects both buttons.
    ui::button(w, "FillBtn", refill, {60, 260, 280, 110}, "FILL UP", &c, "FuelAddition");
    ui::button(w, "GiveUpBtn", refill, {360, 260, 280, 110}, "GIVE UP", &c,
               "fuelPanelOffLevelFail");
    c.FuelReFillPanel = Ref<GameObject>(refill);
}

// The trap's capture flash over everything, and the coin label of its reward.
void captureEffects(World& w, GameObject& hud, GameObject& dialogs, GameController& gc) {
    // Covers the whole 1920 by 1080 canvas and starts inactive. The controller keeps the object,
    // and ShowBriefly carries the time it stays and the fade.
    GameObject& flash =
        ui::panel(w, "ScreenShotFlash", dialogs, {0, 0, 1920, 1080}, {1, 1, 1, 0.85f}, false);
    auto& fade = flash.addComponent<ShowBriefly>();
    fade.seconds = 0.4f;
    fade.fade = true;
    gc.ScreenShotFlash = Ref<GameObject>(flash);

    Text& coins = ui::label(w, "CoinAnimatnTxt", hud, {1560, 130, 300, 70}, "0", 48);
    coins.gameObject().addComponent<ShowBriefly>().seconds = 2;
    coins.gameObject().setActive(false);
    gc.CoinAnimatnTxt = Ref<Text>(coins);
    // Shares the coin label's rectangle but is a child of the HUD, so it does not depend on the
    // label being active.
    gc.Cashparticle = Ref<UIParticleBurst>(burst(w, "Cashparticle", hud, {1560, 130, 300, 70}));
}

void driftScore(World& w, GameObject& hud, GameController& gc) {
    GameObject& o = w.createObject("ScoreManager");
    auto& scorer = o.addComponent<ScoreManager>();
    scorer.setEnabled(false);  // the controller runs it in a car or on a bike
    // The panel for the running drift starts hidden, while the total below is a separate panel
    // that stays on the HUD between drifts. The score and its multiplier share the width, 280 +
    // 120 = 400.
    GameObject& bg = ui::panel(w, "ScoreBG", hud, {760, 230, 400, 110}, kPanel, false);
    scorer.ScoreBG = Ref<GameObject>(bg);
    ui::label(w, "Title", bg, {0, 0, 400, 30}, "DRIFT", 24);
    scorer.ScoreText = Ref<Text>(ui::label(w, "ScoreText", bg, {0, 30, 280, 80}, "", 52));
    scorer.ScoreMultiplierText =
        Ref<Text>(ui::label(w, "ScoreMultiplierText", bg, {280, 30, 120, 80}, "", 40));
    // In the top bar, left of the coins.
    GameObject& total = ui::panel(w, "DriftTotal", hud, {1130, 40, 340, 80}, kPanel);
    ui::label(w, "Title", total, {0, 0, 160, 80}, "DRIFT", 28);
    scorer.TotalScoreText =
        Ref<Text>(ui::label(w, "TotalScoreText", total, {160, 0, 180, 80}, "0", 40));
    // Placed over the score panel but parented to the HUD, so the burst can still show after
    // ScoreBG is hidden.
    scorer.cash = Ref<UIParticleBurst>(burst(w, "DriftCash", hud, {760, 230, 400, 110}));
    gc.Manager = Ref<ScoreManager>(scorer);
}

}  // namespace

void buildPickups(World& w, const PickupPlacements& placements, GameController& gc, GameObject& hud,
                  GameObject& dialogs) {
    // A missing root just leaves out its pickups or traps. The HUD parts are built regardless, so
    // the references they set do not depend on what was placed.
    if (GameObject* root = gc.Collectable.get()) pickups(w, placements, *root);
    if (GameObject* root = gc.SpeedCheck.get()) speedTraps(w, placements, *root);
    controller(w, hud, dialogs, gc);
    captureEffects(w, hud, dialogs, gc);
    driftScore(w, hud, gc);
}

}  // namespace cc
