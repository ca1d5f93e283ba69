// Bodies drawn between physics steps: smooth at any display rate, never smeared across a jump.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "render/gl/scene_collect.h"
#include "render/window/pose_interpolator.h"

namespace cc::render {
namespace {

class PoseInterpolation : public ::testing::Test {
  protected:
    World world;
    GameObject& body = makeBody();
    PoseInterpolator poses;

    GameObject& makeBody() {
        GameObject& o = world.createObject("Body");
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        rb.setVelocity({10, 0, 0});
        o.addComponent<SphereCollider>();
        return o;
    }
    // Frames at `fps` for `seconds`; the drawn x of each frame.
    std::vector<float> run(float fps, float seconds) {
        std::vector<float> xs;
        for (int i = 0; i < int(seconds * fps + 0.5f); ++i) {
            world.tick(1.0f / fps);
            poses.record(world);
            xs.push_back(poses.drawPose(body).position.x);
        }
        return xs;
    }
};

TEST_F(PoseInterpolation, SteadyMotionIsDrawnEvenlyAtAnyRate) {
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        const std::vector<float> xs = run(fps, 1.0f);
        // Past the first two steps the drawn body moves 10 m/s every frame,
        // though the physics moves it only on frames that run a step.
        for (std::size_t i = std::size_t(fps / 10); i < xs.size(); ++i)
            EXPECT_NEAR(xs[i] - xs[i - 1], 10.0f / fps, 1e-3f) << fps << " fps, frame " << i;
    }
}

TEST_F(PoseInterpolation, DrawnPoseLagsAtMostOneStepBehind) {
    run(144, 0.5f);
    const float simulated = body.transform().position().x;
    const float drawn = poses.drawPose(body).position.x;
    EXPECT_LE(drawn, simulated);
    EXPECT_GE(drawn, simulated - 10.0f * world.time().fixedDeltaTime - 1e-4f);
}

TEST_F(PoseInterpolation, JumpsAndMovesBetweenStepsAreDrawnWhereTheBodyIs) {
    run(144, 0.2f);
    // A respawn far away: no frame shows it flying there.
    body.getComponent<Rigidbody>()->setPosition({500, 0, 0});
    world.tick(1.0f / 144);
    poses.record(world);
    world.tick(1.0f / 144);
    poses.record(world);
    EXPECT_GT(poses.drawPose(body).position.x, 499.0f);
    // Time stopped, game code moves it: drawn at once, where it is.
    world.setTimeScale(0);
    body.transform().setPosition({0, 3, 0});
    world.tick(1.0f / 144);
    poses.record(world);
    EXPECT_EQ(poses.drawPose(body).position, Vec3(0, 3, 0));
    EXPECT_EQ(poses.correction(body), nullptr);
}

TEST_F(PoseInterpolation, ChildrenMoveWithTheirBody) {
    GameObject& wheel = world.createObject("Wheel", &body.transform());
    wheel.transform().setLocalPosition({0, 0, 2});
    run(144, 0.3f);
    const Mat4 drawn = drawMatrix(wheel, &poses);
    const Vec3 offset = Vec3(drawn[3]) - poses.drawPose(body).position;
    EXPECT_NEAR(glm::distance(offset, Vec3(0, 0, 2)), 0, 1e-4f);
    EXPECT_LT(drawn[3].x, wheel.transform().position().x);  // behind the simulated pose
}

TEST_F(PoseInterpolation, DestroyedBodiesAreForgotten) {
    run(60, 0.1f);
    EXPECT_EQ(poses.trackedBodies(), 1u);
    world.destroy(body);
    world.tick(1.0f / 60);
    poses.record(world);
    EXPECT_EQ(poses.trackedBodies(), 0u);
    EXPECT_TRUE(poses.empty());
}

}  // namespace
}  // namespace cc::render
