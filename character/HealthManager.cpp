/*
 * Takes health off the player's current car after hard collisions and runs the wreck, repair and
 * failure steps that follow. A collision passes through onCarCollision to GotHit, which lowers
 * Currenthealth in the car's PlayerStats; at the wreck threshold FullyDamaged schedules
 * MyPanelActive, and from its panel the flow goes on to repair or fail. Health belongs to the car,
 * so activeStats is asked afresh each time, while the cooldown and OnTimeRepair belong to this
 * object and carry over when the player changes cars.
 */
#include "character/HealthManager.h"

#include <algorithm>

#include "character/PlayerStats.h"
#include "gameplay/GameController.h"
#include "levels/current_car.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/vehicle.h"
#include "profile/PrefKeys.h"
#include "profile/SaveData.h"
#include "rewards/AutoAdWithSpin.h"

namespace cc {

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

// Drift mode keeps a play time of its own that a failed car stops.
bool driftMode(World& world) { return world.prefs().getInt(PrefKeys::Mode, 0) == 2; }

}  // namespace

void HealthManager::Awake() {
    Instance = this;
}

void HealthManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void HealthManager::Start() {
    // The package's collision handling ends in this hook; it knows no game code.
    VehicleSceneManager::of(world()).onCollision.add(
        *this, [this](CarController&, const Collision& c) { onCarCollision(c); });
}

void HealthManager::onCarCollision(const Collision& collision) {
    // Strictly above the limit: with the default of 5, an impact at 5 m/s costs nothing and one at
    // 5.1 m/s is a hit.
    if (glm::length(collision.relativeVelocity) > MinmumDamageTolerance) GotHit();
}

void HealthManager::Update() {
    // Stops counting once timeout is reached; GotHit puts it back to 0 to start the next cooldown.
    if (timer < timeout) timer += world().time().deltaTime;
    if (timer >= timeout) canRecieveDamage = true;
}

PlayerStats* HealthManager::activeStats() const {
    CarController* car = levels::activePlayerCar(world());
    return car ? car->gameObject().getComponent<PlayerStats>() : nullptr;
}

void HealthManager::setFill(float fill) {
    if (Image* bar = HealthBarFiller.get()) bar->setFillAmount(fill);
}

void HealthManager::GotHit() {
    // Whichever car took the collision, the damage is the player's current car's.
    PlayerStats* stats = activeStats();
    // At or below 0 the car is already wrecked: nothing more to take.
    if (!stats || stats->Currenthealth <= 0 || !canRecieveDamage) return;
    // From 100 the values run 80, 60, 40, 20, 0, so the fifth hit wrecks. The max stops a car with
    // 10 left at 0 instead of -10.
    stats->Currenthealth = std::max(0.0f, stats->Currenthealth - kDamage);
    DamageCarUpdate();
    timer = 0;
    canRecieveDamage = false;
    // The bar's reading, without depending on the bar being there.
    const float fill = std::clamp(stats->Currenthealth / 100.0f, 0.0f, 1.0f);
    // The limit of 0.05 means 5 health: a car hit at 24 drops to 4, reads 0.04 and counts as
    // wrecked although some health is left.
    if (fill <= kWreckedFill && !OnTimeRepair) {
        // FullyDamaged clears OnTimeRepair, so the flag has to be set after the call, here and in
        // Checker.
        FullyDamaged();
        OnTimeRepair = true;
    }
}

void HealthManager::DamageCarUpdate() {
    if (const PlayerStats* stats = activeStats()) setFill(stats->Currenthealth / 100.0f);
}

// Stricter than GotHit, as it needs health at 0 or below. It does not look at OnTimeRepair, so
// calling it again during the wait restarts the 2 s delay.
void HealthManager::Checker() {
    const PlayerStats* stats = activeStats();
    if (!stats || stats->Currenthealth > 0) return;
    FullyDamaged();
    OnTimeRepair = true;
}

void HealthManager::FullyDamaged() {
    // One panel however often a wreck is reported before it opens.
    cancelInvoke("MyPanelActive");
    invoke("MyPanelActive", kWreckDelay);
    OnTimeRepair = false;
}

void HealthManager::MyPanelActive() {
    world().setTimeScale(kPanelTimeScale);
    show(RepairPanel, true);
    const GameController* gc = GameController::instance;
    // During a mission the spin timer flag is left as it is.
    if (!(gc && gc->PlayingMission))
        if (AutoAdWithSpin* offers = AutoAdWithSpin::instance) offers->SpinTimerIsRuning = false;
    logInfo("Car wrecked: repair offered");
}

void HealthManager::repair() {
    if (PlayerStats* stats = activeStats()) stats->Currenthealth = kRepairedHealth;
    canRecieveDamage = true;
    show(RepairPanel, false);
    // Fills the bar even without an active car, a case in which DamageCarUpdate below does
    // nothing.
    setFill(1);
    if (CarController* car = levels::activePlayerCar(world())) car->canControl = true;
    world().setTimeScale(1);
    DamageCarUpdate();
    OnTimeRepair = false;
}

void HealthManager::RepairOnAdd() {
    world().setTimeScale(1);
    repair();
}

void HealthManager::RepairOnCash() {
    SaveData& data = SaveData::of(*this);
    // Exactly 500 coins is enough and leaves 0.
    if (data.Coins() < kRepairPrice) return;  // the panel stays open
    // Clears the flag that fail sets in drift mode.
    if (driftMode(world()))
        if (AutoAdWithSpin* offers = AutoAdWithSpin::instance) offers->StopNormalGameTime = false;
    data.setCoins(data.Coins() - kRepairPrice);
    repair();
    levels::setFrozen(levels::currentCarBody(world()), false);
}

void HealthManager::fail() {
    if (AutoAdWithSpin* offers = AutoAdWithSpin::instance) {
        offers->SpinTimerIsRuning = false;
        if (driftMode(world())) offers->StopNormalGameTime = true;
    }
    show(RepairPanel, false);
    show(failPanel, true);
}

void HealthManager::DamageFail() {
    invoke("fail", 1);
}

void HealthManager::Respawn() {
    // Only redraws the bar from the current health; the health itself does not change.
    DamageCarUpdate();
}

const OperationTable& HealthManager::operations() const {
    using HM = HealthManager;
    // The private repair has no entry here: by name it is reached through RepairOnAdd or through
    // RepairOnCash, which takes the price first.
    static const OperationTable table{
        op("GotHit", &HM::GotHit),
        op("DamageCarUpdate", &HM::DamageCarUpdate),
        op("Checker", &HM::Checker),
        op("FullyDamaged", &HM::FullyDamaged),
        op("MyPanelActive", &HM::MyPanelActive),
        op("RepairOnAdd", &HM::RepairOnAdd),
        op("RepairOnCash", &HM::RepairOnCash),
        op("fail", &HM::fail),
        op("DamageFail", &HM::DamageFail),
        op("Respawn", &HM::Respawn),
    };
    return table;
}

void HealthManager::fields(FieldVisitor& f) {
    f.shown("Instance", Instance == this);
    f("HealthBarFiller", HealthBarFiller, required);
    f("canRecieveDamage", canRecieveDamage);
    f("timer", timer);
    f("timeout", timeout);
    f("MinmumDamageTolerance", MinmumDamageTolerance);
    f("failPanel", failPanel, required);
    f("RepairPanel", RepairPanel, required);
    f("OnTimeRepair", OnTimeRepair);
}

}  // namespace cc
