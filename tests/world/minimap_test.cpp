// Minimap cameras, the map renderer and the route to a destination.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/minimap.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace cc::testing {
namespace {

// Checks the minimap's cameras, the renderer that picks one of them, and the route line drawn to a
// destination. The fixture lays a floor with a wall across it and a navigation surface; the route
// test needs these, while the camera tests only use the world. Tests place bodies, tick the world
// so that cameras and routes follow them, and then read back the camera transforms, the picture's
// sprite or the line's points. Showing a map or calculating a route takes effect within the call,
// whereas following a moved body takes ticks.
constexpr float kStep = 0.02f;

class MiniMapTest : public ::testing::Test {
  protected:
    // The floor is 1 m thick and centred at y = -0.5, which puts its top at y = 0. It reaches x =
    // 30, so the wall leaves a gap from x = 15 to 30 as the way round.
    MiniMapTest() {
        GameObject& floor = world.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({60, 1, 60});
        GameObject& wall = world.createObject("Wall");
        wall.transform().setPosition({-7.5f, 1.5f, 0});
        wall.addComponent<BoxCollider>().setSize({45, 3, 1});  // from the floor's edge to x = 15
        world.createObject("Nav").addComponent<NavMeshSurface>();
    }
    GameObject& body(const char* name, Vec3 at) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        return o;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.tick(kStep);
    }
    World world;
};

TEST_F(MiniMapTest, MapCameraFollowsItsBodyFromStraightAbove) {
    GameObject& car = body("Car", {3, 0, 4});
    car.transform().setEulerAngles({10, 90, 5});  // tilted on a slope, heading +X
    GameObject& anchor = world.createObject("CarMiniMap", &car.transform());
    auto& map = anchor.addComponent<MiniMapCamera>();
    map.height = 50;
    steps(1);
    Camera* cam = map.camera();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->targetTexture, "minimap");
    EXPECT_NEAR(glm::distance(anchor.transform().position(), Vec3(3, 0, 4)), 0.0f, 1e-4f);
    // The height is measured along the world's vertical. Were the car's 10 degree pitch passed on,
    // a 50 m arm would swing the camera almost 9 m to the side.
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vec3(3, 50, 4)), 0.0f, 1e-3f);
    EXPECT_NEAR(cam->transform().forward().y, -1.0f, 1e-4f) << "looks straight down";
    EXPECT_NEAR(cam->transform().up().x, 1.0f, 1e-3f) << "the body's heading is up on the map";

    // The camera keeps its height above the body, not above the ground: 2 + 50 = 52.
    car.transform().setPosition({-7, 2, 9});
    steps(1);
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vec3(-7, 52, 9)), 0.0f, 1e-3f);
}

TEST_F(MiniMapTest, RendererShowsOneMapAtATime) {
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    Image& picture = world.createObject("Map", &canvas.transform()).addComponent<Image>();
    auto& renderer = canvas.addComponent<MiniMapRenderer>();
    renderer.mapImage = Ref<Image>(picture);
    auto& walker = world.createObject("TpsMinimap").addComponent<MiniMapCamera>();
    auto& car = world.createObject("CarMiniMap").addComponent<MiniMapCamera>();
    // A texture name of its own, so the picture's sprite tells which map is shown.
    car.texture = "carmap";
    auto& heli = world.createObject("HeliMiniMap").addComponent<MiniMapCamera>();
    // Inactive while the maps are switched, to check that the renderer reaches cameras on inactive
    // objects too; otherwise this one would come on together with the walker's.
    heli.gameObject().setActive(false);  // a body not in use

    renderer.showMap(&car);
    EXPECT_EQ(renderer.shownMap(), &car);
    EXPECT_TRUE(car.camera()->enabled());
    EXPECT_FALSE(walker.camera()->enabled());
    EXPECT_EQ(picture.sprite, "carmap");

    renderer.showMap(&walker);
    EXPECT_TRUE(walker.camera()->enabled());
    EXPECT_FALSE(car.camera()->enabled());
    heli.gameObject().setActive(true);
    EXPECT_FALSE(heli.camera()->enabled()) << "switched off while inactive";
}

// The route between two objects on either side of the wall: shown along the
// mesh's corners, following its ends while shown, hidden when stopped.
TEST_F(MiniMapTest, RouteIsCalculatedAndShownThenStoppedAndHidden) {
    GameObject& car = body("Car", {-10, 0, -8});
    GameObject& target = body("Destination", {-10, 0, 8});
    auto& route = world.createObject("Route").addComponent<MiniMapRoute>();
    route.setStartPoint(&car.transform());
    route.setDestination(&target.transform());
    steps(1);
    LineRenderer& line = *route.line;
    EXPECT_FALSE(line.gameObject().activeInHierarchy()) << "hidden until asked";

    EXPECT_EQ(route.call("CalculateAndShow"), "");
    ASSERT_EQ(route.path().status, NavMeshPathStatus::Complete);
    // The two ends and at least one bend; a straight path would have two corners and cut through
    // the wall.
    ASSERT_GE(route.path().corners.size(), 3u) << "round the wall's end";
    EXPECT_TRUE(line.gameObject().activeInHierarchy());
    ASSERT_EQ(line.positions.size(), route.path().corners.size());
    for (size_t i = 0; i < line.positions.size(); ++i)
        EXPECT_NEAR(line.positions[i].y - route.path().corners[i].y, route.lineHeight, 1e-4f);
    // A point left of x = 15 and within 0.5 m of z = 0 would lie inside the wall's footprint.
    for (const Vec3& p : line.positions) EXPECT_FALSE(p.x < 15 && std::abs(p.z) < 0.5f);

    // The car drives round the wall's end: the route follows it.
    car.transform().setPosition({20, 0, 2});
    // The extra tick carries the time past the interval, so at least one recalculation falls
    // within these steps.
    steps(int(route.recalculateInterval / kStep) + 1);
    // From z = 2 to the destination at z = 8 the line stays on the far side of the wall, so
    // nothing is left to go round.
    EXPECT_EQ(route.path().corners.size(), 2u) << "a clear line from there";
    EXPECT_NEAR(route.path().corners.front().x, 20.0f, 0.5f);

    route.StopAndHide();
    EXPECT_FALSE(line.gameObject().activeInHierarchy());
    // Back on the near side, where a fresh route would need three corners or more. Still finding
    // two after a second of ticks shows that the old path was kept.
    car.transform().setPosition({-10, 0, -8});
    steps(50);
    EXPECT_EQ(route.path().corners.size(), 2u) << "not recalculated while hidden";

    // Asking again without a destination must replace the earlier complete path with an invalid
    // one and keep the line hidden.
    route.clearDestination();
    route.CalculateAndShow();
    EXPECT_EQ(route.path().status, NavMeshPathStatus::Invalid);
    EXPECT_FALSE(line.gameObject().activeInHierarchy()) << "nothing to show without a destination";
}

}  // namespace
}  // namespace cc::testing
