// The walking character: walk and run relative to its camera, jump and land,
// animator parameters, and the camera keeping clear of walls.
#include "content/prefabs/character_prefab.h"
#include "platform/animation.h"
#include "tests/bodies/bodies_fixture.h"

namespace cc::testing {
namespace {

class CharacterTest : public BodiesTest {
  protected:
    ThirdPersonCharacter& character = prefabs::spawnCharacter(world, "Character", {0, 0, 0});
    // Declared after `character`, which it is built from; the order of these members is the order
    // of construction.
    ThirdPersonCamera& camera = prefabs::buildCharacterCamera(world, character);
    Rigidbody& body = *character.body();
};

struct Gait {
    const char* name;
    bool run;
    // 0 looks along +z and 90 along +x, which is where `direction` must point for a forward walk.
    float cameraYaw;           // degrees
    float minSpeed, maxSpeed;  // m/s
    Vec3 direction;
};

void PrintTo(const Gait& c, std::ostream* out) {
    *out << c.name;
}

class CharacterGait : public CharacterTest, public ::testing::WithParamInterface<Gait> {};

TEST_P(CharacterGait, MovesWhereItsCameraLooks) {
    const Gait& g = GetParam();
    run(0.1f);  // the camera takes its place behind the character
    camera.yaw = g.cameraYaw;
    run(0.1f);
    character.holdWalk(1, 0, g.run);
    // Time to turn and reach a steady speed, so the two measured seconds contain no acceleration.
    run(1);
    const Vec3 start = character.transform().position();
    run(2);
    const Vec3 moved = character.transform().position() - start;
    EXPECT_GE(character.speed(), g.minSpeed);
    EXPECT_LE(character.speed(), g.maxSpeed);
    // Distance over the two seconds gives the real average speed, which must match what the
    // character reports to within 0.05 m/s.
    EXPECT_NEAR(glm::length(moved) / 2, character.speed(), 0.05f);
    // A dot product of 0.99 allows about 8 degrees of error.
    EXPECT_GT(glm::dot(glm::normalize(moved), g.direction), 0.99f);
    EXPECT_GT(glm::dot(character.transform().forward(), g.direction), 0.99f);  // faces its way
    EXPECT_TRUE(character.grounded());
    EXPECT_EQ(character.isRunning(), g.run);
    EXPECT_NEAR(character.speedKmh(), character.speed() * 3.6f, 1e-4f);

    character.releaseWalk();
    run(1);
    EXPECT_LT(character.speed(), 0.01f);
}

// The third case repeats the first with the camera turned by 90 degrees: the same input must now
// lead along +x, so movement fixed to the world's axes would fail it.
INSTANTIATE_TEST_SUITE_P(
    Character, CharacterGait,
    ::testing::Values(Gait{"Walks", false, 0, 1.5f, 2.0f, {0, 0, 1}},
                      Gait{"Runs", true, 0, 4.0f, 7.0f, {0, 0, 1}},
                      Gait{"WalksWhereTheCameraTurned", false, 90, 1.5f, 2.0f, {1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, JumpsOnceLandsAndDrivesItsAnimator) {
    Animator& anim = *character.animator;
    // Walking, so that the speed parameter is compared with a value other than 0.
    character.holdWalk(1, 0, false);
    run(1);
    EXPECT_TRUE(anim.getBool(ThirdPersonCharacter::kGroundedParam));
    EXPECT_NEAR(anim.getFloat(ThirdPersonCharacter::kSpeedParam), character.speed(), 0.05f);

    character.Jump();
    float peak = 0;
    bool leftGround = false, sawAirborneParam = false;
    int landedAfter = -1;
    // Ends at the landing, or after 100 steps if there is none, in which case `landedAfter` is
    // still -1.
    for (int i = 0; i < steps(2) && landedAfter < 0; ++i) {
        world.tick(kStep);
        // Eleven steps have run by now, 0.22 s after the first jump.
        if (i == 10) character.Jump();  // in the air: no second jump
        peak = std::max(peak, character.transform().position().y);
        if (!character.grounded()) leftGround = true;
        if (!anim.getBool(ThirdPersonCharacter::kGroundedParam)) sawAirborneParam = true;
        // Contact counts as a landing only once the ground has been left; otherwise a first step
        // still touching it would end the loop at once.
        if (leftGround && character.grounded()) landedAfter = i;
    }
    EXPECT_TRUE(leftGround);
    EXPECT_TRUE(sawAirborneParam);
    // The trigger fires once per accepted jump, so 1 shows that the second call was ignored.
    EXPECT_EQ(anim.triggerCount(ThirdPersonCharacter::kJumpTrigger), 1);
    // The ground lies at y = 0, so the highest position is itself the height of the jump.
    EXPECT_NEAR(peak, character.tuning.jumpHeight, 0.1f);
    ASSERT_GT(landedAfter, 0);
    EXPECT_LT(landedAfter * kStep, 1.2f);
    // A few more steps for the animator parameter to follow the landing.
    run(0.1f);
    EXPECT_TRUE(anim.getBool(ThirdPersonCharacter::kGroundedParam));
}

TEST_F(CharacterTest, CameraPullsInFrontOfAWallBehindTheCharacter) {
    run(0.1f);
    // The point above the character from which the camera keeps its distance. The character stands
    // still, so it also holds for the second measurement.
    const Vec3 pivot = character.transform().position() + kUp * camera.pivotHeight;
    EXPECT_NEAR(glm::distance(camera.transform().position(), pivot), camera.distance, 1e-3f);

    GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 2, -2});
    // Centred at z = -2 and 0.5 deep, so the near face is at z = -1.75. It rises from the ground
    // to 4 m, which leaves no gap below.
    wall.addComponent<BoxCollider>().setSize({10, 4, 0.5f});
    run(0.1f);
    const float pulled = glm::distance(camera.transform().position(), pivot);
    EXPECT_LT(pulled, 1.75f);  // the wall's face is 1.75 m behind
    // A lower limit as well, so that a camera collapsed onto the character does not pass.
    EXPECT_GT(pulled, 1.0f);
    EXPECT_GT(glm::dot(camera.transform().forward(), kForward), 0.9f);  // still looks ahead
}

}  // namespace
}  // namespace cc::testing
