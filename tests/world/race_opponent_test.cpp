// Race opponents drive the level's path to its finish.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/traffic.h"

namespace cc::testing {
namespace {

// Drives one opponent over flat ground along four waypoints and through a trigger box at the last
// of them, advancing the world 50 steps a second. The fixture lays out the course and the car,
// counts the car's finish events, and keeps pointers to the trigger and the opponent. One test
// drives the whole course and records extremes on the way; the other holds the car back until it
// is told to go.
constexpr float kStep = 0.02f;

// Counts who crosses the finish line, by tag.
class FinishLine : public Behaviour {
    CC_COMPONENT(FinishLine)
  public:
    // Each entry appends a tag, so a second crossing would show up as a second element.
    std::vector<std::string> tags;
    void OnTriggerEnter(Collider& other) override { tags.push_back(other.tag()); }
};

class RaceOpponentTest : public ::testing::Test {
  protected:
    RaceOpponentTest() {
        GameObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({400, 1, 400});
        // 100 m straight, a right-angle bend, 60 m to the finish.
        const Vec3 points[] = {{0, 0, 50}, {0, 0, 100}, {20, 0, 110}, {60, 0, 110}};
        for (Vec3 p : points) {
            // The size is read before the push, so the names run from Waypoint0 to Waypoint3.
            GameObject& w = world.createObject("Waypoint" + std::to_string(waypoints.size()));
            w.transform().setPosition(p);
            waypoints.push_back(&w.transform());
        }
        GameObject& finish = world.createObject("Finish");
        finish.transform().setPosition({60, 1, 110});
        auto& zone = finish.addComponent<BoxCollider>();
        // Thin along x, the direction of arrival, and 12 m wide across it, from z = 104 to 116. It
        // is a trigger, so the car passes through.
        zone.setSize({1, 4, 12});
        zone.setIsTrigger(true);
        line = &finish.addComponent<FinishLine>();

        GameObject& car = world.createObject("Opponent");
        car.transform().setPosition({0, 0.7f, 0});
        car.addComponent<BoxCollider>().setSize({1.8f, 1.4f, 4.4f});
        opponent = &car.addComponent<RaceOpponent>();
        // Half of the 1.4 m box height, so the underside sits level with the ground's top at y =
        // 0.
        opponent->rideHeight = 0.7f;
        for (Transform* t : waypoints) opponent->path.emplace_back(*t);
        opponent->onFinished.addListener([this] { ++finishes; });
    }
    World world;
    std::vector<Transform*> waypoints;
    FinishLine* line = nullptr;
    RaceOpponent* opponent = nullptr;
    int finishes = 0;
};

TEST_F(RaceOpponentTest, DrivesThroughEveryWaypointToTheFinishAndStopsBeyond) {
    std::vector<float> nearest(waypoints.size(), 1e9f);
    float topSpeed = 0, bendSpeed = 1e9f;
    // 1500 steps of 0.02 s make 30 simulated seconds.
    for (int i = 0; i < 50 * 30; ++i) {
        world.tick(kStep);
        // Taking off the ride height brings the car down to the waypoints' level; otherwise each
        // distance would be at least 0.7 m and the 0.3 m limit could not hold.
        const Vec3 p = opponent->transform().position() - Vec3(0, 0.7f, 0);
        for (size_t k = 0; k < waypoints.size(); ++k)
            nearest[k] = std::min(nearest[k], glm::distance(p, waypoints[k]->position()));
        topSpeed = std::max(topSpeed, opponent->speed());
        // Only speeds within 8 m of the corner at (0, 0, 100) count, so the standstills at either
        // end cannot pass for braking.
        if (glm::distance(p, waypoints[1]->position()) < 8)
            bendSpeed = std::min(bendSpeed, opponent->speed());
    }
    for (size_t k = 0; k < waypoints.size(); ++k) EXPECT_LT(nearest[k], 0.3f) << "waypoint " << k;
    EXPECT_TRUE(opponent->finished());
    EXPECT_FALSE(opponent->driving());
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(line->tags, std::vector<std::string>{"AI"});
    // Quick on the straight, slowed for the bend, at rest past the line.
    EXPECT_GT(topSpeed, 20.0f);
    EXPECT_LT(bendSpeed, 15.0f);
    EXPECT_EQ(opponent->speed(), 0.0f);
    // The last leg runs along x and ends at x = 60, so this is the distance rolled beyond the
    // final waypoint.
    const float past = opponent->transform().position().x - 60;
    EXPECT_GT(past, 5.0f);
    EXPECT_LE(past, opponent->runOut + 0.01f);
}

TEST_F(RaceOpponentTest, WaitsForGoWhenToldTo) {
    // Set before the first tick, so the car has had no step in which to set off.
    opponent->driveOnStart = false;
    for (int i = 0; i < 50; ++i) world.tick(kStep);
    EXPECT_FALSE(opponent->driving());
    EXPECT_NEAR(opponent->transform().position().z, 0.0f, 1e-5f);
    // The method is called by name, and the test takes an empty string as success.
    EXPECT_EQ(opponent->call("Go"), "");
    for (int i = 0; i < 50; ++i) world.tick(kStep);
    EXPECT_GT(opponent->transform().position().z, 1.0f);
}

}  // namespace
}  // namespace cc::testing
