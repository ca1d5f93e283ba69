// The on-screen input reader, a plain button pedal and the nitro gauge display.
#include <algorithm>

#include "platform/input.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace cc {

float ButtonPedal::pedal() const {
    const Button* b = gameObject().getComponent<Button>();
    return b && b->isPressed() ? 1.0f : 0.0f;
}

namespace {
// A control on a hidden panel (the arrows while the steering wheel is shown) reads 0.
float valueOf(const Ref<PedalSource>& p) {
    const PedalSource* s = p.get();
    return s && s->isActiveAndEnabled() ? std::clamp(s->pedal(), 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void MobileInputReader::fields(FieldVisitor& f) {
    f("throttle", throttle, required);
    f("brake", brake, required);
    f("left", left, required);
    f("right", right, required);
    f("handbrake", handbrake, required);
    f("nitro", nitro, required);
    f("steeringWheelAxis", steeringWheelAxis);
    f("gyroSensitivity", gyroSensitivity);
    f("target", target);
}

// Builds one frame's input. Both arrows together cancel out, 1 - 1 = 0, and without a manager the
// touch arrows steer.
DriveInput MobileInputReader::read() const {
    DriveInput in;
    in.nitro = valueOf(nitro);
    in.throttle = std::max(valueOf(throttle), in.nitro);
    in.brake = valueOf(brake);
    in.handbrake = valueOf(handbrake);
    const VehicleSceneManager* m = VehicleSceneManager::find(world());
    switch (m ? m->mobileController : MobileController::TouchScreen) {
        case MobileController::TouchScreen:
            in.steer = valueOf(right) - valueOf(left);
            break;
        case MobileController::Gyro:
            // Tilt may exceed the range once scaled; the clamp after the switch brings it back to
            // -1..1.
            in.steer = world().input().acceleration().x * gyroSensitivity;
            break;
        case MobileController::SteeringWheel:
            in.steer = world().input().getAxis(steeringWheelAxis);
            break;
    }
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
    return in;
}

// A wired target wins; otherwise the registered player's car. It uses find(), which never creates
// a manager, so looking is free of side effects.
CarController* MobileInputReader::car() const {
    if (CarController* t = target.get()) return t;
    const VehicleSceneManager* m = VehicleSceneManager::find(world());
    return m && m->playerRegistered() ? m->activePlayerVehicle() : nullptr;
}

// Feeds every frame because the car forgets input after the next one. On a change of car the old
// one gets zeros first, so it does not drive on with the last pedals.
void MobileInputReader::Update() {
    CarController* c = car();
    if (CarController* old = fed_.get(); old && old != c) old->setInput({});
    fed_ = Ref<CarController>(c);
    if (c) c->setInput(read());
}

// Clears the car at once rather than letting the last input run out.
void MobileInputReader::OnDisable() {
    if (CarController* c = fed_.get()) c->setInput({});
    fed_.reset();
}

void NitroGauge::LateUpdate() {
    Image* image = gameObject().getComponent<Image>();
    const CarController* c = car.get();
    // Without a wired car the gauge shows the manager's active one, whether or not a player is
    // registered.
    if (!c)
        if (const VehicleSceneManager* m = VehicleSceneManager::find(world()))
            c = m->activePlayerVehicle();
    if (image && c) image->setFillAmount(c->nitroFill());
}

}  // namespace cc

namespace cc {

Slider* SteeringWheelInput::wheel() const {
    return gameObject().getComponent<Slider>();
}

float SteeringWheelInput::turn() const {
    const Slider* s = wheel();
    return s ? std::clamp(s->value(), -1.0f, 1.0f) : 0.0f;
}

// From here until letGo() or OnDisable() the slider keeps its place and Update() no longer pulls
// it back.
void SteeringWheelInput::grab(float turn) {
    grabbed_ = true;
    if (Slider* s = wheel()) s->setValue(std::clamp(turn, -1.0f, 1.0f));
}

void SteeringWheelInput::letGo() {
    grabbed_ = false;
}

void SteeringWheelInput::Update() {
    Slider* s = wheel();
    if (!s) return;
    // Left alone, the wheel moves toward the key axis, which also centres it when no key is
    // pressed. At returnRate 4 and a 0.016 s frame it moves at most 0.064. Unscaled time keeps it
    // moving while the game is paused.
    if (!grabbed_ && !s->isDragged()) {
        const float want = std::clamp(world().input().getAxis(keyAxis), -1.0f, 1.0f);
        const float step = returnRate * world().time().unscaledDeltaTime;
        const float now = s->value();
        s->setValue(now + std::clamp(want - now, -step, step));
    }
    // Published every frame, held or not. MobileInputReader picks it up in SteeringWheel mode if
    // its steeringWheelAxis names the same axis.
    world().input().setAxis(axis, turn());
}

void SteeringWheelInput::OnDisable() {
    grabbed_ = false;
    // Centres the slider without telling its listeners; the axis needs its own reset, or it would
    // keep the last turn.
    if (Slider* s = wheel()) s->setValueWithoutNotify(0);
    world().input().setAxis(axis, 0);
}

const OperationTable& SteeringWheelInput::operations() const {
    static const OperationTable table{op("grab", &SteeringWheelInput::grab),
                                      op("letGo", &SteeringWheelInput::letGo)};
    return table;
}

void SteeringWheelInput::fields(FieldVisitor& f) {
    f("axis", axis);
    f("keyAxis", keyAxis);
    f("returnRate", returnRate);
    f.shown("turn", turn());
    f.shown("grabbed", grabbed_);
}

}  // namespace cc
