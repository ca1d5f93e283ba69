// HUD waypoints and scale tweens.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/waypoints.h"

namespace cc::testing {
namespace {

// Drives HUD waypoints and scale tweens through a world ticked by hand, and checks what they leave
// on the canvas and on the scaled object. In the waypoint tests a target is moved, one tick lets
// the waypoint system project it through the camera, and the result is read from the system's
// target entry, the marker and the label. The tween tests start a scale change, tick 0.02 s at a
// time and compare the wheel's scale with what the elapsed time calls for.
class WaypointTest : public ::testing::Test {
  protected:
    WaypointTest() {
        GameObject& cam = world.createObject("PlayerCam");
        camera = &cam.addComponent<Camera>();
        camera->fieldOfView = 60;
        GameObject& hud = world.createObject("Hud");
        hud.addComponent<Canvas>().referenceResolution = {1600, 900};
        marker = &world.createObject("Marker", &hud.transform());
        marker->addComponent<RectTransform>(Rect{0, 0, 40, 40});
        label = &world.createObject("Distance", &marker->transform()).addComponent<Text>();
        player = &world.createObject("Player").transform();
        target = &world.createObject("Target").transform();
        system = &world.createObject("Shyshtem_HUd").addComponent<HudWaypointSystem>();
        system->setPlayer(camera, player);
        system->addTarget(*target, marker, label);
        // With no offset the target's own position is projected, so the expected canvas points can
        // be worked out exactly.
        system->targets[0].offset = Vec3(0.0f);
    }
    // Returns a reference to the system's own entry, so a test that keeps it sees the values of
    // later ticks as well.
    const WaypointTarget& at(Vec3 p) {
        target->setPosition(p);
        world.tick(0.02f);
        return system->targets[0];
    }
    World world;
    Camera* camera = nullptr;
    GameObject* marker = nullptr;
    Text* label = nullptr;
    Transform* player = nullptr;
    Transform* target = nullptr;
    HudWaypointSystem* system = nullptr;
};

TEST_F(WaypointTest, ProjectsTargetsOntoTheHud) {
    // Ahead: the middle of the canvas, the marker centred there.
    const WaypointTarget& w = at({0, 0, 20});
    EXPECT_TRUE(w.onScreen);
    EXPECT_TRUE(w.visible);
    EXPECT_NEAR(w.screenPosition.x, 800, 0.01f);
    EXPECT_NEAR(w.screenPosition.y, 450, 0.01f);
    // The marker is 40 wide, so its left side lies 20 before the middle: 800 - 20.
    EXPECT_FLOAT_EQ(marker->getComponent<RectTransform>()->rect.x, 780);
    // Up and to the right, on the edge of a 60 degree view: the top right quarter.
    const float edge = 20 * std::tan(glm::radians(30.0f));
    // At 20 m the view reaches 11.55 m up and 16/9 of that sideways. Half of each gives 800 + 400
    // across and 450 - 225 down, since canvas y grows downwards.
    at({edge * 0.5f * 16 / 9, edge * 0.5f, 20});
    EXPECT_NEAR(w.screenPosition.x, 1200, 0.5f);
    EXPECT_NEAR(w.screenPosition.y, 225, 0.5f);
    // Distances come from the player, not the camera.
    player->setPosition({0, 0, 14});
    // The camera is still at the origin, 20 m away; measured from the player it is 20 - 14 = 6.
    at({0, 0, 20});
    EXPECT_FLOAT_EQ(w.distance, 6.0f);
    EXPECT_EQ(label->text, "6 m");
}

TEST_F(WaypointTest, TargetsOutOfViewArePinnedToTheEdgeOrHidden) {
    const WaypointTarget& w = at({0, 0, -20});  // straight behind
    EXPECT_FALSE(w.onScreen);
    EXPECT_TRUE(w.visible);
    EXPECT_NEAR(w.screenPosition.y, 900 - system->edgeMargin, 0.01f) << "bottom edge";
    at({-40, 0, -10});  // behind, to the left
    EXPECT_NEAR(w.screenPosition.x, system->edgeMargin, 0.01f) << "left edge";

    system->clampToEdges = false;
    at({0, 0, -20});
    EXPECT_FALSE(w.visible);
    EXPECT_FALSE(marker->activeSelf());
    // The next target is straight ahead and in view, so being 3 m away is the reason it is hidden.
    system->hideWithin = 5;
    at({0, 0, 3});
    EXPECT_FALSE(w.visible) << "arrived";
    at({0, 0, 30});
    EXPECT_TRUE(marker->activeSelf());
}

class TweenTest : public ::testing::Test {
  protected:
    // Rounds to whole ticks, so that a quotient just under 28 for 0.56 s still gives 28.
    void seconds(float s) {
        for (int i = 0; i < int(s / 0.02f + 0.5f); ++i) world.tick(0.02f);
    }
    World world;
    // Declared after the world because its initialiser needs the world to exist.
    GameObject& wheel = world.createObject("Wheel");
};

TEST_F(TweenTest, ReachesTheTargetScaleOverItsDuration) {
    int completions = 0;
    ScaleTween& t = tweenScale(wheel.transform(), 2.0f, 1.0f);
    t.onComplete.addListener([&] { ++completions; });
    seconds(0.5f);
    EXPECT_GT(wheel.transform().localScale().x, 1.3f);
    EXPECT_LT(wheel.transform().localScale().x, 1.7f);
    EXPECT_EQ(wheel.transform().localScale().x, wheel.transform().localScale().z) << "uniform";
    // Together 1.06 s: a few ticks past the end, so rounding in the summed steps cannot leave the
    // tween unfinished.
    seconds(0.56f);
    EXPECT_EQ(wheel.transform().localScale(), Vec3(2.0f));
    EXPECT_FALSE(t.running());
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RunsInGameTime) {
    world.setTimeScale(0.5f);
    tweenScale(wheel.transform(), 3.0f, 1.0f, Ease::InOutSine);
    seconds(1.5f);  // real seconds: 0.75 of game time
    EXPECT_LT(wheel.transform().localScale().x, 3.0f);
    // Adds 0.28 s of game time, 1.03 s in all, which passes the one-second duration.
    seconds(0.56f);
    EXPECT_EQ(wheel.transform().localScale(), Vec3(3.0f));
}

TEST_F(TweenTest, ANewTweenReplacesTheRunningOneFromWhereItIs) {
    tweenScale(wheel.transform(), 2.0f, 1.0f);
    seconds(0.5f);
    const float reached = wheel.transform().localScale().x;
    ScaleTween& back = tweenScale(wheel.transform(), 1.0f, 0.5f);
    EXPECT_EQ(wheel.getComponents<ScaleTween>().size(), 1u);
    world.tick(0.02f);
    EXPECT_LT(wheel.transform().localScale().x, reached) << "heads back at once";
    // With the single tick above this makes 0.52 s, just over the new tween's 0.5 s.
    seconds(0.5f);
    EXPECT_EQ(wheel.transform().localScale(), Vec3(1.0f));
    EXPECT_EQ(back.targetScale(), 1.0f);

    tweenScale(wheel.transform(), 0.5f, 0.0f);
    EXPECT_EQ(wheel.transform().localScale(), Vec3(0.5f)) << "no duration: at once";
}

}  // namespace
}  // namespace cc::testing
