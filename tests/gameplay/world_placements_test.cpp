// What the gameplay scene places in the world from placements.json: parked
// cars off the streets, asleep and switched off until the player reaches
// their group, each with its record and swap prompt; the checkpoint run; the
// bike and helicopter by the start; the pets.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "character/CharStats.h"
#include "character/PlayerStats.h"
#include "content/game_scenes.h"
#include "content/gameplay/catalogue.h"
#include "content/world/city_grid.h"
#include "gameplay/GameController.h"
#include "levels/CheckpointController.h"
#include "levels/TriggerForVehicles.h"
#include "levels/detectPlayer.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace cc {
namespace {

// Builds the real gameplay scene in a world and compares what stands in it with the placements
// loaded separately from the default catalogue, so expected counts and positions come from the
// data. The fixture registers the scenes, reads the catalogue, loads the scene and ticks three
// frames before a test body runs. The tests then find objects by numbered name or path and match
// them by index, so the scene must keep the catalogue's order. One test inspects the parked state,
// one drives into a group and swaps cars, and one covers the remaining placements.
class WorldPlacementsTest : public ::testing::Test {
  protected:
    // Checks are EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow. If the catalogue fails to load, placements stays as
    // default-constructed and the test body still runs.
    WorldPlacementsTest() {
        std::string error;
        EXPECT_TRUE(registerGameScenes(world, &error)) << error;
        auto c = loadGameplayCatalogue(defaultCatalogueDir(), error);
        EXPECT_TRUE(c) << error;
        if (c) placements = c->placements;
        world.loadSceneNow("Gameplay");
        frames(3);
    }
    // A fixed step of 1/50 s: frames(10) is 0.2 s of game time, however fast the test runs.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(1.0f / 50);
    }
    // Counts up from ParkedCar_0 and ends at the first missing number, so a gap in the numbering
    // gives a short list, which the size check in the test catches. A missing root gives an empty
    // list.
    std::vector<GameObject*> parkedCars() const {
        std::vector<GameObject*> out;
        GameObject* root = world.find("ParkedCars");
        if (!root) return out;
        for (size_t i = 0;; ++i) {
            // Searched from the root's transform because the cars are switched off; world.find
            // passes over such objects, as the follow camera checks below rely on.
            Transform* car = root->transform().find("ParkedCar_" + std::to_string(i));
            if (!car) return out;
            out.push_back(&car->gameObject());
        }
    }

    World world;
    Placements placements;
};

TEST_F(WorldPlacementsTest, ParkedCarsWaitOffTheStreetsAsleepWithTheirRecords) {
    size_t expected = 0;
    // Groups are summed because the scene numbers its parked cars in one run across them all.
    for (const VehicleGroupEntry& g : placements.vehicleGroups) expected += g.cars.size();
    const std::vector<GameObject*> cars = parkedCars();
    ASSERT_EQ(cars.size(), expected);
    ASSERT_GT(expected, 0u);

    // The city's street grid (4 x 4 blocks); a car is 2 m wide, 4.5 m long.
    const city::Grid grid = city::makeGrid(CityLayout{}, 4, 4);
    // Half the road plus half a car's width, measured from the street's centre line to the car's
    // centre. With a half road of 5 m, a car must stand more than 6 m away.
    const float clear = grid.halfRoad() + 1.0f;
    int locked = 0, mission = 0;
    for (GameObject* car : cars) {
        SCOPED_TRACE(car->name);
        EXPECT_FALSE(car->activeSelf());
        auto* controller = car->getComponent<CarController>();
        ASSERT_TRUE(controller);
        EXPECT_FALSE(controller->enabled());
        EXPECT_FALSE(controller->canControl);
        auto* stats = car->getComponent<PlayerStats>();
        ASSERT_TRUE(stats);
        EXPECT_FALSE(stats->enabled());
        EXPECT_TRUE(stats->myBody && stats->getOutPos && stats->sp && stats->Rigidbody1);
        ASSERT_TRUE(stats->CarUnlockObj && stats->FreeCarCanvas && stats->EngineSound);
        EXPECT_EQ(stats->CarUnlockObj->activeSelf(), stats->Lock);
        // An unlocked car shows its canvas, and so does a mission car even when locked; a locked
        // ordinary car hides it.
        EXPECT_EQ(stats->FreeCarCanvas->activeSelf(), !stats->Lock || stats->MissionCar);
        EXPECT_FALSE(stats->EngineSound->activeSelf());
        // The bool adds 0 or 1. The tallies are checked after the loop so that both kinds of car
        // are known to have been met.
        locked += stats->Lock;
        mission += stats->MissionCar;
        auto* prompt = car->getComponent<detectPlayer>();
        ASSERT_TRUE(prompt);
        EXPECT_FALSE(prompt->Equiped);
        EXPECT_TRUE(prompt->Camera);

        const Vec3 p = car->transform().position();
        // A street at x matters only to cars between the first and last cross streets, widened by
        // clear at both ends. Past those ends there is no road, so a car may stand in line with
        // it. The next loop does the same with the axes exchanged.
        for (float x : grid.xs) {
            if (p.z > grid.zs.front() - clear && p.z < grid.zs.back() + clear) {
                EXPECT_GT(std::abs(p.x - x), clear) << "on the street at x " << x;
            }
        }
        for (float z : grid.zs) {
            if (p.x > grid.xs.front() - clear && p.x < grid.xs.back() + clear) {
                EXPECT_GT(std::abs(p.z - z), clear) << "on the street at z " << z;
            }
        }
        // Clear of the start area and the start-zone row south of the city.
        EXPECT_GT(p.z, 60.0f);
    }
    EXPECT_GT(locked, 0);
    EXPECT_GT(mission, 0);
}

