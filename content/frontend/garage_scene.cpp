/*
 * Builds the garage scene in code: a lit room with a turntable and a camera, then a canvas over
 * it, both tied to one PlayerSelection component. The records are copied into that component
 * first, because the stage writes each car's display object into them, and the canvas then stores
 * its widgets in the same component. Buttons reach the component through operation names. The
 * registered scene keeps shared read-only copies of both lists, so each load builds from the same
 * data.
 */
#include "content/frontend/garage_scene.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "content/frontend/selection_ui.h"
#include "content/prefabs/services_prefab.h"
#include "content/world/world_props.h"
#include "frontend/PlayerSelection.h"
#include "platform/rendering.h"
#include "props/CameraLerpBetweenTargets.h"
#include "props/GraphsControl.h"
#include "props/VehicleRotator.h"

namespace cc {

namespace {

using frontend::kAccent;

// Returns the renderer so that a caller can go on to add a second material or name a custom mesh.
MeshRenderer& mesh(GameObject& o, MeshKind kind, Vec3 size, MaterialPtr m) {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    r.setSharedMaterial(std::move(m));
    return r;
}

// The position is local, so the part moves and turns with its parent.
GameObject& part(World& w, GameObject& parent, const std::string& name, Vec3 at) {
    GameObject& o = w.createObject(name, &parent.transform());
    o.transform().setLocalPosition(at);
    return o;
}

// Changes its own copy, one byte at a time. The unsigned cast is needed because toupper has
// undefined behaviour for negative values other than EOF, which a plain char above 127 can become.
std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Borrowed pointers to the two stage components that buildGarage passes on to the graphics
// settings object.
struct Garage3D {
    Camera* camera = nullptr;
    Light* sun = nullptr;
};

// Creates the room, the turntable with its cars and the camera, and fills the garage's scene
// references on the way. garage.Players must be set before the call, since car i is written into
// record i.
Garage3D stage(World& w, PlayerSelection& garage, const std::vector<VehicleEntry>& vehicles) {
    Garage3D out;
    GameObject& sun = w.createObject("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    out.sun = &sun.addComponent<Light>();
    out.sun->intensity = 1.1f;
    out.sun->shadows = LightShadows::Soft;

    GameObject& floor = w.createObject("Floor");
    mesh(floor, MeshKind::Box, {80, 0.2f, 80},
         props::makeMaterial("GarageFloor", {0.16f, 0.17f, 0.2f, 1}, "concrete", {12, 12}));
    // The floor is 0.2 thick, so a centre at -0.1 puts its top at height 0.
    floor.transform().setPosition({0, -0.1f, 0});
    GameObject& wall = w.createObject("BackWall");
    mesh(wall, MeshKind::Box, {80, 20, 0.4f},
         props::makeMaterial("GarageWall", {0.10f, 0.12f, 0.16f, 1}, "brick", {10, 3}));
    wall.transform().setPosition({0, 10, 14});

    // The ring under the vehicles: its material 1 takes the tint of the car on show.
    GameObject& ring = w.createObject("Ring");
    // With a thickness of 0.12 and its centre at 0.06, the ring rests on the floor and ends at
    // 0.12, the height at which the stand is placed.
    ring.transform().setPosition({0, 0.06f, 0});
    MeshRenderer& ringLook = mesh(ring, MeshKind::Cylinder, {7.4f, 0.12f, 7.4f},
                                  props::makeMaterial("RingBase", {0.07f, 0.08f, 0.1f, 1}));
    // Starts with the paint of vehicle 0. The accent colour stands in for an empty list, where
    // vehicles[0] must not be read.
    auto tint = props::makeMaterial("RingTint", vehicles.empty() ? kAccent : vehicles[0].car.paint);
    tint->setEmissionEnabled(true);
    tint->setEmissionColor({0.25f, 0.25f, 0.25f, 1});
    // Slot 1 has to be filled before the glow below asks the ring for that material.
    ringLook.setSharedMaterial(tint, 1);
    // Below the ring's top: only the rim beyond it shows.
    GameObject& glow = part(w, ring, "Glow", {0, -0.03f, 0});
    // Shares the ring's own material 1, so the tint shows on the glowing rim.
    mesh(glow, MeshKind::Cylinder, {8.0f, 0.08f, 8.0f}, ringLook.material(1));
    garage.CirlceMat = Ref<MeshRenderer>(ringLook);

    GameObject& stand = w.createObject("Stand");
    stand.transform().setPosition({0, 0.12f, 0});
    auto& rotator = stand.addComponent<VehicleRotator>();
    rotator.rotationSpeed = 40;
    rotator.targetRotation = -30;
    // The same angle as the rotator's target above; change the two together.
    stand.transform().setEulerAngles({0, -30, 0});

    // The cars all share one spot on the stand, and only the one at garage.current is left active.
    for (size_t i = 0; i < vehicles.size(); ++i) {
        GameObject& car = displayCar(w, "Vehicle_" + std::to_string(i), &stand.transform(),
                                     vehicles[i].car.paint, vehicles[i].car.shape.style);
        GameObject& name = part(w, car, "Name", {0, 2.4f, 0});
        auto& label = name.addComponent<TextMesh>();
        label.text = upper(vehicles[i].name);
        label.characterSize = 0.5f;
        label.fontSize = 12;
        label.color = {1, 1, 1, 1};
        // With fewer records than vehicles, the extra cars are still built but belong to no
        // record.
        if (i < garage.Players.size()) garage.Players[i].PlayerObject = Ref<GameObject>(car);
        // The shell is found by the name displayCar gives it, so a rename there must be made here
        // too.
        if (auto* body = car.transform().find("Body"))
            garage.TargetMatColor.emplace_back(*body->gameObject().getComponent<MeshRenderer>());
        garage.IndexMat.push_back(0);
        car.setActive(int(i) == garage.current);
    }

    GameObject& eye = w.createObject("MainCamera");
    eye.tag = "MainCamera";
    out.camera = &eye.addComponent<Camera>();
    out.camera->fieldOfView = 45;
    out.camera->clearFlags = CameraClear::SolidColor;
    out.camera->backgroundColor = {0.05f, 0.06f, 0.09f, 1};
    auto& glide = eye.addComponent<CameraLerpBetweenTargets>();
    GameObject& views = w.createObject("Viewpoints");
    // The car sits right of the middle, clear of the stats panel; browsing
    // bobs the view a little nearer and lower, then back.
    constexpr float kSide = -1.4f;
    // One viewpoint per car, in the same order: cars 0 and 2 get height 3.0 and distance 9.5, car
    // 1 gets 2.7 and 9.1.
    for (size_t i = 0; i < vehicles.size(); ++i) {
        const bool near = i % 2 == 1;
        GameObject& v = part(w, views, "Viewpoint_" + std::to_string(i),
                             {kSide, near ? 2.7f : 3.0f, near ? -9.1f : -9.5f});
        glide.targetPositions.emplace_back(v.transform());
    }
    // The camera starts exactly on viewpoint 0. It looks at a point with its own x of -1.4, so it
    // faces straight ahead and the car at x 0 appears to the right.
    eye.transform().setPosition({kSide, 3.0f, -9.5f});
    eye.transform().lookAt({kSide, 0.6f, 0});
    garage.mainCamera = Ref<GameObject>(eye);
    return out;
}

// Adds one row of title, number and bar, and stores the number and the bar in the caller's
// references. Rows are 80 apart: row 3 starts at 330 and its bar ends at 392, within the panel's
// height of 420.
void statRow(World& w, GameObject& panel, int row, const std::string& title,
             const std::string& barName, Ref<Image>& bar, const std::string& textName,
             Ref<Text>& value) {
    const float y = 90.0f + float(row) * 80.0f;
    ui::label(w, title, panel, {30, y, 360, 40}, title, 30, TextAnchor::MiddleLeft);
    value = Ref<Text>(
        ui::label(w, textName, panel, {400, y, 170, 40}, "0", 30, TextAnchor::MiddleRight));
    bar = Ref<Image>(frontend::statBar(w, barName, panel, {30, y + 44, 540, 18}, kAccent));
}

// Builds the canvas and stores the widgets that change later in the garage and its Selection_UI.
// The operation strings must match the names PlayerSelection answers to, and the compiler does not
// check them.
void garageUi(World& w, PlayerSelection& garage) {
    Selection_Elements& s = garage.Selection_UI;
    GameObject& canvas = ui::canvas(w, "Canvas", 10);
    frontend::menuButton(w, "BackBtn", canvas, {40, 30, 200, 90}, "BACK", &garage, "BackBtn",
                         frontend::kGrey);
    ui::label(w, "Title", canvas, {560, 30, 800, 90}, "GARAGE", 64);
    frontend::balance(w, canvas, {1340, 30, 260, 80}, true);
    frontend::balance(w, canvas, {1620, 30, 260, 80}, false);
    frontend::menuButton(w, "FreeCoinsBtn", canvas, {1340, 130, 540, 80}, "FREE +500 COINS (VIDEO)",
                         &garage, "WatchVIdeo", frontend::kBlue);

    GameObject& stats = ui::panel(w, "Stats", canvas, {40, 300, 600, 420}, frontend::kPanel);
    stats.getComponent<Image>()->sprite = "RoundedPanel";
    ui::label(w, "Heading", stats, {30, 20, 540, 50}, "STATS", 38, TextAnchor::MiddleLeft);
    statRow(w, stats, 0, "TOP SPEED KM/H", "Speed_Bar", s.Speed_Bar, "Speed_text", s.Speed_text);
    statRow(w, stats, 1, "HANDLING", "Handling_Bar", s.Handling_Bar, "Handling_text",
            s.Handling_text);
    statRow(w, stats, 2, "0-100 KM/H S", "Acceleration_Bar", s.Acceleration_Bar,
            "Acceleration_text", s.Acceleration_text);
    statRow(w, stats, 3, "NITRO", "NITRO", s.NITRO, "NITRO_text", s.NITRO_text);

    s.PrevBtn = Ref<GameObject>(
        frontend::menuButton(w, "PrevBtn", canvas, {900, 880, 140, 120}, "<", &garage, "Previous")
            .gameObject());
    s.NextBtn = Ref<GameObject>(
        frontend::menuButton(w, "NextBtn", canvas, {1260, 880, 140, 120}, ">", &garage, "Next")
            .gameObject());

    // Locked: the price over the buy button, or the video button over both.
    GameObject& price = ui::panel(w, "priceObject", canvas, {1500, 770, 380, 90}, frontend::kPanel);
    price.getComponent<Image>()->sprite = "RoundedPanel";
    ui::label(w, "Caption", price, {20, 0, 160, 90}, "PRICE", 32, TextAnchor::MiddleLeft);
    s.playerPrice = Ref<Text>(
        ui::label(w, "playerPrice", price, {180, 0, 180, 90}, "0", 40, TextAnchor::MiddleRight));
    s.priceObject = Ref<GameObject>(price);

    Button& buy = frontend::menuButton(w, "BuyButton", canvas, {1500, 880, 380, 120}, "BUY",
                                       &garage, "buyPlayer", frontend::kAccent);
    // The caption is looked up by name under the button, and both tests let a missing one pass.
    // Dark text keeps it readable on the bright accent colour.
    if (Transform* cap = buy.transform().find("Caption"))
        if (auto* t = cap->gameObject().getComponent<Text>()) t->color = {0.08f, 0.06f, 0.02f, 1};
    GameObject& currency = part(w, buy.gameObject(), "Currency", {0, 0, 0});
    currency.addComponent<RectTransform>().rect = {24, 30, 60, 60};
    GameObject& icon = part(w, currency, "Icon", {0, 0, 0});
    icon.addComponent<RectTransform>().rect = {0, 0, 60, 60};
    Image& iconImage = icon.addComponent<Image>();
    iconImage.color = {0.55f, 0.35f, 0.02f, 1};
    // The icon lies on top of the buy button and must let the click through.
    iconImage.raycastTarget = false;
    s.BuyButton = Ref<GameObject>(buy.gameObject());
    s.Currency = {"coin", "gem"};

    // Spans 770 to 1000 in height, which covers both the price panel (770 to 860) and the buy
    // button (880 to 1000).
    Button& video = frontend::menuButton(w, "buywithWatchVideo", canvas, {1500, 770, 380, 230},
                                         "UNLOCK WITH VIDEOS", &garage, "WatchVideoToUnlockCar",
                                         frontend::kBlue);
    // Moves the caption up to 30 to 110, leaving 120 to 200 for the count below it.
    if (Transform* cap = video.transform().find("Caption"))
        cap->gameObject().getComponent<RectTransform>()->rect = {0, 30, 380, 80};
    garage.BuyBtntext =
        Ref<Text>(ui::label(w, "BuyBtntext", video.gameObject(), {0, 120, 380, 80}, "0 / 0", 44));
    s.buywithWatchVideo = Ref<GameObject>(video.gameObject());

    // Takes the same rectangle as the buy button, so the two are alternatives; the stored
    // references allow them to be switched.
    s.PlayBtn = Ref<GameObject>(frontend::menuButton(w, "PlayBtn", canvas, {1500, 880, 380, 120},
                                                     "PLAY", &garage, "PlayLevel", frontend::kGo)
                                    .gameObject());

    GameObject& poor = ui::panel(w, "NotEnoughCurrency", canvas, {610, 420, 700, 200},
                                 {0.55f, 0.08f, 0.08f, 0.95f}, false);
    poor.getComponent<Image>()->sprite = "RoundedPanel";
    ui::label(w, "Text", poor, {0, 0, 700, 200}, "NOT ENOUGH CURRENCY", 48);
    s.NotEnoughCurrency = Ref<GameObject>(poor);

    GameObject& reward =
        ui::panel(w, "REWARDPANEL", canvas, {560, 330, 800, 400}, frontend::kPanel, false);
    reward.getComponent<Image>()->sprite = "RoundedPanel";
    ui::label(w, "Text", reward, {0, 60, 800, 120}, "YOU GOT 500 COINS", 56);
    // Gets no target or operation, since closing the panel needs nothing from the garage; the
    // listener below does it.
    Button& ok = frontend::menuButton(w, "OkBtn", reward, {250, 250, 300, 100}, "OK", nullptr, {},
                                      frontend::kGo);
    Ref<GameObject> panelRef(reward);
    // The listener outlives this function, so it holds a Ref by value and tests it: a click after
    // the panel is gone does nothing.
    ok.onClick.addListener([panelRef] {
        if (GameObject* p = panelRef.get()) p->setActive(false);
    });
    garage.REWARDPANEL = Ref<GameObject>(reward);

    s.LoadingScreen = Ref<GameObject>(frontend::loadingScreen(w));
}

}  // namespace

void buildGarage(World& w, const std::vector<VehicleEntry>& vehicles,
                 const std::vector<PlayerAttributes>& list) {
    // Each service is built only when no instance exists yet, so coming here from a scene that
    // already made them adds no second one.
    if (!SoundManager::instance) prefabs::buildSoundManager(w);
    if (!MaxSDK_Handler::Instance) prefabs::buildAdService(w);
    GameObject& root = w.createObject("PlayerSelection");
    auto& garage = root.addComponent<PlayerSelection>();
    // A copy, so the stage can write scene references into the records while the caller's list
    // stays as it was. It must come before stage().
    garage.Players = list;
    garage.PreviousScene = Scenes::MainMenu;
    garage.NextScene = Scenes::LevelSelection;
    const Garage3D looks = stage(w, garage, vehicles);
    garageUi(w, garage);

    // Needs the camera and the sun, so it can only follow the stage.
    GameObject& graphics = w.createObject("Graphics");
    auto& quality = graphics.addComponent<GraphsControl>();
    quality.Cam_Far = {60, 90, 120, 200};
    quality.cam.emplace_back(*looks.camera);
    quality.Light.emplace_back(*looks.sun);
}

GameObject& displayCar(World& w, const std::string& name, Transform* parent, Color paint,
                       CarStyle style) {
    GameObject& root = w.createObject(name, parent);
    // The same shell the car has in the world, on the same body box.
    GameObject& body = part(w, root, "Body", {0, 0.62f, 0});
    // Adding 0.5 both above and below makes the shell 1.6 high and leaves its centre on the
    // body's.
    MeshRenderer& shell = mesh(body, MeshKind::Custom, {1.8f, 0.6f + 2 * 0.5f, 4.2f},
                               props::makeMaterial(name + "Paint", paint));
    shell.customMesh = carModelName(style, true);
    const auto tyre = props::makeMaterial(name + "Tyre", {0.06f, 0.06f, 0.07f, 1});
    for (int k = 0; k < 4; ++k) {
        // The parity of k picks the side and its half picks the axle: k = 0 gives x -0.8 and z
        // 1.35, k = 3 gives x 0.8 and z -1.3.
        const float x = k % 2 == 0 ? -0.8f : 0.8f, z = k < 2 ? 1.35f : -1.3f;
        GameObject& wheel = part(w, root, "Wheel" + std::to_string(k), {x, 0.34f, z});
        // The wheel's thickness of 0.24 is along its own y; a quarter turn about z lays it along
        // the car's x, the line of the axle.
        wheel.transform().setLocalEulerAngles({0, 0, 90});
        mesh(wheel, MeshKind::Custom, {0.68f, 0.24f, 0.68f}, tyre).customMesh = "car_wheel";
    }
    return root;
}

// The lists are moved into shared constant vectors that the scene's callback holds. They outlive
// this call, and copying the callback does not copy the lists.
void registerGarageScene(World& world, std::vector<VehicleEntry> vehicles,
                         std::vector<PlayerAttributes> garage) {
    auto v = std::make_shared<const std::vector<VehicleEntry>>(std::move(vehicles));
    auto g = std::make_shared<const std::vector<PlayerAttributes>>(std::move(garage));
    world.registerScene("PlayerSelection", [v, g](World& w, Scene&) { buildGarage(w, *v, *g); });
}

}  // namespace cc
