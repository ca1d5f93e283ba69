#include "content/gameplay/rides_ui.h"

#include <string>

#include "content/gameplay/ui_parts.h"
#include "gameplay/GameController.h"
#include "platform/bike.h"
#include "platform/helicopter.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace cc {

namespace {

constexpr Color kPanel{0.05f, 0.07f, 0.12f, 0.88f};
constexpr Rect kWholeScreen{0, 0, 1920, 1080};
constexpr Rect kGetOut{1700, 200, 180, 90};  // where the car's EXIT is

// A driving button: see-through, as the car's are.
Button& pad(World& w, const std::string& name, GameObject& parent, Rect rect,
            const std::string& caption) {
    Button& b = ui::button(w, name, parent, rect, caption);
    b.gameObject().getComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 0.55f};
    return b;
}

GameObject& layer(World& w, const std::string& name, GameObject& parent) {
    GameObject& o = w.createObject(name, &parent.transform());
    o.addComponent<RectTransform>().rect = kWholeScreen;
    return o;
}

// The car's steering: the arrows, the wheel or the tilt. control_Change shows
// one of them; the throttle, brake and the rest stay in every scheme.
void steeringSets(World& w, GameObject& car, GameController& gc) {
    GameObject& buttons = layer(w, "controls_0", car);
    for (const char* name : {"LeftBtn", "RightBtn"})
        if (Transform* arrow = car.transform().find(name))
            arrow->setParent(&buttons.transform(), false);

    GameObject& wheelSet = layer(w, "controls_1", car);
    // Turned round its centre by a finger or the mouse; the throttle and brake sit on the right.
    GameObject& wheel = ui::panel(w, "SteeringWheel", wheelSet, {60, 700, 340, 340}, {0, 0, 0, 0});
    Slider& turn = wheel.addComponent<Slider>();
    turn.look = SliderLook::Wheel;
    turn.setMinValue(-1);
    turn.setMaxValue(1);
    turn.setValueWithoutNotify(0);
    wheel.addComponent<SteeringWheelInput>();

    GameObject& tilt = layer(w, "controls_2", car);
    GameObject& hint = ui::panel(w, "TiltHint", tilt, {40, 900, 440, 100}, kPanel);
    ui::label(w, "Text", hint, {0, 0, 440, 100}, "TILT TO STEER", 36);

    gc.controls = {Ref<GameObject>(buttons), Ref<GameObject>(wheelSet), Ref<GameObject>(tilt)};
    // Start-up shows the stored scheme; until then only the arrows.
    wheelSet.setActive(false);
    tilt.setActive(false);
}

void bikeHud(World& w, GameObject& hud, GameController& gc, BikeController* bike) {
    GameObject& canvas = layer(w, "BikeCanvas", hud);
    auto& reader = canvas.addComponent<BikeControls>();
    if (bike) reader.bike = Ref<BikeController>(*bike);
    reader.left = Ref<Button>(pad(w, "BikeLeft", canvas, {40, 820, 200, 200}, "<"));
    reader.right = Ref<Button>(pad(w, "BikeRight", canvas, {260, 820, 200, 200}, ">"));
    reader.brake = Ref<Button>(pad(w, "BikeBrake", canvas, {1440, 860, 200, 180}, "BRAKE"));
    reader.throttle = Ref<Button>(pad(w, "BikeThrottle", canvas, {1680, 780, 200, 260}, "GAS"));
    reader.handbrake = Ref<Button>(pad(w, "BikeHandbrake", canvas, {1440, 660, 200, 170}, "HAND"));
    ui::button(w, "BikeExitBtn", canvas, kGetOut, "GET OFF", &gc, "ExitBike");
    canvas.setActive(false);
    gc.BikeCanvas = Ref<GameObject>(canvas);
}

