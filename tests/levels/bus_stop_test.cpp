// Bus stops: braking in the area, the stop in the box when lined up with the
// kerb and slow, the marker, the route line's points, and the stops file.
#include <gtest/gtest.h>

#include "content/gameplay/bus_stops.h"
#include "levels/BusStopAreaScript.h"
#include "levels/BusStopScript.h"
#include "levels/MapLine.h"
#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "tests/ads/ads_world.h"

namespace cc::testing {
namespace {

// Moves a floating box through one bus stop to check how the area brakes it, when a stop is
// counted and when the marker and guides show; the heading rule, the map line and the stops file
// are tested apart, without the fixture. The fixture builds the stop and runs one step, then a
// test sets the box's pose and velocity with place() and lets time pass with frames(). Stops are
// counted by a running total, so tests with several runs compare it with its earlier value. A step
// is 0.02 s, so 50 make a second.
constexpr float kStep = 0.02f;

// A stop whose area lies along world Z (its local x along the kerb, yaw -90),
// the box 1.5 m across and 5 m along; a floating "Player" box to drive in.
class BusStopTest : public ::testing::Test {
  protected:
    // The area script is handed just the guide. It finds the cube and marker itself, and the stop
    // script finds the area, so the children are made before the scripts that use them.
    BusStopTest() {
        GameObject& stop = world.createObject("BusStop");
        GameObject& area = world.createObject("BusStopArea", &stop.transform());
        area.transform().setEulerAngles({0, -90, 0});
        auto& zone = area.addComponent<BoxCollider>();
        // Turned by -90 degrees, the 16 m side lies along world z from -8 to 8 and the 4 m side
        // along x from -2 to 2. The box starts at z -30, well outside.
        zone.setSize({16, 3, 4});
        zone.setIsTrigger(true);
        cube = &world.createObject("Cube", &area.transform()).addComponent<MeshRenderer>();
        // cubeRed() reads the colour from this material, so the renderer must have one.
        cube->setSharedMaterial(std::make_shared<Material>());
        marker = &world.createObject("BusStopMarker", &area.transform());
        marker->transform().setLocalPosition({0, 3, 0});
        guide = &world.createObject("Guide");
        areaScript = &area.addComponent<BusStopAreaScript>();
        areaScript->tolarance = {1.5f, 5};
        areaScript->maxSpeed = 3;
        areaScript->areaFriction = 0.01f;
        areaScript->tolaranceAreaFriction = 0.1f;
        areaScript->angleDifferenceTolarance = 15;
        areaScript->Guides.emplace_back(*guide);
        stopScript = &stop.addComponent<BusStopScript>();

        GameObject& car = world.createObject("Car");
        car.tag = "Player";
        car.transform().setPosition({0, 0, -30});
        body = &car.addComponent<Rigidbody>();
        // The fixture makes no floor, so with gravity the box would drop out of the area. Without
        // it, the speed lost in the area is the scripts' doing.
        body->setUseGravity(false);
        car.addComponent<BoxCollider>().setSize({1, 1, 1});
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kStep);
    }
    // Sets the velocity along with the pose, or the box would go on with the speed of the run
    // before.
    void place(Vec3 p, float yaw, Vec3 v) {
        body->transform().setPositionAndRotation(p, eulerDegrees({0, yaw, 0}));
        body->setVelocity(v);
    }
    float cubeRed() const { return cube->sharedMaterial()->color().r; }

