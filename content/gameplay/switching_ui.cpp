/*
 * Lays out the screens for getting into vehicles and taking pets, and stores each where it will be
 * used. GameController gets the canvases, cameras and scene services; a CharStats added to the
 * character gets the buttons and panels about what the character meets. Clicks go back by
 * operation name, to GameController for entering a vehicle and to CharStats for pets and locked
 * cars. The camera lookup comes first because CharStats copies its result.
 */
#include "content/gameplay/switching_ui.h"

#include "character/CharStats.h"
#include "content/gameplay/ui_parts.h"
#include "gameplay/GameController.h"
#include "platform/rendering.h"
#include "platform/traffic.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "platform/waypoints.h"

namespace cc {

namespace {

constexpr Color kBanner{0.05f, 0.05f, 0.08f, 0.8f};

GameObject& hidden(GameObject& o) {
    o.setActive(false);
    return o;
}

}  // namespace

// RccCanvas is filled before the early return, so a missing on-foot canvas or character leaves it
// set and the rest unbuilt.
void buildSwitchingUi(World& w, GameController& gc) {
    if (CanvasGroup* car = gc.MyCanvas.get()) gc.RccCanvas = Ref<GameObject>(car->gameObject());
    GameObject* tps = gc.MyCanvasTps ? &gc.MyCanvasTps->gameObject() : nullptr;
    GameObject* character = gc.CharPlayer.get();
    if (!tps || !character) return;
    gc.TpsCanvas = Ref<GameObject>(*tps);

    // A camera already assigned is kept. This has to precede the CharStats setup, which copies
    // gc.Camera as it is at that moment.
    if (!gc.Camera && gc.Rcc_cam)
        if (auto* chase = gc.Rcc_cam->getComponent<VehicleCamera>())
            gc.Camera = Ref<VehicleCamera>(*chase);
    // Traffic and the HUD waypoints follow the camera of the body in use.
    auto cameraOf = [](const Ref<GameObject>& o) {
        cc::Camera* c = o ? o->getComponent<cc::Camera>() : nullptr;
        return c ? Ref<cc::Camera>(*c) : Ref<cc::Camera>();
    };
    gc.CharCam = cameraOf(gc.TpsCam);
    gc.CarCam = cameraOf(gc.Rcc_cam);
    if (auto* traffic = w.findObjectOfType<TrafficSpawner>())
        gc.Spawner = Ref<TrafficSpawner>(*traffic);
    if (auto* waypoints = w.findObjectOfType<HudWaypointSystem>())
        gc.Shyshtem_HUd = Ref<HudWaypointSystem>(*waypoints);

    // placePet looks for this component on the walker, so pets placed before this point would not
    // be recorded in it.
    auto& stats = character->addComponent<CharStats>();
    stats.Camera = gc.Camera;
    // One place on screen: at most one of them shows at a time.
    const Rect at{1700, 200, 180, 90};
    stats.EnterBtn = Ref<GameObject>(
        hidden(ui::button(w, "EnterBtn", *tps, at, "ENTER", &gc, "EnterCar").gameObject()));
    stats.BikeEnterBtn = Ref<GameObject>(
        hidden(ui::button(w, "BikeEnterBtn", *tps, at, "RIDE", &gc, "EnterBike").gameObject()));
    stats.heliEnterBtn = Ref<GameObject>(
        hidden(ui::button(w, "heliEnterBtn", *tps, at, "FLY", &gc, "EnterHeli").gameObject()));
    stats.ChangePetBtn = Ref<GameObject>(hidden(
        ui::button(w, "ChangePetBtn", *tps, at, "TAKE PET", &stats, "ChangePet").gameObject()));

    // The banner and panels go beside the on-foot canvas rather than inside it, so switching that
    // canvas off does not hide them too. With no parent to hold them, the canvas itself is used.
    GameObject* hud = tps->transform().parent() ? &tps->transform().parent()->gameObject() : tps;
    GameObject& banner = ui::panel(w, "PetName", *hud, {710, 140, 500, 90}, kBanner, false);
    stats.PetName = Ref<GameObject>(banner);
    stats._Name = Ref<Text>(ui::label(w, "_Name", banner, {0, 0, 500, 90}, "", 44));

    // A locked car touched in the world: unlock it for this scene, or walk on.
    GameObject& unlock = ui::panel(w, "UnlockPanel", *hud, {660, 300, 600, 300}, kBanner, false);
    ui::label(w, "Title", unlock, {0, 20, 600, 80}, "LOCKED CAR", 48);
    ui::button(w, "UnlockBtn", unlock, {40, 170, 300, 90}, "UNLOCK (VIDEO)", &stats,
               "UnlockThroughAD");
    ui::button(w, "BackBtn", unlock, {380, 170, 180, 90}, "BACK", &stats, "CarBuyBack");
    stats.UnlockPanel = Ref<GameObject>(unlock);

    GameObject& slow = ui::panel(w, "CarSpeedExit", *hud, {660, 240, 600, 90}, kBanner, false);
    ui::label(w, "Text", slow, {0, 0, 600, 90}, "SLOW DOWN TO GET OUT", 40);
    gc.CarSpeedExit = Ref<GameObject>(slow);
}

}  // namespace cc
