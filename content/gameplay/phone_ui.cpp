/*
 * Builds the phone as a panel of screens on its own canvas and wires its buttons to PhoneManager,
 * which keeps references to the panels it shows and hides. Vehicle indices run through the code: a
 * tile passes its index to CarClicked, and PhoneManager's buildProduct callback hands an index to
 * buildPhoneProduct, which turns the catalogue entry into a template. The game controller must
 * already hold its camera and character, since both are read once here. A Coll_Controller must
 * also exist by then, or the home screen gets no free-cash button.
 */
#include "content/gameplay/phone_ui.h"

#include <algorithm>
#include <string>

#include "character/CharStats.h"
#include "character/PhoneManager.h"
#include "character/PlayerStats.h"
#include "content/gameplay/car_record.h"
#include "content/gameplay/parked_cars.h"
#include "content/gameplay/phone_vehicles.h"
#include "content/gameplay/ui_parts.h"
#include "gameplay/GameController.h"
#include "levels/Coll_Controller.h"
#include "platform/bike.h"
#include "platform/helicopter.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace cc {

namespace {

constexpr Color kFrame{0.03f, 0.04f, 0.07f, 0.96f};
constexpr Color kScreen{0.08f, 0.11f, 0.18f, 1.0f};
constexpr Color kTile{0.14f, 0.19f, 0.3f, 1.0f};
constexpr Color kMessage{0.35f, 0.08f, 0.06f, 0.97f};
constexpr int kFirstCarId = 100;     // the phone's cars: apart from the garage's and the toy cars
constexpr float kDeliveryAhead = 6;  // m in front of the walking character

// The phone on the canvas, below the HUD's top row; its screens inside the bezel.
constexpr Rect kPhone{260, 150, 1400, 910};
constexpr float kBezel = 10;
constexpr float kScreenW = kPhone.width - 2 * kBezel, kScreenH = kPhone.height - 2 * kBezel;
constexpr int kColumns = 8;
constexpr float kTileW = 160, kTileH = 110, kGap = 8;
// Centres the grid: the screen is 1400 - 20 = 1380 wide and eight tiles with their gaps take 8 *
// 168 = 1344. The last gap has no tile after it, so it is added back: (1380 - 1344 + 8) / 2 = 22
// on either side.
constexpr float kGridLeft = (kScreenW - kColumns * (kTileW + kGap) + kGap) / 2;

// The tests run in index order: cars first, then bikes below kHelicopter, and what is left is the
// helicopter. The caller keeps the index in range; a negative one would pass the first test and
// index the cars wrongly.
std::string kindOf(const PhoneVehicles& v, int index) {
    if (index < PhoneManager::kCars) {
        std::string body = v.cars[size_t(index)].body;
        std::transform(body.begin(), body.end(), body.begin(), ::toupper);
        return body;
    }
    return index < PhoneManager::kHelicopter ? "BIKE" : "HELICOPTER";
}

// Follows the same index order as kindOf. A bike's place in its own list is its index less the
// number of cars, so index 44 with 43 cars is bikes[1].
Color paintOf(const PhoneVehicles& v, int index) {
    if (index < PhoneManager::kCars) return v.cars[size_t(index)].car.paint;
    if (index < PhoneManager::kHelicopter)
        return v.bikes[size_t(index - PhoneManager::kCars)].bike.paint;
    return v.helicopter.helicopter.paint;
}

// One tile of the list: the vehicle's paint, its name and its kind.
void vehicleTile(World& w, GameObject& list, const PhoneVehicles& v, int index, PhoneManager& pm) {
    // Tiles fill row by row. Index 10 gives column 2 and row 1, so its corner is at x = 22 + 2 *
    // 168 = 358 and y = 80 + 118 = 198. With 48 vehicles the sixth row ends at 780, just above the
    // BACK button at 798.
    const int col = index % kColumns, row = index / kColumns;
    const Rect at{kGridLeft + col * (kTileW + kGap), 80 + row * (kTileH + kGap), kTileW, kTileH};
    GameObject& tile = ui::panel(w, "Vehicle_" + std::to_string(index), list, at, kTile);
    tile.addComponent<Button>().onClick.addListener(pm, "CarClicked", index);
    GameObject& swatch = ui::panel(w, "Paint", tile, {10, 10, kTileW - 20, 26}, paintOf(v, index));
    // The swatch lies over the tile's button, so it is taken out of raycasts to let a tap on it
    // reach the tile.
    swatch.getComponent<Image>()->raycastTarget = false;
    ui::label(w, "Name", tile, {4, 40, kTileW - 8, 38}, v.nameOf(index), 24);
    Text& kind = ui::label(w, "Kind", tile, {4, 76, kTileW - 8, 28}, kindOf(v, index), 17);
    kind.color = {0.65f, 0.75f, 0.9f, 1};
}

// The home, vehicle and pet screens share this one rectangle, so they cover one another and
// PhoneManager has to show one at a time. Coordinates inside them count from the screen's corner,
// not the phone's.
GameObject& screen(World& w, const std::string& name, GameObject& phone, bool active) {
    return ui::panel(w, name, phone, {kBezel, kBezel, kScreenW, kScreenH}, kScreen, active);
}

// Built active while the other screens start hidden, so the phone opens on it. The phone panel
// around it is inactive, which keeps it out of sight until then.
void homeScreen(World& w, GameObject& phone, PhoneManager& pm) {
    GameObject& home = screen(w, "MainMenuPhone", phone, true);
    ui::label(w, "Title", home, {0, 30, kScreenW, 80}, "PHONE", 56);
    ui::button(w, "VehiclesBtn", home, {290, 220, 800, 150}, "CALL A VEHICLE", &pm, "ShowCarPanel");
    ui::button(w, "PetsBtn", home, {290, 400, 800, 130}, "PETS", &pm, "ShowPetPanel");
    // The pickups' free-cash offer, reached from the phone.
    if (auto* pickups = w.findObjectOfType<Coll_Controller>())
        ui::button(w, "FreeCashBtn", home, {290, 560, 800, 110},
                   "FREE " + std::to_string(Coll_Controller::kFreeCash) + " COINS (video)", pickups,
                   "FreeCashOnpHONE");
    ui::button(w, "CloseBtn", home, {490, 720, 400, 100}, "CLOSE", &pm, "DisableWannaWatch");
    pm.MainMenuPhone = Ref<GameObject>(home);
}

// The loop runs to PhoneManager::kCount while names and paints come from the catalogue, so the two
// must agree on the number and order of vehicles.
void vehicleList(World& w, GameObject& phone, const PhoneVehicles& v, PhoneManager& pm) {
    GameObject& list = screen(w, "CarPanel", phone, false);
    ui::label(w, "Title", list, {0, 12, kScreenW, 60}, "CALL A VEHICLE  (rewarded video)", 40);
    for (int i = 0; i < PhoneManager::kCount; ++i) vehicleTile(w, list, v, i, pm);
    ui::button(w, "BackBtn", list, {490, 798, 400, 80}, "BACK", &pm, "ShowMainMenuPhone");
    pm.CarPanel = Ref<GameObject>(list);
}

// One button a pet, by pet id: the character's phone pet request (a video, then the pet).
void petList(World& w, GameObject& phone, const std::vector<std::string>& petNames,
             PhoneManager& pm, CharStats* stats) {
    GameObject& pets = screen(w, "PetPanel", phone, false);
    ui::label(w, "Title", pets, {0, 12, kScreenW, 60}, "PETS  (rewarded video)", 44);
    constexpr size_t kPerRow = 3;
    constexpr float kW = 320, kH = 120, kStep = 340;
    // Without CharStats there is nothing to receive the request, so the screen is built with its
    // title and BACK button but no pets. The button's position in petNames is the pet id it sends.
    for (size_t i = 0; stats && i < petNames.size(); ++i) {
        // Each row centred, the last one too.
        const size_t row = i / kPerRow, inRow = std::min(kPerRow, petNames.size() - row * kPerRow);
        // The step holds a 320 wide button and a 20 gap, and the gap after the last button is
        // added back before halving. A full row starts at (1380 - 1020 + 20) / 2 = 190. With seven
        // pets the third row holds one, at (1380 - 340 + 20) / 2 = 530, which puts its middle at
        // 690, half the screen.
        const float left = (kScreenW - float(inRow) * kStep + (kStep - kW)) / 2;
        const Rect at{left + float(i % kPerRow) * kStep, 120 + float(row) * 140, kW, kH};
        ui::button(w, "PetBtn_" + std::to_string(i), pets, at,
                   petNames[i].empty() ? "PET " + std::to_string(i + 1) : petNames[i], stats,
                   "ChangePetMobile", int(i));
    }
    ui::button(w, "BackBtn", pets, {490, 798, 400, 80}, "BACK", &pm, "ShowMainMenuPhone");
    pm.PetPanel = Ref<GameObject>(pets);
}

// Drawn over the list it answers.
void changePosition(World& w, GameObject& phone, PhoneManager& pm) {
    // A child of the phone rather than of the list, centred in it: 300 + 800 / 2 = 700 of 1400
    // across and 315 + 280 / 2 = 455 of 910 down.
    GameObject& message =
        ui::panel(w, "ChangePostion", phone, {300, 315, 800, 280}, kMessage, false);
    ui::label(w, "Text", message, {20, 20, 760, 130}, "NO ROOM HERE.\nMOVE TO A FREE PLACE.", 40);
    ui::button(w, "OkBtn", message, {250, 170, 300, 90}, "OK", &pm, "HideChangePostion");
    pm.ChangePostion = Ref<GameObject>(message);
}

}  // namespace

