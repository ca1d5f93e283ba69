// The gameplay scene's figures and props as drawn: their looks add no
// collider, the pickups turn and bob inside triggers that stay put, the dog
// and the ramps draw with their own models.
#include <gtest/gtest.h>

#include <string>

#include "content/game_scenes.h"
#include "gameplay/GameController.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace cc {
namespace {

// Examines the loaded gameplay scene for what its figures and props look like and what they
// collide with. The fixture gives each test a fresh world, already ticked a few times, and finds
// objects by their full path. Collider counts cover an object and its whole subtree, and the cast
// to the base class catches every collider type, so a shape added deep inside a model is noticed
// too.
int collidersIn(const GameObject& o) {
    int n = 0;
    for (const auto& c : o.components()) n += dynamic_cast<const Collider*>(c.get()) != nullptr;
    for (const auto& child : o.children()) n += collidersIn(*child);
    return n;
}

class PropLooksTest : public ::testing::Test {
  protected:
    PropLooksTest() {
        std::string error;
        // An ASSERT can't be used in a constructor because it returns from the function, so a
        // failure here is recorded and the set-up carries on.
        EXPECT_TRUE(registerGameScenes(world, &error)) << error;
        world.loadSceneNow("Gameplay");
        for (int i = 0; i < 3; ++i) world.tick(1.0f / 60);
    }
    // Gives the first object whose path matches, or null when there is none, so callers assert on
    // the result before using it.
    const GameObject* find(const std::string& path) {
        const GameObject* found = nullptr;
        world.forEachObject(
            [&](GameObject& o) {
                // The walk can't be stopped early; testing found first keeps a later object of the
                // same path from replacing the match.
                if (!found && o.path() == path) found = &o;
            },
            true);
        return found;
    }
    World world;
};

TEST_F(PropLooksTest, FiguresAndPropLooksCarryNoCollider) {
    for (const char* path :
         {"CharPlayer/Model", "Companions/Companion_0/Model", "Companions/Companion_1/Model",
          "BusStops/BusStop_0/Shelter", "Collectable/Pickup_Coin_0/Look",
          "Collectable/Pickup_Fuel_0/Look", "Collectable/Pickup_Nos_0/Look"}) {
        const GameObject* o = find(path);
        ASSERT_TRUE(o) << path;
        EXPECT_EQ(collidersIn(*o), 0) << path;
    }
    const GameObject* walker = find("CharPlayer");
    ASSERT_TRUE(walker);
    // The capsule, the interaction zone: the figure added nothing that collides.
    EXPECT_EQ(collidersIn(*walker), 2);
}

TEST_F(PropLooksTest, PickupsTurnAndBobInsideATriggerThatStaysPut) {
    const GameObject* pickup = find("Collectable/Pickup_Coin_0");
    const GameObject* look = find("Collectable/Pickup_Coin_0/Look");
    ASSERT_TRUE(pickup && look);
    // Position and rotation are copied before the ticks, as the start values for the comparisons
    // below.
    const Vec3 at = pickup->transform().position();
    const Quat facing = look->transform().rotation();
    float lowest = 1e9f, highest = -1e9f;
    // 150 ticks at 60 per second cover 2.5 s of motion, from which the lowest and highest points
    // are taken.
    for (int i = 0; i < 150; ++i) {
        world.tick(1.0f / 60);
        const float y = look->transform().position().y;
        lowest = std::min(lowest, y), highest = std::max(highest, y);
    }
    // Exact equality is intended: only the Look child may move, and the parent that pickups are
    // triggered by must not drift at all.
    EXPECT_EQ(pickup->transform().position(), at);
    // The two limits bound the full travel from lowest to highest point, so the bob must be
    // visible yet stay under half a metre.
    EXPECT_GT(highest - lowest, 0.1f);
    EXPECT_LT(highest - lowest, 0.5f);
    EXPECT_NE(look->transform().rotation(), facing);
    EXPECT_EQ(look->getComponent<MeshRenderer>()->customMesh, "pickup_coin");
}

TEST_F(PropLooksTest, ThePortableRampDrawsPlanksOverTheSameWedge) {
    GameController* gc = GameController::instance;
    ASSERT_TRUE(gc && gc->newRamp);
    const Transform* wedge = gc->newRamp->transform().find("Wedge");
    ASSERT_TRUE(wedge);
    const auto* look = wedge->gameObject().getComponent<MeshRenderer>();
    ASSERT_TRUE(look);
    EXPECT_EQ(look->mesh, MeshKind::Custom);
    EXPECT_EQ(look->customMesh, "wood_ramp");
    EXPECT_EQ(look->size, Vec3(6, 1.8f, 9));
    // Renderer and collider sit on the same Wedge object, so the planks and the solid shape move
    // together when the ramp is placed.
    EXPECT_TRUE(wedge->gameObject().getComponent<MeshCollider>());
}

}  // namespace
}  // namespace cc
