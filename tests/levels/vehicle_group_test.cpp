// Parked-vehicle groups: the player (the character, or a car whose controller
// is on) wakes the group on entering and puts it to sleep on leaving, except
// the car the player drives out of the zone.
#include "levels/TriggerForVehicles.h"
#include "tests/levels/levels_fixture.h"

namespace cc::testing {
namespace {

class VehicleGroupTest : public LevelsTest {
  protected:
    VehicleGroupTest() {
        zone = &triggerBox("GroupZone", {0, 2, 0}, {30, 4, 30}).addComponent<TriggerForVehicles>();
        prefabs::CarOptions parked;
        parked.parked = true;
        for (int i = 0; i < 2; ++i) {
            CarController& car =
                prefabs::spawnCar(world, "Parked" + std::to_string(i), {-6.0f + 12 * i, 0, 8},
                                  Quat(1, 0, 0, 0), nullptr, parked);
            car.gameObject().setActive(false);
            group[i] = &car;
            zone->Vehicles.push_back(&car.gameObject());
        }
        frames(2);
    }
    bool awake(int i) const { return group[i]->gameObject().activeSelf(); }

    TriggerForVehicles* zone = nullptr;
    CarController* group[2] = {};
};

TEST_F(VehicleGroupTest, CharacterWakesTheGroupWhileInside) {
    GameObject& character = mover("Character", {0, 1, -60});
    frames(2);
    moveTo(character, {0, 1, -5});
    frames(3);
    EXPECT_TRUE(zone->Onetime);
    EXPECT_TRUE(awake(0) && awake(1));
    frames(20);  // staying keeps it awake
    EXPECT_TRUE(awake(0) && awake(1));

    moveTo(character, {0, 1, -60});
    frames(3);
    EXPECT_FALSE(zone->Onetime);
    EXPECT_FALSE(awake(0) || awake(1));

    moveTo(character, {0, 1, -5});  // and again on the next visit
    frames(3);
    EXPECT_TRUE(awake(0) && awake(1));
}

TEST_F(VehicleGroupTest, OnlyThePlayerWakesIt) {
    struct Case {
        const char* what;
        std::string tag;
        bool withCar;       // a car of the package with that tag
        bool controllerOn;  // ... whose controller is enabled
        bool wakes;
    };
    const Case cases[] = {
        {"driven car", "Player", true, true, true},
        {"parked car", "Player", true, false, false},
        {"tagged box without a car", "Player", false, false, false},
        {"traffic", "Untagged", false, false, false},
    };
    float x = -150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* visitor = nullptr;
        if (c.withCar) {
            CarController& car = prefabs::spawnCar(world, "Visitor", {x, 0, -60});
            car.setEnabled(c.controllerOn);
            visitor = &car.gameObject();
            frames(2);
            moveTo(car, {0, 0, -5});
        } else {
            visitor = &mover(c.tag, {x, 1, -60});
            frames(2);
            moveTo(*visitor, {0, 1, -5});
        }
        frames(3);
        EXPECT_EQ(awake(0), c.wakes);
        EXPECT_EQ(zone->Onetime, c.wakes);
        world.destroy(*visitor);  // gone without an exit: reset by hand
        frames(1);
        zone->Onetime = false;
        for (auto* car : group) car->gameObject().setActive(false);
        x += 20;
    }
}

TEST_F(VehicleGroupTest, TheCarDrivenOutOfTheZoneStaysAwake) {
    CarController& mine = playerCar({0, 0, -60});
    frames(2);
    moveTo(mine, {0, 0, -5});
    frames(3);
    ASSERT_TRUE(awake(0) && awake(1));

    // The player takes group car 0 (its controller comes on) and drives it
    // out; the car left behind is switched off so its exit wakes nothing.
    mine.setEnabled(false);
    mine.canControl = false;
    group[0]->setEnabled(true);
    group[0]->canControl = true;
    moveTo(*group[0], {0, 0, -60});
    frames(3);

    EXPECT_FALSE(zone->Onetime);
    EXPECT_TRUE(awake(0));
    EXPECT_FALSE(awake(1));
}

}  // namespace
}  // namespace cc::testing