    AdsWorld ads;
    // Refers into ads, so it must stay declared after it: members are initialised in order of
    // declaration.
    World& world = ads.world;
    BusStopAreaScript* areaScript = nullptr;
    BusStopScript* stopScript = nullptr;
    MeshRenderer* cube = nullptr;
    GameObject* marker = nullptr;
    GameObject* guide = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(BusStopTest, StartsClosedWithTheMarkerOffAndTheGuidesShown) {
    EXPECT_TRUE(areaScript->closed);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(guide->activeSelf());
    EXPECT_EQ(stopScript->area.get(), areaScript);
    // Switching the area script off takes its guides with it.
    areaScript->setEnabled(false);
    EXPECT_FALSE(guide->activeSelf());
}

TEST_F(BusStopTest, CrossingIsOnlyBrakedByTheAreaAndColoursTheCube) {
    areaScript->entercolor = {0.1f, 0, 0, 1};
    areaScript->exitcolor = {0.9f, 0, 0, 1};
    // Across the area, too fast to be eased: the speed falls by areaFriction a step.
    place({-0.5f, 0, -10}, 0, {0, 0, 20});
    float before = 20;
    bool braked = false;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        const float v = glm::length(body->velocity());
        // Picks out the steps on which the box was braked, since it also coasts before the area
        // and after it. Dividing by 1.01 takes 20 to 19.80, then 19.61. The braked flag shows that
        // such steps did occur.
        if (v < before - 1e-4f) {
            EXPECT_NEAR(v, before / 1.01f, 1e-3f);
            EXPECT_FLOAT_EQ(cubeRed(), 0.1f);
            braked = true;
        }
        before = v;
    }
    EXPECT_TRUE(braked);
    // Still far above maxSpeed of 3, so easing never began and no stop may be counted.
    EXPECT_GT(before, 10);
    EXPECT_FLOAT_EQ(cubeRed(), 0.9f);
    EXPECT_EQ(stopScript->stopsDetected(), 0);
    EXPECT_FALSE(marker->activeSelf());  // closed: no marker after the leave
}

// The area's yaw is -90, so a box at yaw 0 or 180 is lined up and 15 degrees either side is
// allowed: 10 passes, 20 does not. Position, heading and speed are varied so that a case fails on
// one condition at a time.
TEST_F(BusStopTest, EasedToAStopOnlyWhenLinedUpSlowAndInTheBox) {
    struct Case {
        const char* what;
        Vec3 at;
        float yaw;
        float speed;
        bool stops;
    };
    const Case cases[] = {
        {"lined up, slow, in the box", {0, 0, -2}, 0, 1.0f, true},
        {"facing the other way along the kerb", {0, 0, 2}, 180, 1.0f, true},
        {"within the heading tolerance", {0, 0, -2}, 10, 1.0f, true},
        {"at right angles to the kerb", {0, 0, 0}, 90, 1.0f, false},
        {"beyond the heading tolerance", {0, 0, -2}, 20, 1.0f, false},
        {"in the area, outside the box", {0, 0, 6}, 0, 0.5f, false},
    };
    for (const Case& c : cases) {
        // Puts the stop script on for the case, whatever state the last one left it in.
        stopScript->setEnabled(true);
        const int before = stopScript->stopsDetected();
        // The velocity follows the heading, so the case at yaw 180 starts at z 2 and moves toward
        // the middle, mirroring the first case.
        place(c.at, c.yaw, eulerDegrees({0, c.yaw, 0}) * kForward * c.speed);
        // 2.4 s, in which a box at 1 m/s covers at most 2.4 m and so is still inside the area.
        // Friction that divides the speed never brings it to exactly zero here, so a zero velocity
        // means it was eased to a stop.
        frames(120);
        EXPECT_EQ(stopScript->stopsDetected() > before, c.stops) << c.what;
        if (c.stops)
            EXPECT_EQ(body->velocity(), Vec3(0.0f)) << c.what;
        else
            EXPECT_GT(glm::length(body->velocity()), 0.0f) << c.what;
        // Takes the box out at rest and gives the area two steps to notice, so the next case
        // enters afresh.
        place({0, 0, -30}, 0, Vec3(0.0f));
        frames(2);
    }
    // Too fast: braked by the area alone until below maxSpeed; only then eased.
    const int before = stopScript->stopsDetected();
    place({0, 0, -4}, 0, {0, 0, 3.5f});
    frames(5);
    // More than two braked steps must have passed: 3.5 / 1.01 / 1.01 is 3.43, and five steps give
    // about 3.33. Staying above 3.0 shows the easing has not begun.
    EXPECT_LT(body->velocity().z, 3.5f / 1.01f / 1.01f);
    EXPECT_GT(body->velocity().z, 3.0f);
    EXPECT_EQ(stopScript->stopsDetected(), before);
}

// The area still brings the box to rest by itself; the disabled stop script merely leaves the stop
// uncounted.
TEST_F(BusStopTest, DisabledStopIgnoresReports) {
    stopScript->setEnabled(false);
    place({0, 0, 0}, 0, {0, 0, 0.5f});
    frames(120);
    EXPECT_EQ(body->velocity(), Vec3(0.0f));
    EXPECT_EQ(stopScript->stopsDetected(), 0);
}

TEST_F(BusStopTest, OpenAreaShowsItsMarkerAfterALeaveAndBobsWithinItsHeight) {
    // Opening the area shows the marker at once, without waiting for a car to come and go.
    areaScript->Activate();
    EXPECT_TRUE(marker->activeSelf());
    place({0, 0, 0}, 0, {0, 0, 0});
    frames(2);
    EXPECT_FALSE(marker->activeSelf());  // a car inside hides it
    place({0, 0, -30}, 0, {0, 0, 0});
    frames(2);
    ASSERT_TRUE(marker->activeSelf());
    // The marker's local height of 3 equals its world height because the area stands at the origin
    // and turns about the upright axis alone.
    const float rest = 3;  // its place on the area
    areaScript->markerEffectHeight = 0.4f;
    areaScript->markerEffectSpeed = 1;
    float lo = rest, hi = rest;
    // 4 s of bobbing, long enough at this speed to come within 0.05 of both ends, 3.4 and 3.6
    // being 0.4 short of nothing but the range 2.6 to 3.4 itself.
    for (int i = 0; i < 200; ++i) {
        frames(1);
        lo = std::min(lo, marker->transform().position().y);
        hi = std::max(hi, marker->transform().position().y);
    }
    EXPECT_NEAR(hi, rest + 0.4f, 0.05f);
    EXPECT_NEAR(lo, rest - 0.4f, 0.05f);
    // Closing also puts the marker back at its rest height, so a later opening does not start from
    // wherever the bob had stopped.
    areaScript->Deactivate();
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FLOAT_EQ(marker->transform().position().y, rest);  // back at rest
}

TEST(BusStopAlignment, EitherWayAlongTheKerbWithinTheTolerance) {
    struct Case {
        float vehicle, area;
        bool aligned;
    };
    // The kerb runs along the area's local x: vehicle yaw = area yaw + 90 or + 270.
    const Case cases[] = {{0, -90, true},   {180, -90, true}, {90, -90, false}, {14, -90, true},
                          {16, -90, false}, {-14, 270, true}, {194, -90, true}, {90, 0, true},
                          {359, 270, true}, {45, 0, false}};
    // For area yaw -90 the kerb headings are 0 and 180: 14 is within 15 degrees, 16 is not, and
    // 194 is 14 off 180. Differences wrap round the circle, so 359 against area yaw 270 is 1
    // degree off 360.
    for (const Case& c : cases)
        EXPECT_EQ(BusStopAreaScript::aligned(c.vehicle, c.area, 15), c.aligned)
            << c.vehicle << " against " << c.area;
}

TEST(MapLinePoints, CornersWithPointsBetween) {
    const std::vector<Vec3> two = {{0, 0, 0}, {0, 0, 6}};
    // Five points go between neighbouring corners, so n corners give (n - 1) * 6 + 1 points: 2
    // give 7 and 3 give 13. Over 6 m the spacing is 1 m, which makes z equal the index. With none
    // between, the corners come back as they are, and one point or an empty list is unchanged.
    const auto seven = MapLine::densify(two, 5);
    ASSERT_EQ(seven.size(), 7u);
    for (size_t i = 0; i < seven.size(); ++i) EXPECT_FLOAT_EQ(seven[i].z, float(i)) << i;
    EXPECT_EQ(MapLine::densify({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, 5).size(), 13u);
    EXPECT_EQ(MapLine::densify({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, 0).size(), 3u);
    EXPECT_EQ(MapLine::densify({{4, 0, 4}}, 5), std::vector<Vec3>({{4, 0, 4}}));
    EXPECT_TRUE(MapLine::densify({}, 5).empty());
}

TEST(MapLineScene, DrawsThePathAndKeepsOneInstance) {
    World world;
    GameObject& floor = world.createObject("Floor");
    // Half its 1 m thickness below zero, so the top of the floor is at height 0, where both ends
    // stand.
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({40, 1, 40});
    world.createObject("Nav").addComponent<NavMeshSurface>();
    GameObject& a = world.createObject("A");
    a.transform().setPosition({-10, 0, -10});
    GameObject& b = world.createObject("B");
    b.transform().setPosition({10, 0, 10});
    GameObject& o = world.createObject("MapLine");
    auto& line = o.addComponent<LineRenderer>();
    line.setSharedMaterial(std::make_shared<Material>());
    auto& map = o.addComponent<MapLine>();
    map.startPoint = Ref<GameObject>(a);
    map.endPoint = Ref<GameObject>(b);
    map.position = {0, 0.5f, 0};
    // A second MapLine made after the first: it must remove its own object and leave Instance
    // alone.
    GameObject& second = world.createObject("SecondLine");
    second.addComponent<MapLine>();
    for (int i = 0; i < 10; ++i) world.tick(kStep);
    EXPECT_EQ(MapLine::Instance, &map);
    EXPECT_EQ(world.find("SecondLine"), nullptr);
    ASSERT_EQ(map.path().corners.size(), 2u);  // open floor: straight across
    // Two corners with five points between them, the count the component has when none is set.
    EXPECT_EQ(line.positions.size(), 7u);
    EXPECT_NEAR(line.positions.back().x, 10, 0.5f);
    EXPECT_GT(map.textureOffset, 0);
    EXPECT_FLOAT_EQ(line.material()->mainTextureOffset().x, map.textureOffset);
    EXPECT_FLOAT_EQ(o.transform().position().y, 0.5f);
    // An end moved: the line follows.
    b.transform().setPosition({10, 0, -10});
    // One step is enough for the path and the line's points to be worked out again.
    world.tick(kStep);
    EXPECT_NEAR(line.positions.back().z, -10, 0.5f);
}

TEST(BusStopsFile, RejectsMistakesNamingTheFileAndTheEntry) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The expected texts are fragments of the message. The upper limit for route.to is the last
    // stop's index, so a file with one stop allows 0 to 0 and refuses 1.
    const Case cases[] = {
        {R"({"stops": [{"at": [1, 2]}]})", R"(stops.json: entry "stops[0].heading" is missing)"},
        {R"({"stops": [{"heading": 0}]})", R"(stops.json: entry "stops[0].at" is missing)"},
        {R"({"stops": [{"at": [900, 0], "heading": 0}]})",
         R"(entry "stops[0].at" must be two numbers, each from -790 to 790)"},
        {R"({"stops": [{"at": [0, 0], "heading": 0, "colour": 1}]})",
         R"(entry "stops[0].colour" is not a known setting)"},
        {R"({"area": {"maxSpeed": -1}, "stops": []})",
         R"(entry "area.maxSpeed" must be a number from 0.01 to 50)"},
        {R"({"area": {"entercolor": [2, 0, 0]}, "stops": []})",
         R"(entry "area.entercolor" must be three numbers)"},
        {R"({"stops": [{"at": [0, 0], "heading": 0, "tolarance": [40, 1]}]})",
         R"(entry "stops[0].tolarance" reaches beyond the stopping area)"},
        {R"({"stops": [{"at": [0, 0], "heading": 0}], "route": {"from": [0, 0], "to": 1}})",
         R"(entry "route.to" must be a whole number from 0 to 0)"},
        {R"({"stops": {}})", R"(entry "stops" must be a list)"},
        {R"({"stops": [})", "stops.json: not valid JSON at line 1"},
    };
    for (const Case& c : cases) {
        // A new catalogue for the case, so nothing read from an earlier text can affect it.
        BusStopsCatalogue out;
        std::string error;
        EXPECT_FALSE(parseBusStops(c.text, "stops.json", out, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n" << error;
    }
    BusStopsCatalogue good;
    std::string error;
    ASSERT_TRUE(parseBusStops(
        R"({"area": {"maxSpeed": 2}, "stops": [{"at": [3, 130], "heading": 0},
            {"at": [0, 0], "heading": 90, "tolarance": [5, 1.5]}], "route": {"from": [2, 60], "to": 1}})",
        "stops.json", good, error))
        << error;
    ASSERT_EQ(good.stops.size(), 2u);
    EXPECT_FLOAT_EQ(good.area.maxSpeed, 2);
    // A stop without its own tolarance takes the area's, while the second stop's pair replaces it.
    EXPECT_EQ(good.stops[0].tolarance, good.area.tolarance);  // the area's by default
    EXPECT_EQ(good.stops[1].tolarance, Vec2(5, 1.5f));
    EXPECT_TRUE(good.route);
    // Index 1 is the highest allowed with two stops.
    EXPECT_EQ(good.routeTo, 1);
}

}  // namespace
}  // namespace cc::testing
