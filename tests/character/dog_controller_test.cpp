// The dog companion: its gait at the character's speeds, the throw with its
// timing, fetching and coming back, and the taps and removals that must not
// start a second ball or move the dog.
#include "character/dogController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "profile/PrefKeys.h"
#include "tests/ads/ads_world.h"

namespace cc::testing {
namespace {

// Drives a dogController through whole ball throws in a small physics world, one fixed step per
// tick, and reads its public flags to tell the stages apart. Following has isFollowingPlayer set,
// fetching has isFetchingBall set, and returning has neither. nextBall stays set from the tap
// until the dog is back, and taps in between must change nothing. The later tests break the cycle
// by destroying the ball or switching the dog off and on.
constexpr float kStep = 0.02f;  // one physics step per frame

class DogTest : public ::testing::Test {
  protected:
    DogTest() {
        GameObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({200, 1, 200});
        character = &world.createObject("Character");
        // Free in the air with no collider: it keeps whatever velocity a test gives it.
        body = &character->addComponent<Rigidbody>();
        body->setUseGravity(false);
        playerAnim = &character->addComponent<Animator>();

        GameObject& ball = world.createTemplate("DogBall");
        ball.addComponent<SphereCollider>().setRadius(0.12f);
        ball.addComponent<Rigidbody>().setDrag(0.8f);

        GameObject& pet = world.createObject("Dog");
        // With the character at the origin this is already the dog's following place: 2 right, 1
        // up, 2 ahead.
        pet.transform().setPosition({2, 1, 2});
        dogAnim = &pet.addComponent<Animator>();
        dog = &pet.addComponent<dogController>();
        dog->player = Ref<Transform>(character->transform());
        dog->playerAnim = Ref<Animator>(*playerAnim);
        dog->dogAnimator = Ref<Animator>(*dogAnim);
        dog->ballPrefab = Ref<GameObject>(ball);
        frames(2);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kStep);
    }
    // Adding 0.5 rounds to the nearest frame, so 0.7 s is 35 frames even if the division lands
    // just under a whole number.
    void seconds(double s) { frames(int(s / kStep + 0.5)); }
    // Gives an empty string when idle and "runwalk" if both flags were set at once, so comparing
    // with one word also proves the other flag is off.
    std::string gait() const {
        return std::string(dogAnim->getBool("IsRunning") ? "run" : "") +
               (dogAnim->getBool("IsWalking") ? "walk" : "");
    }
    int balls() const {
        int n = 0;
        // Matches by prefix, so a thrown copy counts even if its name carries a suffix.
        world.forEachObject([&](GameObject& o) { n += o.name.starts_with("DogBall"); }, false);
        return n;
    }
    // Throws and runs until the dog has the ball: the returning state.
    void throwAndFetch() {
        dog->ballThrowing();
        // Both flags must be watched: until the ball is released the dog still follows, and only
        // then does fetching begin. The cap of 300 frames, 6 seconds, turns a stuck dog into a
        // failed assertion instead of an endless loop.
        for (int i = 0; i < 300 && (dog->isFollowingPlayer || dog->isFetchingBall); ++i) frames(1);
        ASSERT_FALSE(dog->isFollowingPlayer);
        ASSERT_FALSE(dog->isFetchingBall);
    }
    long collected() const {
        const auto& e = ads.events->events();
        return std::count_if(e.begin(), e.end(),
                             [](auto& x) { return x.name == "Dog_Collect_Ball"; });
    }
    Vec3 dogAt() const { return dog->transform().position(); }

