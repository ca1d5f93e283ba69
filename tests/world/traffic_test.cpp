// Traffic on lanes: following the road, keeping gaps, braking for obstacles,
// spawning out of sight and despawning far from the camera.
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "content/prefabs/road_network.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/traffic.h"

namespace cc::testing {
namespace {

// Advances lanes and cars at 50 steps a second and holds their positions, gaps and speeds to
// bounds. The fixture supplies flat ground and helpers for a camera, a straight lane and a car
// placed on a lane, which the small scenarios combine. The tests of a whole circuit use
// buildRoadLoop instead, give its spawner a camera and step the world before they count cars. The
// determinism test stands apart from the fixture because each of its runs needs a world of its
// own.
constexpr float kStep = 0.02f;

// Footprints of two cars (centre, heading, size) overlap in the ground plane:
// separating axis test on the two boxes' axes.
bool footprintsOverlap(const Transform& a, Vec3 sizeA, const Transform& b, Vec3 sizeB) {
    // Forward and right are flattened to the ground, so the second component of each Vec2 is world
    // z. Normalising keeps the projections in metres if a car is tilted.
    auto axes = [](const Transform& t) {
        Vec3 f = t.forward(), r = t.right();
        return std::pair{glm::normalize(Vec2(f.x, f.z)), glm::normalize(Vec2(r.x, r.z))};
    };
    const auto [fa, ra] = axes(a);
    const auto [fb, rb] = axes(b);
    const Vec2 d(b.position().x - a.position().x, b.position().z - a.position().z);
    // Two rectangles need only their own four edge directions tested: if they are apart, one of
    // these shows a gap.
    for (Vec2 axis : {fa, ra, fb, rb}) {
        // Half the box's extent along the axis. For a box 1.8 wide and 4.5 long it is 2.25 along
        // its own forward axis and 0.9 along its right axis.
        const float pa =
            std::abs(glm::dot(fa, axis)) * sizeA.z / 2 + std::abs(glm::dot(ra, axis)) * sizeA.x / 2;
        const float pb =
            std::abs(glm::dot(fb, axis)) * sizeB.z / 2 + std::abs(glm::dot(rb, axis)) * sizeB.x / 2;
        // A gap on one axis settles it. The comparison is strict, so boxes that just touch count
        // as overlapping.
        if (std::abs(glm::dot(d, axis)) > pa + pb) return false;
    }
    return true;
}

// The car must carry a BoxCollider, as the pointer is used unchecked.
Vec3 boxSize(const TrafficCar& car) {
    return car.gameObject().getComponent<BoxCollider>()->size();
}

class TrafficTest : public ::testing::Test {
  protected:
    TrafficTest() {
        GameObject& ground = world.createObject("Ground");
        // The box is 1 m high, so its top lies at y = 0, the height of the lanes.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({600, 1, 600});
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.tick(kStep);
    }
    Camera& camera(Vec3 at, Vec3 lookAt) {
        GameObject& o = world.createObject("PlayerCam");
        // The position comes first because lookAt turns the object from where it stands.
        o.transform().setPosition(at);
        o.transform().lookAt(lookAt);
        return o.addComponent<Camera>();
    }
    TrafficLane& straightLane(float length) {
        GameObject& o = world.createObject("Straight");
        auto& lane = o.addComponent<TrafficLane>();
        lane.setPoints({{0, 0, 0}, {0, 0, length}}, false);
        return lane;
    }
    TrafficCar& car(TrafficLane& lane, float s, float cruise) {
        // The serial number gives each car its own name, so a failure message tells which one it
        // was.
        GameObject& o = createTrafficCar(world, "Car" + std::to_string(serial++), Color::white());
        auto* c = o.getComponent<TrafficCar>();
        c->cruiseSpeed = cruise;
        c->placeOnLane(lane, s, cruise);
        return *c;
    }
    int serial = 0;
    World world;
};

TEST(LanePathTest, MeasuresWrapsAndProjects) {
    // A square with 10 m sides; the closing side brings the length to 40, so 45 wraps to 5 and -5
    // to 35.
    const LanePath loop({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    EXPECT_FLOAT_EQ(loop.length(), 40.0f);
    EXPECT_FLOAT_EQ(loop.wrap(45.0f), 5.0f);
    EXPECT_FLOAT_EQ(loop.wrap(-5.0f), 35.0f);
    // The closing segment runs from the last point back to the first.
    const Vec3 closing = loop.pointAt(35.0f);
    // Three sides use up 30 m and the remaining 5 m lead back from (0, 0, 10) towards the origin,
    // hence z = 5 and a direction of -z.
    EXPECT_NEAR(closing.x, 0.0f, 1e-5f);
    EXPECT_NEAR(closing.z, 5.0f, 1e-5f);
    EXPECT_NEAR(loop.directionAt(35.0f).z, -1.0f, 1e-5f);
    float d = 0;
    // The point lies 2 m outside the third side, which starts at 20 m and runs from x = 10 to 0.
    // At x = 5 that makes 25 m along.
    EXPECT_NEAR(loop.project({5, 0, 12}, &d), 25.0f, 1e-4f);
    EXPECT_NEAR(d, 2.0f, 1e-5f);

    const LanePath open({{0, 0, 0}, {0, 0, 10}}, false);
    // An open path clamps to its ends where a loop would wrap.
    EXPECT_FLOAT_EQ(open.wrap(12.0f), 10.0f);
    EXPECT_FLOAT_EQ(open.wrap(-1.0f), 0.0f);
    // A single point forms no segment, so the path counts as empty.
    EXPECT_TRUE(LanePath({{1, 2, 3}}, false).empty());
}

// Ten simulated minutes of the road loop: every car on its lane, no two cars
// overlapping, nobody stuck, no car lost.
TEST_F(TrafficTest, LoopRunsTenMinutesOnTheRoadWithoutPileUps) {
    RoadLoopSettings settings;
    settings.trafficCars = 24;
    RoadLoop loop = buildRoadLoop(world, settings);
    loop.spawner->mainCamera = Ref<Camera>(camera({0, 40, -20}, {0, 0, 0}));
    steps(1);
    ASSERT_EQ(loop.spawner->carCount(), 24);

    std::map<const TrafficCar*, double> lastMoving;
    float slowest = 1e9f;
    for (int frame = 0; frame < 30000; ++frame) {
        world.tick(kStep);
        // Checks run on every tenth step, 0.2 s apart, since they compare each pair of cars: 276
        // pairs for 24 cars.
        if (frame % 10) continue;
        const double now = world.time().time;
        const std::vector<TrafficCar*> cars = loop.spawner->cars();
        ASSERT_EQ(cars.size(), 24u) << "at " << now << " s";
        for (size_t i = 0; i < cars.size(); ++i) {
            const TrafficCar& c = *cars[i];
            // Distance is measured in 3D, so the ride height comes off before comparing with a
            // lane at ground level.
            const Vec3 p = c.transform().position() - kUp * c.rideHeight;
            ASSERT_LE(c.lane()->path().distanceTo(p), c.lane()->width / 2)
                << c.name() << " left its lane at " << now << " s";
            // A dot product of 0.95 allows about 18 degrees between the car and its lane.
            ASSERT_GT(
                glm::dot(c.transform().forward(), c.lane()->path().directionAt(c.laneDistance())),
                0.95f)
                << c.name() << " does not face along its lane at " << now << " s";
            for (size_t j = i + 1; j < cars.size(); ++j)
                ASSERT_FALSE(footprintsOverlap(c.transform(), boxSize(c), cars[j]->transform(),
                                               boxSize(*cars[j])))
                    << c.name() << " and " << cars[j]->name() << " overlap at " << now << " s";
            // A car seen for the first time is stamped with the present time. Without the count
            // test a car standing still at first sight would read as last moving at 0 and could be
            // called stuck at once.
            if (c.speed() > 0.5f || !lastMoving.count(&c)) lastMoving[&c] = now;
            ASSERT_LT(now - lastMoving[&c], 10.0) << c.name() << " stuck at " << now << " s";
            slowest = std::min(slowest, c.speed());
        }
    }
    // Cars did interact: with mixed cruise speeds the faster ones caught up and slowed.
    EXPECT_LT(slowest, 11.0f);
}

TEST_F(TrafficTest, FollowsASlowerCarAtASafeGap) {
    TrafficLane& lane = straightLane(2000);
    TrafficCar& slow = car(lane, 60, 4.0f);
    TrafficCar& fast = car(lane, 0, 14.0f);
    // In 60 s the slow car covers about 240 m from its start at 60, so the end of the 2000 m lane
    // plays no part.
    steps(50 * 60);
    EXPECT_NEAR(fast.speed(), slow.speed(), 0.3f);
    // Lane distances are taken at the cars' centres; taking off one length, half a car at each
    // end, leaves the space between bumpers.
    const float gap = slow.laneDistance() - fast.laneDistance() - fast.length;
    // At least the standstill gap plus most of the time headway.
    EXPECT_GT(gap, fast.minGap + 0.8f * fast.timeHeadway * slow.speed());
    EXPECT_LT(gap, fast.minGap + 2.0f * fast.timeHeadway * slow.speed());
    EXPECT_FALSE(fast.blocked());
}

// A parked body on the lane: the car stops short of it without touching it,
// and drives on once it is gone.
TEST_F(TrafficTest, BrakesForAnObstacleAheadAndGoesOnWhenItIsGone) {
    TrafficLane& lane = straightLane(400);
    TrafficCar& c = car(lane, 0, 14.0f);
    GameObject& parked = world.createObject("Parked");
    // Set 0.4 m off the lane's centre line, so the car has to notice a body that is not dead
    // ahead.
    parked.transform().setPosition({0.4f, 0.75f, 120});
    parked.addComponent<BoxCollider>().setSize({1.8f, 1.5f, 4.5f});
    parked.addComponent<Rigidbody>().setMass(1200);
    steps(50 * 20);

    EXPECT_LT(c.speed(), 0.05f);
    EXPECT_TRUE(c.blocked());
    // The parked box is 4.5 m long, so its near face is at 117.75; the car's front is half a
    // length beyond its lane distance.
    const float bumperGap = (120 - 2.25f) - (c.laneDistance() + c.length / 2);
    EXPECT_GT(bumperGap, 0.5f * c.minGap);
    EXPECT_LT(bumperGap, c.minGap + 1.0f);
    EXPECT_NEAR(parked.transform().position().z, 120.0f, 0.01f) << "the car pushed it";

    world.destroy(parked);
    steps(50 * 10);
    EXPECT_GT(c.speed(), 10.0f);
    EXPECT_FALSE(c.blocked());
}

// Something that comes into the lane after the car last looked clear ahead
// (looks are not renewed every step on a free road) is still stopped for.
TEST_F(TrafficTest, StopsForAnObstacleThatMovesIntoTheLaneAhead) {
    TrafficLane& lane = straightLane(400);
    TrafficCar& c = car(lane, 0, 14.0f);
    GameObject& wall = world.createObject("Wall");
    // At x = 12 and 3 m wide the wall reaches in only to x = 10.5, well clear of the lane at x =
    // 0.
    wall.transform().setPosition({12, 1, 60});
    wall.addComponent<BoxCollider>().setSize({3, 2, 1});
    steps(50);
    ASSERT_FALSE(c.blocked());
    const float before = c.laneDistance();
    wall.transform().setPosition({0, 1, 60});
    steps(50 * 10);
    // Shows that the car was under way when the wall moved, so it did have to brake rather than
    // never start.
    EXPECT_GT(before, 10.0f);
    EXPECT_LT(c.speed(), 0.05f);
    EXPECT_TRUE(c.blocked());
    const float bumperGap = (60 - 0.5f) - (c.laneDistance() + c.length / 2);
    EXPECT_GT(bumperGap, 0.5f * c.minGap);
    EXPECT_LT(bumperGap, c.minGap + 1.0f);
}

// The lane keeps its cars in order along it while they move and wrap round
// a loop; of two cars on one spot the later one waits for the earlier.
TEST_F(TrafficTest, LaneKeepsItsCarsInOrderAlongIt) {
    GameObject& o = world.createObject("Ring");
    auto& ring = o.addComponent<TrafficLane>();
    // Four 60 m sides, 240 m round. The cars are added out of order, at 150, 20, 200 and 90, so
    // the lane has to sort them itself.
    ring.setPoints({{0, 0, 0}, {0, 0, 60}, {60, 0, 60}, {60, 0, 0}}, true);
    car(ring, 150, 9.0f);
    car(ring, 20, 14.0f);
    car(ring, 200, 6.0f);
    car(ring, 90, 11.0f);
    // Equal distances pass, as two cars may share a spot.
    auto ordered = [&] {
        for (size_t i = 1; i < ring.cars().size(); ++i)
            if (ring.cars()[i - 1]->laneDistance() > ring.cars()[i]->laneDistance()) return false;
        return true;
    };
    EXPECT_TRUE(ordered());
    for (int i = 0; i < 50 * 40; ++i) {
        steps(1);
        ASSERT_TRUE(ordered()) << "step " << i;
    }
    float d = 0;
    TrafficCar* last = ring.cars().back().get();
    // Nothing is further along than the last car, so the search has to cross the seam and find the
    // first. With the last at 230 and the first at 10, the distance would be 10 + 240 - 230 = 20.
    EXPECT_EQ(ring.carAhead(last->laneDistance(), 500, last, &d), ring.cars().front().get())
        << "round the loop";
    EXPECT_NEAR(d,
                ring.cars().front()->laneDistance() + ring.path().length() - last->laneDistance(),
                1e-3f);

    TrafficLane& lane = straightLane(400);
    TrafficCar& first = car(lane, 100, 0.0f);
    TrafficCar& second = car(lane, 100, 0.0f);
    EXPECT_EQ(lane.carAhead(100, 50, &second, &d), &first);
    EXPECT_EQ(d, 0.0f);
    // The earlier car sees nobody ahead. If each saw the other at distance 0, neither would be
    // free to leave.
    EXPECT_EQ(lane.carAhead(100, 50, &first, &d), nullptr);
    EXPECT_EQ(lane.carAhead(99, 50, nullptr, &d), &first) << "from outside: the first to come";
    // Both cars are behind 101, and an open lane does not wrap round to find them.
    EXPECT_EQ(lane.carAhead(101, 50, nullptr, &d), nullptr);
}

TEST_F(TrafficTest, StopsAtTheEndOfALaneThatLeadsNowhereAndContinuesOnALinkedOne) {
    TrafficLane& first = straightLane(50);
    GameObject& o = world.createObject("Turn");
    auto& second = o.addComponent<TrafficLane>();
    // Starts exactly where the first lane ends, so the car changes lanes without a jump in
    // position.
    second.setPoints({{0, 0, 50}, {40, 0, 50}}, false);
    first.next = {Ref<TrafficLane>(second)};
    TrafficCar& c = car(first, 0, 10.0f);
    // At 10 m/s the 50 m take 5 s, so after 6 s the car should be on the second lane; the later 10
    // s are ample for its 40 m.
    steps(50 * 6);
    EXPECT_EQ(c.lane(), &second);
    steps(50 * 10);
    EXPECT_TRUE(c.atLaneEnd());
    EXPECT_NEAR(c.transform().position().x, 40.0f, 0.01f);
    // Changing lanes must also take the car off the old lane's list, or cars there would go on
    // seeing it.
    EXPECT_EQ(first.cars().size(), 0u);
}

// Moving the camera far away takes every car back; bringing it back fills
// the loop again, each new car out of the camera's sight.
TEST_F(TrafficTest, DespawnsFarFromTheCameraAndRespawnsOutOfSight) {
    RoadLoopSettings settings;
    settings.trafficCars = 16;
    RoadLoop loop = buildRoadLoop(world, settings);
    Camera& cam = camera({0, 2, -40}, {0, 2, 60});
    TrafficSpawner& spawner = *loop.spawner;
    spawner.mainCamera = Ref<Camera>(cam);
    steps(1);
    ASSERT_EQ(spawner.carCount(), 16);

    cam.transform().setPosition({2000, 2, 0});
    steps(1);
    EXPECT_EQ(spawner.carCount(), 0);
    EXPECT_EQ(loop.trafficHolder->transform().childCount(), 16) << "kept for reuse";
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(loop.trafficHolder->transform().child(i)->gameObject().activeSelf());

    cam.transform().setPosition({0, 2, -40});
    std::set<const TrafficCar*> seen;
    // Cosine of half the horizontal view angle, worked out from the vertical one for a 16:9
    // picture. A vertical 60 degrees gives tan 30 * 16 / 9 = 1.026, a half angle of about 45.7
    // degrees.
    const float cosHalf = std::cos(std::atan(std::tan(glm::radians(cam.fieldOfView) / 2) * 16 / 9));
    for (int i = 0; i < 50 * 10; ++i) {
        steps(1);
        for (TrafficCar* c : spawner.cars()) {
            // Only a car's first appearance is judged, since afterwards it may drive into view.
            // Looking after each single step keeps its position close to where it was spawned.
            if (!seen.insert(c).second) continue;
            const Vec3 to = c->transform().position() - cam.transform().position();
            const float d = glm::length(to);
            EXPECT_GE(d, spawner.minSpawnDistance);
            // Dividing by the distance gives a unit vector, so the dot product is the cosine of
            // the angle off the view axis; larger means nearer the middle.
            const bool inView = glm::dot(to / d, cam.transform().forward()) > cosHalf;
            EXPECT_TRUE(!inView || d > spawner.sightDistance)
                << "spawned in sight at " << d << " m";
        }
    }
    EXPECT_EQ(spawner.carCount(), 16);
    EXPECT_EQ(loop.trafficHolder->transform().childCount(), 16) << "reused, not copied again";
}

// The same seed gives the same traffic, bit for bit.
TEST(TrafficDeterminismTest, SameSeedSameTraffic) {
    auto run = [](std::uint32_t seed) {
        World world;
        // Seeded before anything is created, so whatever is drawn during setup depends on the seed
        // too.
        world.seedRandom(seed);
        GameObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({600, 1, 600});
        RoadLoop loop = buildRoadLoop(world, {});
        GameObject& cam = world.createObject("Cam");
        cam.transform().setPosition({0, 20, -30});
        loop.spawner->mainCamera = Ref<Camera>(cam.addComponent<Camera>());
        GameObject& box = world.createObject("Box");
        box.transform().setPosition({101.75f, 1, 0});
        box.addComponent<BoxCollider>().setSize({2, 2, 2});
        box.addComponent<Rigidbody>().setMass(500);
        std::vector<unsigned char> bytes;
        for (int i = 0; i < 50 * 60; ++i) world.tick(kStep);
        for (TrafficCar* c : loop.spawner->cars()) {
            const Vec3 p = c->transform().position();
            // Comparing raw bytes leaves no tolerance: even 0.0 and -0.0, equal as floats, would
            // differ here.
            const auto* b = reinterpret_cast<const unsigned char*>(&p);
            bytes.insert(bytes.end(), b, b + sizeof p);
        }
        return bytes;
    };
    const auto a = run(7), b = run(7);
    // Two runs without cars would also be equal, so the result must hold something.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // Another seed has to change the outcome; otherwise the equality above could hold with the
    // seed ignored.
    EXPECT_NE(a, run(8));
}

}  // namespace
}  // namespace cc::testing
