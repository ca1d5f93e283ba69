#pragma once
// The gameplay scene's car condition: hard collisions of any package car
// cost the player's current car 20 health, at most once per cooldown; the
// health bar shows it; a wrecked car opens the repair offer 2 s later in
// slow motion, where the player repairs (at once, or for 500 coins) or gives up.
//
// Ready -> hit -> Cooldown (timeout) -> Ready; a fatal hit -> Wreck pending
// (2 s) -> Repair panel open -> Repaired (Ready) or Failed (failure panel).
#include "platform/engine.h"
#include "platform/ui.h"

namespace cc {

class CarController;
class PlayerStats;
struct Collision;

class HealthManager final : public Behaviour {
    CC_COMPONENT(HealthManager)
  public:
    static constexpr float kDamage = 20;
    static constexpr float kRepairedHealth = 100;  // whatever the car's Maxhealth
    static constexpr int kRepairPrice = 500;
    static constexpr double kWreckDelay = 2;      // s from the fatal hit to the panel
    static constexpr float kWreckedFill = 0.05f;  // health bar at or below: wrecked
    static constexpr float kPanelTimeScale = 0.1f;

    static inline HealthManager* Instance = nullptr;

    Ref<Image> HealthBarFiller;  // fill = health / 100
    bool canRecieveDamage = true;
    float timer = 2;                  // s since the last hit
    float timeout = 2;                // damage cooldown, s
    float MinmumDamageTolerance = 5;  // m/s of relative collision speed that counts as a hit
    Ref<GameObject> failPanel;
    Ref<GameObject> RepairPanel;
    bool OnTimeRepair = false;  // the repair offer is pending or open

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GotHit();
    void DamageCarUpdate();
    void Checker();
    void FullyDamaged();
    void MyPanelActive();
    void RepairOnAdd();
    void RepairOnCash();
    void fail();
    void DamageFail();
    void Respawn();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    // The active player vehicle's record, or null on foot or without one.
    PlayerStats* activeStats() const;
    void onCarCollision(const Collision& collision);
    void repair();
    void setFill(float fill);
};

}  // namespace cc