void heliHud(World& w, GameObject& hud, GameController& gc, HelicopterController* heli) {
    GameObject& canvas = layer(w, "HeliCanvas", hud);
    // The reader sits on the helicopter's control panel, shown while it is flown.
    HeliControls* reader =
        heli && heli->controlPanel ? heli->controlPanel->getComponent<HeliControls>() : nullptr;
    if (!reader) {
        reader = &canvas.addComponent<HeliControls>();
        if (heli) reader->heli = Ref<HelicopterController>(*heli);
    }
    reader->up = Ref<Button>(pad(w, "HeliUp", canvas, {1680, 600, 200, 200}, "UP"));
    reader->down = Ref<Button>(pad(w, "HeliDown", canvas, {1680, 840, 200, 200}, "DOWN"));
    reader->yawLeft = Ref<Button>(pad(w, "HeliYawLeft", canvas, {1200, 880, 200, 160}, "TURN <"));
    reader->yawRight = Ref<Button>(pad(w, "HeliYawRight", canvas, {1440, 880, 200, 160}, "TURN >"));
    reader->forward = Ref<Button>(pad(w, "HeliForward", canvas, {220, 640, 180, 180}, "^"));
    reader->back = Ref<Button>(pad(w, "HeliBack", canvas, {220, 860, 180, 180}, "v"));
    reader->left = Ref<Button>(pad(w, "HeliLeft", canvas, {30, 750, 180, 180}, "<"));
    reader->right = Ref<Button>(pad(w, "HeliRight", canvas, {410, 750, 180, 180}, ">"));
    ui::button(w, "HeliExitBtn", canvas, kGetOut, "GET OUT", &gc, "ExitHeli");
    canvas.setActive(false);
    gc.HeliCanvas = Ref<GameObject>(canvas);
}

// Beside the pause menu: the steering scheme and the handling preset.
void controlSettings(World& w, GameController& gc) {
    GameObject* pause = gc.Game_Elements.PauseMenu.get();
    if (!pause) return;
    GameObject& panel = ui::panel(w, "ControlSettings", *pause, {720, 0, 420, 680}, kPanel);
    ui::label(w, "Steering", panel, {0, 20, 420, 60}, "STEERING", 36);
    struct Choice {
        const char* name;
        const char* caption;
        const char* operation;
        int arg;
        float y;
    };
    for (const Choice& c : {Choice{"SteerButtons", "BUTTONS", "control_Change", 0, 90},
                            Choice{"SteerWheel", "WHEEL", "control_Change", 1, 190},
                            Choice{"SteerTilt", "TILT", "control_Change", 2, 290},
                            Choice{"HandlingDrift", "DRIFT", "SetBehaviorType", 0, 470},
                            Choice{"HandlingGrip", "GRIP", "SetBehaviorType", 1, 570}})
        ui::button(w, c.name, panel, {60, c.y, 300, 80}, c.caption, &gc, c.operation, c.arg);
    ui::label(w, "Handling", panel, {0, 400, 420, 60}, "HANDLING", 36);
}

}  // namespace

void buildRidesUi(World& w, GameController& gc, const WorldVehicles& rides, GameObject& hud) {
    if (GameObject* car = gc.RccCanvas.get()) {
        steeringSets(w, *car, gc);
        // Shown by a parked car's swap prompt while the player's car stops beside it.
        Button& swap =
            ui::button(w, "CarShuffle", *car, {1700, 320, 180, 90}, "SWAP", &gc, "carSwiped");
        swap.gameObject().setActive(false);
        gc.CarShuffle = Ref<GameObject>(swap.gameObject());
    }
    bikeHud(w, hud, gc, rides.bike ? rides.bike->getComponent<BikeController>() : nullptr);
    heliHud(w, hud, gc,
            rides.helicopter ? rides.helicopter->getComponent<HelicopterController>() : nullptr);
    controlSettings(w, gc);

    // Shown in the car and on the bike: the reset that puts a car back on its wheels.
    GameObject& retry = layer(w, "Retry_Cam", hud);
    ui::button(w, "ResetBtn", retry, {1460, 200, 200, 90}, "RESET", &gc, "CarPosReset");
    retry.setActive(false);
    gc.Retry_Cam = Ref<GameObject>(retry);
}

}  // namespace cc
