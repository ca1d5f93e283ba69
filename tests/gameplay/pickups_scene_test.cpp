// The gameplay scene's pickups, speed traps and drift scorer as the game
// builds them: one object per entry of pickups.json under its root, named by
// kind and number, and the pickups controller and scorer wired to objects
// named after their fields.
#include <gtest/gtest.h>

#include "content/game_scenes.h"
#include "content/gameplay/catalogue.h"
#include "gameplay/GameController.h"
#include "levels/CheckSpeed.h"
#include "levels/Coll_Controller.h"
#include "levels/Collectables.h"
#include "levels/ScoreManager.h"
#include "platform/engine.h"

namespace cc {
namespace {

// Loads the real gameplay scene and compares it with a separately loaded catalogue, entry by
// entry. Scenes must be registered before one can be loaded by name, and the controllers are then
// reached through their static instances. Objects are looked up by the names the scene builder
// should have given them, so the numbering here has to follow the same rule as the builder's. The
// last part checks that the controllers' references point at the intended objects.
TEST(PickupsScene, EveryPickupAndTrapOfTheCatalogueStandsUnderItsRootByName) {
    std::string error;
    auto catalogue = loadGameplayCatalogue(defaultCatalogueDir(), error);
    ASSERT_TRUE(catalogue) << error;
    World world;
    ASSERT_TRUE(registerGameScenes(world, &error)) << error;
    world.loadSceneNow("Gameplay");
    world.tick(1.0f / 60);
    GameController* gc = GameController::instance;
    ASSERT_TRUE(gc && gc->Collectable && gc->SpeedCheck);

    // Both arrays are indexed by the value of PickupKind, so the names must stay in the order of
    // that enum.
    int counts[3] = {0, 0, 0};
    const char* names[] = {"Pickup_Fuel_", "Pickup_Coin_", "Pickup_Nos_"};
    for (const PickupEntry& e : catalogue->pickups.pickups) {
        // Numbers run separately for each kind: fuel, coin, fuel gives Pickup_Fuel_0,
        // Pickup_Coin_0, Pickup_Fuel_1.
        const int n = counts[size_t(e.kind)]++;
        const std::string name = names[size_t(e.kind)] + std::to_string(n);
        SCOPED_TRACE(name);
        Transform* t = gc->Collectable->transform().find(name);
        ASSERT_TRUE(t);
        const Collectables* p = t->gameObject().getComponent<Collectables>();
        ASSERT_TRUE(p);
        // The three comparisons together require exactly one flag to be set, the one for the
        // entry's kind.
        EXPECT_EQ(p->fuel, e.kind == PickupKind::Fuel);
        EXPECT_EQ(p->coin, e.kind == PickupKind::Coin);
        EXPECT_EQ(p->Nos, e.kind == PickupKind::Nos);
        EXPECT_FLOAT_EQ(t->position().x, e.at.x);
        // Placements are flat map points, so their y is the world's z; height is not compared.
        EXPECT_FLOAT_EQ(t->position().z, e.at.y);
    }
    // Each entry was found under its own name, so an equal count proves that the root holds
    // nothing else.
    EXPECT_EQ(gc->Collectable->transform().childCount(), int(catalogue->pickups.pickups.size()));
    for (size_t i = 0; i < catalogue->pickups.speedTraps.size(); ++i) {
        SCOPED_TRACE(i);
        // Traps have no kinds, so their number is simply their index in the list.
        Transform* t = gc->SpeedCheck->transform().find("SpeedTrap_" + std::to_string(i));
        ASSERT_TRUE(t);
        const CheckSpeed* trap = t->gameObject().getComponent<CheckSpeed>();
        ASSERT_TRUE(trap);
        EXPECT_EQ(trap->ReqSpeed, catalogue->pickups.speedTraps[i].reqSpeed);
        EXPECT_EQ(trap->Reward, catalogue->pickups.speedTraps[i].reward);
    }

    Coll_Controller* pickups = Coll_Controller::Instance;
    ASSERT_TRUE(pickups);
    EXPECT_EQ(pickups->fuelBtn->name, "fuelBtn");
    EXPECT_EQ(pickups->CoinBtn->name, "CoinBtn");
    EXPECT_EQ(pickups->NosBtn->name, "NosBtn");
    EXPECT_EQ(pickups->FuelReFillPanel->name, "FuelReFillPanel");
    EXPECT_EQ(pickups->FuelFillImage->gameObject().name, "FuelFillImage");
    EXPECT_EQ(gc->ScreenShotFlash->name, "ScreenShotFlash");
    EXPECT_EQ(gc->CoinAnimatnTxt->gameObject().name, "CoinAnimatnTxt");
    ASSERT_TRUE(gc->Manager);
    // The reference in the controller and the static instance must be the same object, or scoring
    // could go to one scorer while the game switches another.
    EXPECT_EQ(gc->Manager.get(), ScoreManager::instance);
    EXPECT_FALSE(gc->Manager->enabled()) << "the scorer runs only in a car or on a bike";
}

}  // namespace
}  // namespace cc
