/*
 * Puts together the driver's touch controls and the screens for a damaged car. Each control is an
 * ordinary button carrying a TouchButtonController, and one MobileInputReader on the car HUD takes
 * them as its sources. The nitro and the throttle also refer to each other. Separately, a
 * HealthManager is given a fill bar, a repair offer and a failure panel, whose buttons call it or
 * GameController by operation name.
 */
#include "content/gameplay/vehicle_hud_ui.h"

#include <string>

#include "character/HealthManager.h"
#include "content/gameplay/ui_parts.h"
#include "gameplay/GameController.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "vehicle_hud/TouchButtonController.h"

namespace cc {

namespace {

constexpr Color kPanel{0.05f, 0.07f, 0.12f, 0.88f};

// No click target is passed: the button is read through its controller, and listeners are added
// afterwards where one is needed.
TouchButtonController& touchButton(World& w, const std::string& name, GameObject& parent, Rect rect,
                                   const std::string& caption) {
    Button& b = ui::button(w, name, parent, rect, caption);
    b.gameObject().getComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 0.55f};
    return b.gameObject().addComponent<TouchButtonController>();
}

// The object must already have an Image, as one from ui::panel does. The filled type lets the bar
// be drawn in part, along its width.
Image& filled(GameObject& o) {
    Image& image = *o.getComponent<Image>();
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    return image;
}

}  // namespace

TouchButtonController& buildDrivingButtons(World& w, GameObject& car) {
    auto& reader = car.addComponent<MobileInputReader>();
    // The left and right names matter beyond this function: steeringSets finds these two under the
    // car HUD by name and moves them into its arrow set.
    TouchButtonController& left = touchButton(w, "LeftBtn", car, {40, 820, 200, 200}, "<");
    TouchButtonController& right = touchButton(w, "RightBtn", car, {260, 820, 200, 200}, ">");
    TouchButtonController& brake = touchButton(w, "BrakeBtn", car, {1440, 860, 200, 180}, "BRAKE");
    TouchButtonController& throttle = touchButton(w, "RaceBtn", car, {1680, 780, 200, 260}, "GAS");
    TouchButtonController& handbrake =
        touchButton(w, "HandBrakeBtn", car, {1440, 660, 200, 170}, "HAND");
    TouchButtonController& nitro = touchButton(w, "NosBtn", car, {1680, 560, 200, 190}, "NOS");

    // The brake light follows the finger on the brake.
    // The controller takes its Button when it wakes; the scene is still being built.
    Button& brakeButton = *brake.gameObject().getComponent<Button>();
    brakeButton.onPointerDown.addListener(brake, "ClickBrake");
    brakeButton.onPointerUp.addListener(brake, "ReleaseBrake");

    // The nitro holds the throttle with it and locks itself until its gauge drains.
    GameObject& gauge =
        ui::panel(w, "NosFill", nitro.gameObject(), {0, 200, 200, 20}, {0.2f, 0.8f, 1, 1});
    // The gauge's place is relative to the nitro button: 560 + 200 puts its top at 760, and its
    // height of 20 ends it at 780, where the throttle begins.
    gauge.addComponent<NitroGauge>();
    nitro.NosBtn = true;
    nitro.RaceBtn = Ref<GameObject>(throttle.gameObject());
    nitro.NosButtn = Ref<GameObject>(nitro.gameObject());
    nitro.NosFill = Ref<Image>(filled(gauge));
    nitro.gameObject().getComponent<Button>()->onClick.addListener(nitro, "ClickNosOneTime");
    // Wired to the nitro as well, the throttle stays down when the finger leaves
    // it while the nitro runs.
    throttle.RaceBtn = Ref<GameObject>(throttle.gameObject());
    throttle.NosButtn = Ref<GameObject>(nitro.gameObject());

    // The reader holds references to the controllers, not paths, so moving the arrows under
    // another parent later does not disconnect them.
    reader.left = Ref<PedalSource>(left);
    reader.right = Ref<PedalSource>(right);
    reader.brake = Ref<PedalSource>(brake);
    reader.throttle = Ref<PedalSource>(throttle);
    reader.handbrake = Ref<PedalSource>(handbrake);
    reader.nitro = Ref<PedalSource>(nitro);
    return nitro;
}

void buildCarCondition(World& w, GameObject& hud, GameObject& dialogs, GameController& gc) {
    GameObject& holder = w.createObject("HealthManager", &hud.transform());
    auto& health = holder.addComponent<HealthManager>();

    // The bar is the driven car's: it shows with the car HUD, not on foot.
    GameObject& barParent = gc.MyCanvas ? gc.MyCanvas->gameObject() : holder;
    GameObject& bar = ui::panel(w, "HealthBar", barParent, {40, 260, 420, 40}, kPanel);
    // Inset by 4 on each side, so the panel shows as a border: 420 - 8 leaves 412 and 40 - 8
    // leaves 32.
    GameObject& filler =
        ui::panel(w, "HealthBarFiller", bar, {4, 4, 412, 32}, {0.2f, 0.85f, 0.3f, 1});
    health.HealthBarFiller = Ref<Image>(filled(filler));

    GameObject& repair = ui::panel(w, "RepairPanel", dialogs, {560, 250, 800, 520}, kPanel, false);
    ui::label(w, "Title", repair, {0, 30, 800, 110}, "CAR WRECKED", 64);
    ui::label(w, "Price", repair, {0, 150, 800, 80},
              "REPAIR FOR " + std::to_string(HealthManager::kRepairPrice) + " COINS", 40);
    ui::button(w, "RepairOnCash", repair, {60, 300, 320, 100}, "REPAIR", &health, "RepairOnCash");
    ui::button(w, "RepairOnAdd", repair, {420, 300, 320, 100}, "FREE REPAIR", &health,
               "RepairOnAdd");
    ui::button(w, "fail", repair, {250, 420, 300, 80}, "GIVE UP", &health, "fail");
    health.RepairPanel = Ref<GameObject>(repair);

    GameObject& failed = ui::panel(w, "failPanel", dialogs, {560, 250, 800, 500}, kPanel, false);
    ui::label(w, "Title", failed, {0, 40, 800, 120}, "CAR DESTROYED", 72);
    // These two go to GameController, unlike the repair choices, which go to the HealthManager.
    ui::button(w, "RestartBtn", failed, {80, 330, 300, 100}, "RETRY", &gc, "restart");
    ui::button(w, "MainMenuBtn", failed, {420, 330, 300, 100}, "MENU", &gc, "mainMenu");
    health.failPanel = Ref<GameObject>(failed);
}

}  // namespace cc
