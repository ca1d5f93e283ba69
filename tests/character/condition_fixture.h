#pragma once
// A gameplay corner for the car's condition: flat ground on its own layer, a
// health manager with its bar and panels, and package cars from the prefab,
// one of them the player's with its PlayerStats record.
#include <string>

#include <gtest/gtest.h>

#include "character/HealthManager.h"
#include "character/PlayerStats.h"
#include "content/prefabs/car_prefab.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "profile/SaveData.h"
#include "tests/ads/ads_world.h"

namespace cc::testing {

class ConditionTest : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;  // one physics step per frame at time scale 1
    static constexpr int kGroundLayer = 8;

    ConditionTest() {
        GameObject& ground = world.createObject("Ground");
        ground.layer = kGroundLayer;
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({400, 1, 400});

        GameObject& o = world.createObject("HealthManager");
        health = &o.addComponent<HealthManager>();
        health->HealthBarFiller = &world.createObject("HealthBar").addComponent<Image>();
        health->RepairPanel = &panel("RepairPanel");
        health->failPanel = &panel("failPanel");
    }

    GameObject& panel(const std::string& name) {
        GameObject& o = world.createObject(name);
        o.setActive(false);
        return o;
    }
    // A package car with its record; the player's when `player` is set.
    PlayerStats& car(const std::string& name, Vec3 position, bool player = false,
                     Quat rotation = Quat(1, 0, 0, 0)) {
        CarController& c = prefabs::spawnCar(world, name, position, rotation);
        PlayerStats& stats = c.gameObject().addComponent<PlayerStats>();
        if (player) VehicleSceneManager::of(world).registerPlayer(c);
        return stats;
    }
    // The player's car, ticked past its first second so it is at Maxhealth.
    PlayerStats& playerCar(float maxHealth = 100) {
        PlayerStats& stats = car("PlayerCar", {0, 0, 0}, true);
        stats.Maxhealth = maxHealth;
        seconds(1.1);
        return stats;
    }
    // What the package's collision handling reports, at `speed` m/s.
    void collide(PlayerStats& stats, float speed) {
        Collision c;
        c.relativeVelocity = {0, 0, speed};
        VehicleSceneManager::of(world).onCollision.call(*stats.Player, c);
    }

    void frames(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) world.tick(dt);
    }
    void seconds(double s) { frames(int(s / kStep + 0.5)); }
    // Real seconds at 60 frames per second, for slow motion.
    void realSeconds(double s) { frames(int(s * 60 + 0.5), 1.0f / 60.0f); }

    float fill() const { return health->HealthBarFiller->fillAmount(); }
    bool repairShown() const { return health->RepairPanel->activeSelf(); }
    bool failShown() const { return health->failPanel->activeSelf(); }
    SaveData& data() { return SaveData::of(world); }

    AdsWorld ads;
    World& world = ads.world;
    HealthManager* health = nullptr;
};

}  // namespace cc::testing
