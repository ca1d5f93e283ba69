#include "vehicle_hud/TouchButtonController.h"

#include <algorithm>
#include <string>

#include "character/PlayerStats.h"
#include "gameplay/GameController.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "profile/PrefKeys.h"

namespace cc {

namespace {

PlayerStats* activePlayerStats(const World& world) {
    const VehicleSceneManager* m = VehicleSceneManager::find(world);
    const CarController* car = m ? m->activePlayerVehicle() : nullptr;
    return car ? car->gameObject().getComponent<PlayerStats>() : nullptr;
}

// The active car's front wheels, as its PlayerStats names them; either may be
// missing and is then skipped.
std::array<GameObject*, 2> activeFrontWheels(const World& world) {
    PlayerStats* stats = activePlayerStats(world);
    if (!stats) return {nullptr, nullptr};
    auto objectOf = [](const Ref<WheelCollider>& w) { return w ? &w->gameObject() : nullptr; };
    return {objectOf(stats->wheelCollideL), objectOf(stats->wheelCollideR)};
}

// Already back at scale 1, or on its way there: a fresh tween every frame of
// the drained rule would restart the 0.5 s and never quite arrive.
bool restingOrShrinking(const GameObject& wheel) {
    const ScaleTween* tween = wheel.getComponent<ScaleTween>();
    if (tween && tween->running()) return tween->targetScale() == 1.0f;
    return wheel.transform().localScale() == Vec3(1.0f);
}

}  // namespace

// ---- life cycle -----------------------------------------------------------------

void TouchButtonController::Awake() {
    button = Ref<Button>(gameObject().getComponent<Button>());
    if (Button* b = button.get()) {
        // A closure, not a bound operation: a copied button drops it, and the
        // copy's own controller listens to the copy from its Awake.
        Ref<TouchButtonController> self(*this);
        live_.downListener = b->onPointerDown.addListener([self] {
            if (TouchButtonController* c = self.get()) c->OnPointerDown();
        });
        live_.upListener = b->onPointerUp.addListener([self] {
            if (TouchButtonController* c = self.get()) c->OnPointerUp();
        });
        live_.listenedTo = button;
    }
    if (NosBtn) refreshNosLabel();
}

void TouchButtonController::OnDestroy() {
    if (Button* b = live_.listenedTo.get()) {
        b->onPointerDown.removeListener(live_.downListener);
        b->onPointerUp.removeListener(live_.upListener);
    }
}

void TouchButtonController::OnEnable() {
    input = 0;
    isPressing = false;
}

void TouchButtonController::OnDisable() {
    input = 0;
    isPressing = false;
    // The HUD goes away with a nitro running (the player gets out): let it end
    // as a drained one would, or the spent charge would leave the button
    // locked and the wheels grown for good.
    if (NosBtn) {
        const TouchButtonController* nitro = controllerOn(NosButtn);
        const Button* b = nitro ? nitro->button.get() : nullptr;
        if (b && !b->interactable) endNitro();
    }
}

void TouchButtonController::Update() {
    Button* b = button.get();
    if (b && !b->isInteractable() && !NosBtn) {
        isPressing = false;
        input = 0;
        return;
    }
    const float dt = world().time().deltaTime;
    input += isPressing ? dt * sensitivity : -dt * gravity;
    input = std::clamp(input, 0.0f, 1.0f);

    // Runs every frame the gauge stays low, so a press on an empty gauge is
    // let go again on the next frame.
    if (NosBtn && nosFill() <= kDrainedFill) endNitro();
}

// ---- pointer --------------------------------------------------------------------

void TouchButtonController::OnPointerDown() {
    // The nitro button is held by its click, never by the finger.
    if (!NosBtn) isPressing = true;
}

void TouchButtonController::OnPointerUp() {
    if (!NosBtn) isPressing = false;
    // A throttle wired to the nitro button stays down while the nitro runs.
    if (RaceBtn)
        if (const TouchButtonController* nitro = controllerOn(NosButtn))
            isPressing = nitro->isPressing;
}

// ---- nitro ----------------------------------------------------------------------

void TouchButtonController::ClickNosOneTime() {
    PlayerPrefs& prefs = world().prefs();
    const int charges = prefs.getInt(PrefKeys::NOS, 0);
    if (charges <= 0) {
        logInfo("Enter3");
        GiveReward();
    } else {
        if (TouchButtonController* nitro = controllerOn(NosButtn)) nitro->isPressing = true;
        if (nosFill() >= kDrainedFill)
            if (TouchButtonController* throttle = controllerOn(RaceBtn))
                throttle->isPressing = true;
        growWheels();
        prefs.setInt(PrefKeys::NOS, charges - 1);
        refreshNosLabel();
        setNitroClickable(false);
    }
    world().analytics().logEvent("Nos_Pressed");
}

void TouchButtonController::GiveReward() {
    PlayerPrefs& prefs = world().prefs();
    prefs.setInt(PrefKeys::NOS, prefs.getInt(PrefKeys::NOS, 0) + kChargesGranted);
    refreshNosLabel();
    setNitroClickable(true);
}

void TouchButtonController::endNitro() {
    if (TouchButtonController* throttle = controllerOn(RaceBtn)) throttle->isPressing = false;
    if (TouchButtonController* nitro = controllerOn(NosButtn)) nitro->isPressing = false;
    setNitroClickable(true);
    shrinkWheels();
}

float TouchButtonController::nosFill() const {
    const Image* fill = NosFill.get();
    return fill ? fill->fillAmount() : 0.0f;
}

TouchButtonController* TouchButtonController::controllerOn(const Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o ? o->getComponent<TouchButtonController>() : nullptr;
}

void TouchButtonController::setNitroClickable(bool clickable) {
    if (const GameObject* o = NosButtn.get())
        if (Button* b = o->getComponent<Button>()) b->interactable = clickable;
}

void TouchButtonController::growWheels() {
    const std::array<GameObject*, 2> wheels = activeFrontWheels(world());
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        live_.grown[i] = Ref<GameObject>(wheels[i]);
        if (GameObject* w = wheels[i]) ScaleTween::start(*w, kNitroWheelScale, kWheelGrowSeconds);
    }
}