// Makes a fresh template per call and keeps no record of earlier ones, so reuse is up to the
// caller.
GameObject* buildPhoneProduct(World& w, const PhoneVehicles& v, int index, VehicleCamera* chase) {
    if (index < 0 || index >= PhoneManager::kCount) return nullptr;
    GameObject& root = w.createTemplate("Phone" + PhoneManager::eventName(index));
    if (index < PhoneManager::kCars) {
        // A copy, so setting `parked` leaves the catalogue entry as it was read.
        prefabs::CarOptions options = v.cars[size_t(index)].car;
        options.parked = true;  // the call turns it on as the player gets in
        prefabs::buildCar(root, options);
        auto& stats = root.addComponent<PlayerStats>();
        stats.Car_Id = kFirstCarId + index;
        // The chase camera stands back and up as far as the car is longer and
        // taller than the default one, so a van does not fill the view.
        const prefabs::CarShape& shape = options.shape;
        // A default shape as the yardstick: a car of exactly that shape leaves the camera values
        // unchanged, and a body half a metre longer adds 0.5 to Distance.
        const prefabs::CarShape plain;
        stats.Distance += shape.body.z - plain.body.z;
        stats.Height += shape.body.y + shape.cabin.y - plain.body.y - plain.cabin.y;
        carRecordParts(w, root, stats, /*parked=*/true);
        stats.setEnabled(false);
        if (chase) addSwapPrompt(w, root, *chase, false);
    } else if (index < PhoneManager::kHelicopter) {
        prefabs::buildBike(root, v.bikes[size_t(index - PhoneManager::kCars)].bike).canControl =
            false;  // brakes on until ridden
    } else {
        prefabs::buildHelicopter(root, v.helicopter.helicopter).canControl = false;
    }
    return &root;
}