    AdsWorld ads;
    // Refers into ads, so ads has to stay declared before it: members are initialised in
    // declaration order.
    World& world = ads.world;
    GameObject* character = nullptr;
    Rigidbody* body = nullptr;
    Animator* playerAnim = nullptr;
    Animator* dogAnim = nullptr;
    dogController* dog = nullptr;
};

TEST_F(DogTest, WalksRunsAndIdlesByTheCharactersSpeed) {
    struct Case {
        float speed;
        const char* gait;
    };
    // Idle below 0.1 and at exactly the threshold (1); walking from 0.1 up to it; running above.
    const Case cases[] = {{0, ""},         {0.05f, ""}, {0.1f, "walk"}, {0.5f, "walk"},
                          {0.99f, "walk"}, {1.0f, ""},  {1.01f, "run"}, {5, "run"}};
    for (const Case& c : cases) {
        body->setVelocity({0, 0, c.speed});
        frames(1);
        EXPECT_EQ(gait(), c.gait) << c.speed << " m/s";
    }
}

TEST_F(DogTest, FollowsAtItsOffsetFacingAsTheCharacter) {
    character->transform().setPositionAndRotation({10, 0, -5}, eulerDegrees({0, 90, 0}));
    seconds(3);
    // Facing +X: forward 2 along +X, right 2 along -Z, up 1.
    EXPECT_LT(glm::distance(dogAt(), Vec3(12, 1, -7)), 0.01f);
    EXPECT_LT(glm::length(glm::eulerAngles(dog->transform().rotation()) -
                          glm::eulerAngles(character->transform().rotation())),
              1e-3f);
}

TEST_F(DogTest, ThrowReleasesTheBallAfterTheBarkAndTheDogFetchesAndReturns) {
    dog->ballThrowing();
    EXPECT_EQ(playerAnim->triggerCount("BallThrow"), 1);
    EXPECT_TRUE(dog->nextBall);
    EXPECT_EQ(world.prefs().getInt(PrefKeys::loadInterstitialAD, 0), 5);
    EXPECT_TRUE(dog->adShow);
    // These 30 frames and the 5 after them bracket the release: no ball at 0.6 s, one at 0.7 s.
    seconds(0.6);
    EXPECT_EQ(balls(), 0);
    EXPECT_TRUE(dog->isFollowingPlayer);
    seconds(0.1);
    ASSERT_EQ(balls(), 1);
    EXPECT_TRUE(dog->isFetchingBall);
    EXPECT_FALSE(dog->isFollowingPlayer);
    EXPECT_EQ(gait(), "run");

    // Ends at the pick-up, when the ball object is gone but nextBall still holds off another
    // throw.
    for (int i = 0; i < 300 && dog->isFetchingBall; ++i) frames(1);
    EXPECT_EQ(balls(), 0);
    EXPECT_FALSE(dog->ball);
    EXPECT_FALSE(dog->isFollowingPlayer);  // returning
    EXPECT_TRUE(dog->nextBall);
    for (int i = 0; i < 300 && !dog->isFollowingPlayer; ++i) frames(1);
    EXPECT_TRUE(dog->isFollowingPlayer);
    EXPECT_FALSE(dog->nextBall);
    EXPECT_FALSE(dog->adShow);
    EXPECT_EQ(collected(), 1);
    // Back ahead of the character, no sideways offset.
    EXPECT_LT(glm::distance(dogAt(), Vec3(0, 1, 2)), 0.11f);
}

TEST_F(DogTest, TapsDuringTheThrowFetchOrReturnStartNoSecondBall) {
    dog->ballThrowing();
    seconds(0.3);
    dog->ballThrowing();  // throw under way
    // Now 0.7 s after the first tap. Had the tap at 0.3 s restarted the wait, no ball would be out
    // yet.
    seconds(0.4);
    ASSERT_EQ(balls(), 1);
    dog->ballThrowing();  // fetching
    throwAndFetch();
    dog->ballThrowing();  // returning
    seconds(1.5);
    // Four further taps, counting the one inside throwAndFetch, must leave the trigger count at
    // one.
    EXPECT_EQ(playerAnim->triggerCount("BallThrow"), 1);
    EXPECT_EQ(balls(), 0);
    EXPECT_TRUE(dog->isFollowingPlayer);
    // Back at the character a tap throws again.
    dog->ballThrowing();
    seconds(0.7);
    EXPECT_EQ(balls(), 1);
}

TEST_F(DogTest, BallRemovedByAnythingElseLeavesTheDogWaitingUntilReenabled) {
    dog->ballThrowing();
    seconds(0.7);
    ASSERT_TRUE(dog->ball);
    // Destroys the ball behind the dog's back, so the pick-up that normally ends the fetch cannot
    // happen.
    world.destroy(*dog->ball);
    frames(1);
    const Vec3 at = dogAt();
    seconds(1);
    EXPECT_TRUE(dog->isFetchingBall);
    // Compared exactly: the dog must not drift at all while its ball is missing.
    EXPECT_EQ(dogAt(), at);
    dog->ballThrowing();  // still under way
    seconds(1);
    EXPECT_EQ(balls(), 0);

    // Switching the component off and on is the way out of the stuck fetch; it resets the flags so
    // the next tap throws again.
    dog->setEnabled(false);
    dog->setEnabled(true);
    EXPECT_TRUE(dog->isFollowingPlayer);
    EXPECT_FALSE(dog->isFetchingBall);
    EXPECT_FALSE(dog->nextBall);
    dog->ballThrowing();
    seconds(0.7);
    EXPECT_EQ(balls(), 1);
}

TEST_F(DogTest, ReenablingMidFetchRemovesTheBallAndFollows) {
    dog->ballThrowing();
    seconds(0.7);
    ASSERT_EQ(balls(), 1);
    // Here the whole object is switched off while the ball still exists, so coming back must also
    // remove that ball, or it would be left lying in the world.
    dog->gameObject().setActive(false);
    dog->gameObject().setActive(true);
    frames(1);
    EXPECT_EQ(balls(), 0);
    EXPECT_TRUE(dog->isFollowingPlayer);
    EXPECT_FALSE(dog->nextBall);
}

}  // namespace
}  // namespace cc::testing
