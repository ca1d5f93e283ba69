#pragma once
// A small gameplay world for the level triggers: a GameController with plain
// objects for its panels and one level record, flat ground, and helpers to
// move tagged boxes or the player's car into trigger boxes.
#include <string>

#include <gtest/gtest.h>

#include "ads/MaxSDK_Handler.h"
#include "character/CharStats.h"
#include "character/PlayerStats.h"
#include "content/prefabs/car_prefab.h"
#include "gameplay/GameController.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/vehicle.h"
#include "profile/PrefKeys.h"
#include "profile/SaveData.h"
#include "tests/ads/ads_world.h"

namespace cc::testing {

class LevelsTest : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;  // one physics step per frame at time scale 1

    LevelsTest() {
        GameObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({400, 1, 400});

        gc = &world.createObject("GameController").addComponent<GameController>();
        Game_Dialogues& d = gc->Game_Elements;
        d.objectivePanel = &panel("objectivePanel");
        d.objectivePanel_Woodramp = &panel("objectivePanel_Woodramp");
        d.levelCompleteText = &panel("levelCompleteText");
        d.LevelComplete = &panel("LevelComplete");
        d.levelFailedText = &panel("levelFailedText");
        d.LevelFailed = &panel("LevelFailed");
        d.doubleRewardBtn = &panel("doubleRewardBtn");
        d.gameCompleteRewardCoinsObj = &panel("gameCompleteRewardCoinsObj");
        gc->ParkComple = &panel("ParkComple");
        gc->StarterTriggers = &panel("StarterTriggers");
        Level_Data record;
        record.LevelObject = &panel("Level0");
        record.isRewardBase = true;
        record.coinReward = 100;
        gc->levels.push_back(record);
    }

    // ---- building -----------------------------------------------------------
    GameObject& panel(const std::string& name) {
        GameObject& o = world.createObject(name);
        o.setActive(false);
        return o;
    }
    GameObject& triggerBox(const std::string& name, Vec3 position, Vec3 size = {6, 4, 8}) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        auto& box = o.addComponent<BoxCollider>();
        box.setSize(size);
        box.setIsTrigger(true);
        return o;
    }
    // A kinematic box carrying `tag`: a stand-in for a car, an opponent or the character.
    GameObject& mover(const std::string& tag, Vec3 position, bool trigger = false) {
        GameObject& o = world.createObject(tag + "Box");
        o.tag = tag;
        o.transform().setPosition(position);
        o.addComponent<Rigidbody>().setIsKinematic(true);
        auto& box = o.addComponent<BoxCollider>();
        box.setIsTrigger(trigger);
        return o;
    }
    // A walking character: a kinematic body with the character's reach, a
    // trigger box like the character prefab's interaction zone, carrying `CharStats`.
    CharStats& walker(Vec3 position, const std::string& zoneTag = "Untagged") {
        GameObject& character = mover("Character", position);
        GameObject& zone = world.createObject("InteractionZone", &character.transform());
        zone.tag = zoneTag;
        auto& box = zone.addComponent<BoxCollider>();
        box.setSize({1.6f, 1.2f, 1.6f});
        box.setIsTrigger(true);
        return character.addComponent<CharStats>();
    }
    // The player's car (two colliders tagged "Player"), registered as the player vehicle.
    CarController& playerCar(Vec3 position, int carId = 0) {
        CarController& car = prefabs::spawnCar(world, "Car", position);
        car.gameObject().addComponent<PlayerStats>().Car_Id = carId;
        VehicleSceneManager::of(world).registerPlayer(car);
        return car;
    }

    // ---- running ------------------------------------------------------------
    void frames(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) world.tick(dt);
    }
    void seconds(double s) { frames(int(s / kStep + 0.5)); }
    // Real seconds at 60 frames per second, for slow motion.
    void realSeconds(double s) { frames(int(s * 60 + 0.5), 1.0f / 60.0f); }
    void moveTo(GameObject& o, Vec3 p) { o.transform().setPosition(p); }
    void moveTo(CarController& car, Vec3 p) { car.transport(p, Quat(1, 0, 0, 0), false); }

    // ---- reading ------------------------------------------------------------
    static bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    int coins() { return SaveData::of(world).Coins(); }
    int mode() { return world.prefs().getInt(PrefKeys::Mode, 0); }
    float timeScale() const { return world.timeScale(); }

    AdsWorld ads;
    World& world = ads.world;
    GameController* gc = nullptr;
};

}  // namespace cc::testing
