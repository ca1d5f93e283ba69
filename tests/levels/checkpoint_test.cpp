// Checkpoint runs: one checkpoint shown at a time in list order, the arrow
// turning toward it, everything gone after the last; and the marker that
// grows and rises with the player's distance.
#include <glm/gtc/quaternion.hpp>

#include "levels/Checkpoint.h"
#include "levels/CheckpointController.h"
#include "levels/CheckpointScaler.h"
#include "levels/LookAtTargetController.h"
#include "tests/levels/levels_fixture.h"

namespace cc::testing {
namespace {

class CheckpointTest : public LevelsTest {
  protected:
    CheckpointTest() {
        GameObject& arrowObject = world.createObject("Arrow");
        arrowObject.transform().setPosition({0, 1, 0});
        arrow = &arrowObject.addComponent<LookAtTargetController>();
        sequence = &world.createObject("Checkpoints").addComponent<CheckpointController>();
        sequence->Arrow = arrow;
        for (int i = 0; i < 3; ++i) {
            point[i] = &triggerBox("Checkpoint" + std::to_string(i), spot[i], {4, 4, 4})
                            .addComponent<Checkpoint>();
            sequence->CheckpointsList.push_back(point[i]);
        }
        frames(2);
    }
    bool visible(int i) const { return point[i]->gameObject().activeSelf(); }
    // Degrees between the arrow's heading and the way to checkpoint i (flat).
    float aimError(int i) const {
        const Vec3 to = spot[i] - arrow->transform().position();
        const Vec3 fwd = arrow->transform().forward();
        return glm::degrees(std::acos(std::clamp(
            glm::dot(glm::normalize(Vec3(to.x, 0, to.z)), glm::normalize(Vec3(fwd.x, 0, fwd.z))),
            -1.0f, 1.0f)));
    }
    void reach(GameObject& car, int i) {
        moveTo(car, spot[i]);
        frames(3);
        moveTo(car, {0, 1, -80});  // out again, so the next checkpoint is entered afresh
        frames(2);
    }

    const Vec3 spot[3] = {{20, 2, 0}, {0, 2, 30}, {-25, 2, -10}};
    LookAtTargetController* arrow = nullptr;
    CheckpointController* sequence = nullptr;
    Checkpoint* point[3] = {};
};

TEST_F(CheckpointTest, ThreeCheckpointsOneAtATimeWithTheArrowOnTheCurrentOne) {
    GameObject& car = mover("Player", {0, 1, -80});
    frames(1);
    EXPECT_TRUE(visible(0));
    EXPECT_FALSE(visible(1) || visible(2));
    EXPECT_EQ(sequence->CurrentCheckpoint.get(), point[0]);
    EXPECT_LT(aimError(0), 0.5f);

    // A later checkpoint cannot be taken early: it is not there yet.
    moveTo(car, spot[2]);
    frames(3);
    EXPECT_EQ(sequence->CheckpointId, 0);
    moveTo(car, {0, 1, -80});
    frames(2);

    reach(car, 0);
    EXPECT_EQ(sequence->CheckpointId, 1);
    EXPECT_FALSE(visible(0));
    EXPECT_TRUE(visible(1));
    EXPECT_FALSE(visible(2));
    EXPECT_LT(aimError(1), 0.5f);

    reach(car, 1);
    EXPECT_TRUE(visible(2));
    EXPECT_FALSE(visible(0) || visible(1));
    EXPECT_LT(aimError(2), 0.5f);

    reach(car, 2);
    EXPECT_EQ(sequence->CheckpointId, 3);
    EXPECT_FALSE(visible(0) || visible(1) || visible(2));
    EXPECT_FALSE(arrow->gameObject().activeSelf());
    // Every checkpoint is let go: a stray call from one finds no listener.
    for (Checkpoint* c : point) EXPECT_EQ(c->CheckpointActivated.listenerCount(), 0);

    // For good: visiting the old spots changes nothing.
    reach(car, 0);
    EXPECT_EQ(sequence->CheckpointId, 3);
    EXPECT_FALSE(visible(0));
}

TEST_F(CheckpointTest, SmoothArrowEasesTowardTheCheckpoint) {
    arrow->smooth = true;
    arrow->damping = 2;
    arrow->transform().setRotation(Quat(1, 0, 0, 0));  // facing +Z, 90 degrees off checkpoint 0
    frames(1);
    const float afterOne = aimError(0);
    EXPECT_GT(afterOne, 80);
    EXPECT_LT(afterOne, 90);
    seconds(4);
    EXPECT_LT(aimError(0), 0.5f);
}

TEST_F(CheckpointTest, EmptyListShowsNothingAndKeepsTheArrow) {
    auto& empty = world.createObject("NoCheckpoints").addComponent<CheckpointController>();
    empty.Arrow = arrow;
    frames(2);
    EXPECT_FALSE(empty.CurrentCheckpoint);
    EXPECT_TRUE(arrow->gameObject().activeSelf());
}

class CheckpointScalerTest : public LevelsTest {
  protected:
    CheckpointScalerTest() {
        marker = &world.createObject("Marker").addComponent<CheckpointScaler>();
        tpsCam = &world.createObject("TpsCam");
        gc->TpsCam = tpsCam;
    }
    CheckpointScaler* marker = nullptr;
    GameObject* tpsCam = nullptr;
};

// One frame from the ground: the distance is flat, so each row is exact.
TEST_F(CheckpointScalerTest, GrowsAndRisesWithDistanceWithinItsLimits) {
    struct Case {
        float distance, scale, height;
    };
    const Case cases[] = {
        {0.0f, 0.5f, 0.0f},  {1.0f, 0.5f, 0.0f},  {5.5f, 1.25f, 2.5f},
        {10.0f, 2.0f, 5.0f}, {40.0f, 2.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        marker->transform().setPosition({100, 0, 100});
        tpsCam->transform().setPosition({100 + c.distance, 0, 100});
        frames(1);
        EXPECT_NEAR(marker->transform().localScale().x, c.scale, 1e-5f);
        EXPECT_EQ(marker->transform().localScale(), Vec3(marker->transform().localScale().x));
        EXPECT_NEAR(marker->transform().position().y, c.height, 1e-5f);
        EXPECT_EQ(marker->transform().position().x, 100);
        EXPECT_EQ(marker->transform().position().z, 100);
    }
}

TEST_F(CheckpointScalerTest, MeasuresFromTheCarWhileDrivingAndStopsWithoutATarget) {
    CarController& car = playerCar({0, 0, 0});
    gc->inCar = true;
    tpsCam->transform().setPosition({0, 0, 0});
    marker->transform().setPosition({car.transform().position().x + 30, 0, 0});
    frames(1);
    EXPECT_EQ(marker->target.get(), &car.transform());
    EXPECT_NEAR(marker->transform().localScale().x, 2.0f, 1e-5f);

    VehicleSceneManager::of(world).deRegisterPlayer();  // in a car, yet none known
    marker->transform().setLocalScale(Vec3(1));
    frames(1);
    EXPECT_FALSE(marker->target);
    EXPECT_EQ(marker->transform().localScale(), Vec3(1));
}

}  // namespace
}  // namespace cc::testing