PhoneManager& buildPhone(World& w, const PhoneVehicles& v, const std::vector<std::string>& petNames,
                         GameController& gc, GameObject& hud) {
    GameObject& canvas = ui::canvas(w, "Phone", 20);
    auto& pm = canvas.addComponent<PhoneManager>();
    pm.Camera = gc.Camera;
    VehicleCamera* chase = gc.Camera.get();
    // The callback runs long after this function returns. It holds the world and the catalogue by
    // reference, hence the lifetime rule on `vehicles`, and the camera as a plain pointer taken
    // now, so a later change of gc.Camera does not reach it.
    pm.buildProduct = [&w, &v, chase](int index) { return buildPhoneProduct(w, v, index, chase); };

    GameObject& phone = ui::panel(w, "mainScreen", canvas, kPhone, kFrame, false);
    pm.mainScreen = Ref<GameObject>(phone);
    homeScreen(w, phone, pm);
    vehicleList(w, phone, v, pm);
    GameObject* character = gc.CharPlayer.get();
    petList(w, phone, petNames, pm, character ? character->getComponent<CharStats>() : nullptr);
    changePosition(w, phone, pm);

    ui::button(w, "PhoneBtn", hud, {180, 40, 160, 90}, "PHONE", &pm, "OpenPhone");

    // On foot a called vehicle comes to a point ahead of the character.
    if (character) {
        // A child of the character, so the point moves and turns with it and stays ahead of
        // wherever the character faces.
        GameObject& point = w.createObject("TpsSp", &character->transform());
        point.transform().setLocalPosition({0, 0, kDeliveryAhead});
        gc.TpsForSpawn = Ref<GameObject>(*character);
        gc.TpsSp = Ref<GameObject>(point);
        if (auto* stats = character->getComponent<CharStats>()) stats->pHONE = pm.mainScreen;
    }
    return pm;
}

}  // namespace cc