TEST_F(WorldPlacementsTest, DrivingIntoAGroupWakesItAndOffersItsFreeCar) {
    GameController* gc = GameController::instance;
    ASSERT_TRUE(gc && gc->players[0]);
    auto* mine = gc->players[0]->getComponent<CarController>();
    gc->EnterCar();  // the player starts on foot beside the chosen car
    frames(2);
    ASSERT_TRUE(gc->inCar);
    ASSERT_TRUE(mine && mine->enabled());
    ASSERT_TRUE(mine->gameObject().getComponent<detectPlayer>()->Equiped);
    GameObject* zone = world.find("VehicleGroups/VehicleGroup_0");
    ASSERT_TRUE(zone);
    auto* group = zone->getComponent<TriggerForVehicles>();
    ASSERT_TRUE(group);
    ASSERT_FALSE(group->Vehicles.empty());

    // Beside the group's first free car that is no mission car.
    const VehicleGroupEntry& entry = placements.vehicleGroups[0];
    size_t free = 0;
    // Stops at the first car that is neither locked nor a mission car: for locked, mission, free
    // it ends at 2. The index is then used on group->Vehicles, so both lists must have the same
    // order.
    while (free < entry.cars.size() && (entry.cars[free].locked || entry.cars[free].missionCar))
        ++free;
    // Must come before the indexing below, since a group without a free car leaves free equal to
    // the size.
    ASSERT_LT(free, entry.cars.size());
    GameObject* target = group->Vehicles[free].get();
    const Vec3 at = target->transform().position();
    // Four metres to the target's left with the same heading. With cars 2 m wide, that leaves 2 m
    // between their sides.
    mine->transport(at + target->transform().right() * -4.0f, target->transform().rotation(),
                    false);
    // The group has to switch its cars on before one of them can notice the player's car, so
    // several frames are given.
    frames(10);
    EXPECT_TRUE(group->Onetime);
    for (const auto& car : group->Vehicles) EXPECT_TRUE(car->activeSelf()) << car->name;
    EXPECT_EQ(gc->shiftingCar.get(), target);

    ASSERT_EQ(target->getComponent<detectPlayer>()->call("carShift"), "");
    // The swap enables the two components that were off while the car was parked, and takes
    // Equiped from the car left behind.
    EXPECT_TRUE(target->getComponent<CarController>()->enabled());
    EXPECT_TRUE(target->getComponent<PlayerStats>()->enabled());
    EXPECT_FALSE(mine->gameObject().getComponent<detectPlayer>()->Equiped);
}

TEST_F(WorldPlacementsTest, CheckpointRunBikeHelicopterAndPets) {
    GameObject* run = world.find("Checkpoints");
    ASSERT_TRUE(run);
    auto* controller = run->getComponent<CheckpointController>();
    ASSERT_TRUE(controller && controller->Arrow);
    // Equal sizes are asserted first because the loop uses one index for both lists.
    ASSERT_EQ(controller->CheckpointsList.size(), placements.checkpoints.size());
    for (size_t i = 0; i < placements.checkpoints.size(); ++i) {
        GameObject& point = controller->CheckpointsList[i]->gameObject();
        EXPECT_EQ(point.name, "Checkpoint_" + std::to_string(i));
        EXPECT_EQ(point.activeSelf(), i == 0) << "only the first is shown at the start";
    }
    EXPECT_EQ(controller->Arrow->Target.get(), &controller->CheckpointsList[0]->transform());

    struct Ride {
        const char *name, *tag, *camera;
        Vec2 at;
    };
    for (const Ride& r : {Ride{"Bike", "Bike", "BikeCamera", placements.bike.at},
                          Ride{"Helicopter", "Heli", "HeliCamera", placements.helicopter.at}}) {
        SCOPED_TRACE(r.name);
        GameObject* ride = world.find(r.name);
        ASSERT_TRUE(ride);
        EXPECT_EQ(ride->tag, r.tag);
        const Vec3 p = ride->transform().position();
        // Measured on the ground, with world z against the y of the Vec2, so a change of height
        // while settling does not count.
        EXPECT_LT(glm::length(Vec2(p.x, p.z) - r.at), 0.5f) << "still where it was parked";
    }
    EXPECT_EQ(world.find("BikeCamera"), nullptr) << "follow cameras wait switched off";
    EXPECT_EQ(world.find("HeliCamera"), nullptr);

    // Each pet is tagged, and so is the taller zone round it the character touches.
    const std::vector<GameObject*> tagged = world.findGameObjectsWithTag("Pet");
    GameObject* pets = world.find("Pets");
    ASSERT_TRUE(pets);
    // The side missions' pets wait elsewhere (SideMissions/MissionPets).
    EXPECT_EQ(
        std::count_if(tagged.begin(), tagged.end(),
                      [&](GameObject* o) { return o->transform().isChildOf(pets->transform()); }),
        2 * long(placements.pets.size()));
    ASSERT_GE(placements.pets.size(), 2u);
    for (size_t i = 0; i < placements.pets.size(); ++i) {
        GameObject* pet = world.find("Pets/Pet_" + std::to_string(i));
        ASSERT_TRUE(pet);
        ASSERT_TRUE(pet->getComponent<DogId>());
        EXPECT_EQ(pet->getComponent<DogId>()->ID, int(i));
    }
}

}  // namespace
}  // namespace cc
