// Stunts and boosts: air-time coins, the nitro and jump counters, the car
// jump, the portable ramp and the speed-trap result panels.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "gameplay/GameController.h"
#include "levels/current_car.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "profile/PrefKeys.h"
#include "profile/SaveData.h"

namespace cc {

namespace {

constexpr float kJumpImpulse = 12000;   // N·s straight up
constexpr double kJumpLockSeconds = 2;  // the jump button stays locked this long
constexpr int kJumpReward = 3;          // jumps granted by a press with none left
constexpr float kRampDistance = 20;     // m ahead of the car
constexpr float kRampStandSeconds = 5;  // the ramp stands this long, the button locked
constexpr int kRampsPerScene = 3;

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

void setText(const Ref<Text>& t, std::string value) {
    if (Text* text = t.get()) text->text = std::move(value);
}

// The shortest text that reads back as the same float ("1.25", "3").
std::string shortest(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

}  // namespace

// ---- the axle hook -------------------------------------------------------------

void GameController::hookAxles() {
    Ref<GameController> self(this);
    VehicleSceneManager::of(world()).onAxleUpdate.add(
        *this, [self](CarController& car, const CarAxle& axle) {
            if (GameController* gc = self.get()) gc->axleUpdate(car, axle);
        });
}

void GameController::axleUpdate(CarController& car, const CarAxle&) {
    VehicleSceneManager* vehicles = VehicleSceneManager::find(world());
    if (!vehicles || vehicles->activePlayerVehicle() != &car) return;
    // For the whole car, on each axle's call (the second call in a frame finds
    // the phase already begun or ended): in the air is every axle in the air.
    // Taken axle by axle, with isInAir shared, one axle off the ground and one
    // on would end a phase and start another every frame, each paying the last
    // jump's coins again: a front axle over a kerb, a nose-first landing or a
    // rear wheel bouncing would all shower coins.
    const bool airborne =
        !VehicleUpsideDown &&
        std::ranges::all_of(car.axles, [](const CarAxle& a) { return a.airborne(); });
    if (airborne) {
        if (!isInAir) {
            StartAirTimeCalculation();
            isInAir = true;
        }
        UpdateAirTime();
    } else if (isInAir) {
        StopAirTimeCalculation();
        isInAir = false;
    }
}

// ---- air time ----------------------------------------------------------------------

void GameController::StartAirTimeCalculation() {
    airTimeStart = world().time().time;
    isCalculatingAirTime = false;
    GiveAirTimeCash = true;
}

void GameController::UpdateAirTime() {
    const float elapsed = float(world().time().time - airTimeStart);
    if (!isCalculatingAirTime) {
        if (elapsed < minAirTimeThreshold) return;
        isCalculatingAirTime = true;
    }
    // Two decimals, halves to the even neighbour (the default rounding mode).
    airTimeDuration = std::nearbyint(elapsed * 100.0f) / 100.0f;
    setText(AirTimeTxt, shortest(airTimeDuration));
    show(AirTimeTxtOBj, true);
}

void GameController::StopAirTimeCalculation() {
    if (isCalculatingAirTime && airTimeDuration >= minAirTimeThreshold)
        airTimeDuration = float(world().time().time - airTimeStart);
    isCalculatingAirTime = false;
    // A short hop is never timed, so it pays from the last timed phase.
    if (GiveAirTimeCash && airTimeDuration > 1.0f) {
        SaveData& save = SaveData::of(*this);
        save.setCoins(save.Coins() + 2 * int(airTimeDuration));
        GiveAirTimeCash = false;
    }
    show(AirTimeTxtOBj, false);
}

// ---- nitro and jump counters ----------------------------------------------------------

void GameController::ChangeNosValue() {
    const int nos = world().prefs().getInt(PrefKeys::NOS, 0);
    setText(NOSValue, nos <= 0 ? "AD" : std::to_string(nos));
}

void GameController::CarJumpValue() {
    const int jumps = world().prefs().getInt(PrefKeys::JumpCar, 0);
    setText(JUMPValue, std::to_string(jumps));
    show(JumpPurBtn, jumps <= 0);
    if (jumps <= 0) setText(JUMPValue, "AD");
}

// ---- the car jump ----------------------------------------------------------------------

void GameController::CarJump() {
    if (Button* b = JumpBtn.get()) b->interactable = false;
    PlayerPrefs& prefs = world().prefs();
    const int jumps = prefs.getInt(PrefKeys::JumpCar, 0);
    if (jumps <= 0) {
        GiveReward();  // this press grants jumps instead of jumping
    } else if (Rigidbody* body = levels::currentCarBody(world())) {
        body->addForce(kUp * kJumpImpulse, ForceMode::Impulse);
        prefs.setInt(PrefKeys::JumpCar, jumps - 1);
        CarJumpValue();
    } else {
        // The jump button lives on the car HUD, shown only while driving.
        logError("CarJump: no player car to jump; no jump spent");
    }
    invoke("JumpInteractable", kJumpLockSeconds);
    world().analytics().logEvent("GP_Car_Jump");
}

void GameController::GiveReward() {
    PlayerPrefs& prefs = world().prefs();
    prefs.setInt(PrefKeys::JumpCar, prefs.getInt(PrefKeys::JumpCar, 0) + kJumpReward);
    CarJumpValue();
}

void GameController::JumpInteractable() {
    if (Button* b = JumpBtn.get()) b->interactable = true;
}

// ---- the portable ramp -------------------------------------------------------------------

void GameController::RampButtonClick() {
    CarController* car = levels::activePlayerCar(world());
    if (!car) {
        logError("RampButtonClick: no player car to place a ramp for");
        return;
    }
    if (!InstantiatedRamp && !newRamp) {
        logError("RampButtonClick: no ramp template (newRamp)");
        return;
    }
    const Transform& t = car->gameObject().transform();
    const Vec3 at = t.position() + kRampDistance * t.forward();
    // Turned about the vertical so it faces the car.
    const Quat facing = eulerDegrees({0, 180, 0}) * t.rotation();
    if (GameObject* ramp = InstantiatedRamp.get()) {
        ramp->transform().setPositionAndRotation(at, facing);
    } else {
        InstantiatedRamp = Ref<GameObject>(world().instantiate(*newRamp, at, facing));
    }
    show(InstantiatedRamp, true);

    if (GameObject* b = rampBtn.get())
        if (Button* button = b->getComponent<Button>()) button->interactable = false;
    if (Image* fill = RampFillImage.get()) fill->setFillAmount(0);
    RefillRampImage(kRampStandSeconds);
    world().analytics().logEvent("RampButtonClick");

    // Not tested before placing: a press with none left still places one.
    --RampValue;
    world().prefs().setInt(PrefKeys::RampValue, RampValue);
    setText(RampBtnText, std::to_string(RampValue));
    if (RampValue <= 0) show(RewardVideobtn, true);
}

void GameController::RefillRampImage(float duration) {
    stopSequence(rampRefill_);  // one refill at a time
    rampRefill_ = startSequence(refillRamp(duration));
}

Sequence GameController::refillRamp(float duration) {
    Image* fill = RampFillImage.get();
    const float start = fill ? fill->fillAmount() : 0;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += world().time().deltaTime;
        if (Image* f = RampFillImage.get())
            f->setFillAmount(start + (1 - start) * std::clamp(elapsed / duration, 0.0f, 1.0f));
        co_await nextFrame();
    }
    if (Image* f = RampFillImage.get()) f->setFillAmount(1);
    show(InstantiatedRamp, false);
    if (GameObject* b = rampBtn.get())
        if (Button* button = b->getComponent<Button>()) button->interactable = true;
}

void GameController::RampAd() {
    RampAdded();
}

void GameController::RampAdded() {
    RampValue = kRampsPerScene;
    world().prefs().setInt(PrefKeys::RampValue, RampValue);
    show(RewardVideobtn, false);
    setText(RampBtnText, std::to_string(RampValue));
}

// ---- speed-trap result panels -------------------------------------------------------------

void GameController::CaptureSpeedShow(int Value, int ReqSpeed) {
    show(CaptureSpeedPanel, true);
    setText(CapturedSpeed, std::to_string(Value));
    setText(RequireSpeed, "/" + std::to_string(ReqSpeed));
}

void GameController::CaptureSlowSpeedShow(int Value, int ReqSpeed) {
    show(SlowSpeedBar, true);
    setText(CapSlowSpeed, std::to_string(Value));
    setText(Req, "/" + std::to_string(ReqSpeed));
}

void GameController::CaptureOKAD() {
    world().setTimeScale(1);
    CaptureOK();
}

void GameController::CaptureOK() {
    // The too-slow bar stays: nothing here hides it.
    show(CaptureSpeedPanel, false);
}

}  // namespace cc