void TouchButtonController::shrinkWheels() {
    const std::array<GameObject*, 2> active = activeFrontWheels(world());
    auto shrink = [](GameObject* w) {
        if (w && !restingOrShrinking(*w)) ScaleTween::start(*w, 1.0f, kWheelShrinkSeconds);
    };
    for (GameObject* w : active) shrink(w);
    for (Ref<GameObject>& grown : live_.grown) {
        shrink(grown.get());
        grown.reset();
    }
}

void TouchButtonController::refreshNosLabel() {
    // ChangeNosValue writes the label from "NOS".
    if (GameController* gc = GameController::instance) gc->ChangeNosValue();
}

// ---- brake light ----------------------------------------------------------------

void TouchButtonController::ClickBrake() {
    if (PlayerStats* stats = activePlayerStats(world())) stats->OnBrakeDown();
}

void TouchButtonController::ReleaseBrake() {
    if (PlayerStats* stats = activePlayerStats(world())) stats->OnBrakeUp();
}

// ---- tables ---------------------------------------------------------------------

const OperationTable& TouchButtonController::operations() const {
    static const OperationTable table{
        op("OnPointerDown", &TouchButtonController::OnPointerDown),
        op("OnPointerUp", &TouchButtonController::OnPointerUp),
        op("ClickNosOneTime", &TouchButtonController::ClickNosOneTime),
        op("GiveReward", &TouchButtonController::GiveReward),
        op("ClickBrake", &TouchButtonController::ClickBrake),
        op("ReleaseBrake", &TouchButtonController::ReleaseBrake),
    };
    return table;
}

void TouchButtonController::fields(FieldVisitor& f) {
    // Only the nitro button needs its gauge and itself; a throttle button
    // wired to it (RaceBtn set) needs the nitro button too.
    f("button", button);
    f("input", input);
    f("sensitivity", sensitivity);
    f("gravity", gravity);
    f("isPressing", isPressing);
    f("RaceBtn", RaceBtn);
    f("NosButtn", NosButtn, NosBtn || RaceBtn ? required : optional);
    f("NosBtn", NosBtn);
    f("NosFill", NosFill, NosBtn ? required : optional);
}

}  // namespace cc
