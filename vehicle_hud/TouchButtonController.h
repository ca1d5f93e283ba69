#pragma once
// One on-screen driving button of the car HUD (throttle, brake, left, right,
// handbrake, nitro): a finger held on its Button becomes a smoothed pedal
// value `input` in 0..1 that the vehicle package's MobileInputReader reads.
//
// The nitro button's instance (NosBtn) also spends the player's nitro charges
// ("NOS"): a click with none left grants three; otherwise it spends one, holds
// itself and the throttle button down, grows the car's front wheels, and locks
// itself until the nitro gauge NosFill drains to 0.2. The brake button turns
// the active car's brake light on and off.
//
// Pointer down and up come from the Button on the same object: the controller
// listens to it from creation on, so the scene binds only the clicks and
// presses (ClickNosOneTime, ClickBrake, ReleaseBrake).
#include <array>

#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace cc {

class TouchButtonController final : public PedalSource {
    CC_COMPONENT(TouchButtonController)
  public:
    // A nitro charge gives out once the gauge is at or below this.
    static constexpr float kDrainedFill = 0.2f;
    static constexpr int kChargesGranted = 3;
    static constexpr float kNitroWheelScale = 2.0f;
    static constexpr float kWheelGrowSeconds = 1.0f;
    static constexpr float kWheelShrinkSeconds = 0.5f;

    Ref<Button> button;        // the Button on this object, taken on creation
    float input = 0;           // smoothed pedal, always within 0..1
    float sensitivity = 5;     // rise of input per game second while pressed
    float gravity = 5;         // fall of input per game second while released
    bool isPressing = false;   // the button counts as held
    Ref<GameObject> RaceBtn;   // the throttle button; may be empty
    Ref<GameObject> NosButtn;  // the nitro button
    bool NosBtn = false;       // this is the nitro button
    Ref<Image> NosFill;        // the nitro gauge: 1 full .. 0 used up

    float pedal() const override { return input; }

    // From the Button on this object.
    void OnPointerDown();
    void OnPointerUp();

    // The nitro button's click: spends a charge, or grants three when none is left.
    void ClickNosOneTime();
    void GiveReward();
    // The brake button's press and release: the active car's brake light.
    void ClickBrake();
    void ReleaseBrake();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    // The controller on `object`, or null.
    static TouchButtonController* controllerOn(const Ref<GameObject>& object);
    // The nitro gauge's fill; a missing gauge reads as drained, so a charge can
    // never lock the nitro button for good.
    float nosFill() const;
    void setNitroClickable(bool clickable);
    // The drained rule: nitro and throttle let go, the nitro button clickable
    // again, the wheels back to scale 1.
    void endNitro();
    void growWheels();
    void shrinkWheels();
    void refreshNosLabel();

    // Run-time state: a copy starts fresh.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        ListenerId downListener = 0, upListener = 0;
        Ref<Button> listenedTo;
        // The wheels this nitro grew, so they shrink back even when the
        // player has left that car meanwhile.
        std::array<Ref<GameObject>, 2> grown;
    };
    Live live_;
};

}  // namespace cc
