// Scene props: the graphics by device memory, the garage camera glide and the
// turntable's smoothing.
#include <gtest/gtest.h>

#include "platform/device.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "props/CameraLerpBetweenTargets.h"
#include "props/GraphsControl.h"
#include "props/VehicleRotator.h"

namespace cc {
namespace {

// Builds small worlds in memory, advances them in ticks of a sixtieth of a second and checks what
// the props components leave on cameras, lights and transforms. The memory classes and the damping
// function are called directly, without a world. The other tests add a component, fill in its
// public fields and then tick, because delays, glides and touches only take effect as frames pass.
// Times are counted in ticks: 30 of them make half a second.
TEST(GraphsControl, MemoryClassesMeetAtTheirUpperBounds) {
    struct Case {
        int mb, far;
        LightShadows shadows;
    };
    // The limits are inclusive: 2200, 3800 and 4200 MB stay in the lower class and one megabyte
    // more moves up. Soft shadows come only with far index 3.
    const Case cases[] = {{1024, 0, LightShadows::None}, {2200, 0, LightShadows::None},
                          {2201, 1, LightShadows::None}, {3800, 1, LightShadows::None},
                          {3801, 2, LightShadows::None}, {4200, 2, LightShadows::None},
                          {4201, 3, LightShadows::Soft}, {16000, 3, LightShadows::Soft}};
    for (const Case& c : cases) {
        EXPECT_EQ(memoryClassFor(c.mb).farIndex, c.far) << c.mb;
        EXPECT_EQ(memoryClassFor(c.mb).shadows, c.shadows) << c.mb;
    }
}

TEST(GraphsControl, AppliesHalfASecondAfterItIsEnabled) {
    World world;
    auto device = std::make_unique<FakeDevice>();
    // 3000 MB falls between 2201 and 3800, so far index 1 applies and picks the 20 from Cam_Far.
    device->memoryMB = 3000;
    world.setDevice(std::move(device));
    GameObject& eye = world.createObject("Eye");
    Camera& cam = eye.addComponent<Camera>();
    GameObject& sun = world.createObject("Sun");
    Light& light = sun.addComponent<Light>();
    // None of the memory classes tested above yields Hard, so the None expected at the end must
    // have been written by the component.
    light.shadows = LightShadows::Hard;
    GameObject& o = world.createObject("Graphics");
    auto& g = o.addComponent<GraphsControl>();
    g.Cam_Far = {10, 20, 30, 40};
    g.cam.emplace_back(cam);
    g.Light.emplace_back(light);
    // Switched off and on once the fields are filled, so the enabling that is timed finds the
    // camera, light and distances in place.
    o.setActive(false);
    o.setActive(true);
    // 20 ticks are about 0.33 s, short of the delay; the next 20 reach about 0.67 s.
    for (int i = 0; i < 20; ++i) world.tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(cam.farClipPlane, 1000) << "not yet";
    for (int i = 0; i < 20; ++i) world.tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(cam.farClipPlane, 20);
    EXPECT_EQ(light.shadows, LightShadows::None);
}

TEST(CameraGlide, EndsOnTheTargetAfterHalfASecondEvenIfItMoved) {
    World world;
    GameObject& target = world.createObject("View");
    target.transform().setPosition({10, 0, 0});
    GameObject& eye = world.createObject("Eye");
    auto& glide = eye.addComponent<CameraLerpBetweenTargets>();
    glide.targetPositions.emplace_back(target.transform());
    world.tick(1.0f / 60.0f);
    glide.MoveToTarget(0);
    // 15 ticks are half the glide, so x is near 5 of 10.
    for (int i = 0; i < 15; ++i) world.tick(1.0f / 60.0f);
    EXPECT_NEAR(eye.transform().position().x, 5, 0.5f) << "half way at a quarter second";
    target.transform().setPosition({10, 4, 0});
    // 31 ticks in all, one more than half a second needs, so rounding in the summed frame times
    // cannot leave the glide unfinished.
    for (int i = 0; i < 16; ++i) world.tick(1.0f / 60.0f);
    EXPECT_NEAR(eye.transform().position().x, 10, 1e-3f);
    EXPECT_NEAR(eye.transform().position().y, 4, 1e-3f) << "the moved target is followed";
    EXPECT_FALSE(glide.isLerping);
}

TEST(Turntable, SmoothingSettlesWithoutOvershoot) {
    float v = 0, x = 0;
    float highest = 0;
    for (int i = 0; i < 120; ++i) {
        x = smoothDamp(x, 90, v, 0.1f, 1.0f / 60.0f);
        // The peak is kept because the final value alone would not show an overshoot that had
        // settled again.
        highest = std::max(highest, x);
    }
    EXPECT_NEAR(x, 90, 0.01f);
    EXPECT_LE(highest, 90.0f);
}

TEST(Turntable, ASwipeOfExactlyTheThresholdDoesNotTurnIt) {
    World world;
    GameObject& stand = world.createObject("Stand");
    auto& r = stand.addComponent<VehicleRotator>();
    r.swipeThreshold = 5;
    world.input().touchBegin(1, {100, 100});
    world.tick(1.0f / 60.0f);
    world.input().touchMove(1, {105, 100});
    world.tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(r.targetRotation, 0);
    // Now 11 from where the touch began and 6 from its last place, beyond the threshold of 5 by
    // either measure.
    world.input().touchMove(1, {111, 100});
    world.tick(1.0f / 60.0f);
    EXPECT_LT(r.targetRotation, 0) << "a swipe to the right turns it the other way";
}

}  // namespace
}  // namespace cc
