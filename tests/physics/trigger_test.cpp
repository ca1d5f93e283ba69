// Trigger calls: per pair of colliders, both sides, silent when a collider
// leaves the simulation rather than the zone.
#include <algorithm>
#include <functional>

#include "tests/physics/physics_fixture.h"
#include "tests/test_names.h"

namespace cc::testing {
namespace {

using Lines = std::vector<std::string>;

// Supplies a zone spanning z -5 to 5 and a car that starts far outside it. Tests teleport objects
// in and out by setting transforms, step the world, and compare the drained journal, whose order
// is part of what is checked.
class TriggerTest : public PhysicsTest {
  protected:
    // A weightless car of three colliders on children, well outside the zone.
    GameObject& car() {
        // Recorders sit on the car and the front bumper only. A call goes to the collider's own
        // object and to the object holding its body, so the front bumper's pair yields a line for
        // each, while the other two parts are heard through the car.
        GameObject& c = object("Car", {0, 1, -20});
        body(c, 1200, false);
        record(c);
        box(object("Body", {0, 1, -20}, &c.transform()), {2, 1, 4});
        GameObject& front = object("FrontBumper", {0, 1, -17.5f}, &c.transform());
        box(front, {2, 0.5f, 0.5f});
        record(front);
        box(object("RearBumper", {0, 1, -22.5f}, &c.transform()), {2, 0.5f, 0.5f});
        return c;
    }
    GameObject& zone() {
        GameObject& z = staticBox("Zone", {0, 1, 0}, {8, 4, 10}, true);
        record(z);
        return z;
    }
};

TEST_F(TriggerTest, EachColliderPairEntersStaysAndLeavesOnBothSides) {
    GameObject& z = zone();
    GameObject& c = car();
    steps(2);
    // Nothing overlaps yet. This also shows that the later lines come from the move and not from
    // building the scene.
    EXPECT_TRUE(drain().empty());

    c.transform().setPosition({0, 1, 0});  // all three colliders inside
    steps(1);
    // Seven lines for three pairs: the zone hears each part once, and the car side hears the body
    // once, the front bumper twice and the rear bumper once.
    EXPECT_EQ(drain(), (Lines{"Zone enter Body", "Car enter Zone",                 //
                              "Zone enter FrontBumper", "FrontBumper enter Zone",  //
                              "Car enter Zone", "Zone enter RearBumper", "Car enter Zone"}));
    // The receiver sees whether the other collider is a trigger.
    auto* carRecorder = c.getComponent<Recorder>();
    auto* zoneRecorder = z.getComponent<Recorder>();
    EXPECT_TRUE(std::all_of(carRecorder->otherWasTrigger.begin(),
                            carRecorder->otherWasTrigger.end(), std::identity{}));
    EXPECT_TRUE(std::none_of(zoneRecorder->otherWasTrigger.begin(),
                             zoneRecorder->otherWasTrigger.end(), std::identity{}));

    steps(1);
    EXPECT_EQ(drain(), (Lines{"Zone stay Body", "Car stay Zone", "Zone stay FrontBumper",
                              "FrontBumper stay Zone", "Car stay Zone", "Zone stay RearBumper",
                              "Car stay Zone"}));

    // The front bumper now spans z 8.25 to 8.75 and is out; the body spans 4 to 8 and still
    // crosses the zone's edge at 5; the rear bumper, around 3.5, is inside. Exits are reported
    // before the stays of the same step.
    c.transform().setPosition({0, 1, 6});  // the front bumper is the first out
    steps(1);
    EXPECT_EQ(drain(),
              (Lines{"Zone exit FrontBumper", "FrontBumper exit Zone", "Car exit Zone",
                     "Zone stay Body", "Car stay Zone", "Zone stay RearBumper", "Car stay Zone"}));

    c.transform().setPosition({0, 1, 30});
    steps(1);
    EXPECT_EQ(drain(),
              (Lines{"Zone exit Body", "Car exit Zone", "Zone exit RearBumper", "Car exit Zone"}));
    steps(1);
    EXPECT_TRUE(drain().empty());
}

// One way for a pair to end without the ball moving out of the zone. The callback gets both
// objects because either side may be the one to go.
struct Leave {
    const char* what;
    std::function<void(World&, GameObject& ball, GameObject& zone)> act;
};

void PrintTo(const Leave& c, std::ostream* out) {
    *out << c.what;
}

class LeavingTheSimulation : public TriggerTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeavingTheSimulation, SendsNoExitToAnyone) {
    GameObject& z = zone();
    GameObject& ball = object("Ball", {0, 1, 0});
    ball.addComponent<SphereCollider>();
    body(ball, 1, false);
    record(ball);
    // Two steps bring the pair past its enter and into staying, so there is an established pair to
    // drop.
    steps(2);
    ASSERT_EQ(drain(),
              (Lines{"Zone enter Ball", "Ball enter Zone", "Zone stay Ball", "Ball stay Zone"}));

    GetParam().act(world, ball, z);
    steps(5);
    // Only exits are ruled out over these five steps; the step after them must be completely
    // silent.
    for (const std::string& line : drain()) EXPECT_EQ(line.find("exit"), std::string::npos) << line;
    steps(1);
    EXPECT_TRUE(drain().empty()) << "the pair is forgotten";
}

// The labels contain spaces and a comma, which gtest does not accept in test names, so they pass
// through testName first.
INSTANTIATE_TEST_SUITE_P(
    Triggers, LeavingTheSimulation,
    ::testing::Values(
        Leave{"deactivated", [](World&, GameObject& b, GameObject&) { b.setActive(false); }},
        Leave{"collider disabled",
              [](World&, GameObject& b, GameObject&) {
                  // Only the shape goes; the ball and its body stay active.
                  b.getComponent<SphereCollider>()->setEnabled(false);
              }},
        Leave{"destroyed", [](World& w, GameObject& b, GameObject&) { w.destroy(b); }},
        Leave{"zone destroyed", [](World& w, GameObject&, GameObject& z) { w.destroy(z); }},
        Leave{
            "body removed, leaving two statics",
            [](World& w, GameObject& b, GameObject&) { w.destroy(*b.getComponent<Rigidbody>()); }}),
    [](const auto& info) { return cc::testing::testName(info.param.what); });

TEST_F(TriggerTest, ReactivatedInsideEntersAgain) {
    zone();
    GameObject& ball = object("Ball", {0, 1, 0});
    ball.addComponent<SphereCollider>();
    body(ball, 1, false);
    steps(1);
    ball.setActive(false);
    steps(1);
    // Throws away the first enter, so the line compared below can come only from the reactivation.
    drain();
    ball.setActive(true);
    steps(1);
    // An enter and not a stay: the old pair was dropped while the ball was inactive. The ball has
    // no recorder, so there is one line.
    EXPECT_EQ(drain(), (Lines{"Zone enter Ball"}));
}

TEST_F(TriggerTest, StaticAgainstStaticReportsNothing) {
    zone();
    // Both boxes lie inside the zone, and the marker is itself a trigger, but without a body on
    // either side no pair is reported.
    record(staticBox("Crate", {0, 1, 0}, {1, 1, 1}));
    record(staticBox("Marker", {1, 1, 1}, {1, 1, 1}, true));
    steps(3);
    EXPECT_TRUE(drain().empty());
}

TEST_F(TriggerTest, KinematicTriggerMovedByTransformMeetsStaticCollider) {
    record(staticBox("Wall", {0, 1, 0}, {1, 2, 1}));
    GameObject& probe = object("Probe", {5, 1, 0});
    box(probe, {1, 1, 1}, true);
    // The body is what makes this pair count, as the wall is static. Being kinematic also keeps
    // the probe from falling between the moves.
    body(probe).setIsKinematic(true);
    record(probe);
    steps(1);
    // The probe now spans x 0 to 1 and overlaps the wall, which ends at 0.5.
    probe.transform().setPosition({0.5f, 1, 0});
    steps(1);
    EXPECT_EQ(drain(), (Lines{"Wall enter Probe", "Probe enter Wall"}));
    probe.transform().setPosition({5, 1, 0});
    steps(1);
    EXPECT_EQ(drain(), (Lines{"Wall exit Probe", "Probe exit Wall"}));
}

TEST_F(TriggerTest, SleepingBodyInsideKeepsStaying) {
    staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    zone();
    GameObject& crate = object("Crate", {0, 0.6f, 0});
    box(crate, {1, 1, 1});
    Rigidbody& rb = body(crate, 10);
    // Caps the wait at 500 steps, or 10 s, so a crate that never falls asleep fails the assertion
    // below and does not hang the test.
    int guard = 0;
    while (!rb.isSleeping() && guard++ < 500) steps(1);
    ASSERT_TRUE(rb.isSleeping());
    drain();
    steps(50);
    const Lines lines = drain();
    // One line per step, because only the zone has a recorder. The ground also overlaps the zone
    // but adds nothing, both being static.
    EXPECT_EQ(lines.size(), 50u);
    for (const std::string& line : lines) EXPECT_EQ(line, "Zone stay Crate");
}

// A parked car whose controller is switched off still feels a hit: contact
// calls reach disabled behaviours; only an inactive object hears nothing.
TEST_F(TriggerTest, ContactsReachDisabledBehavioursButNotInactiveObjects) {
    GameObject& z = zone();
    // Disabled before anything touches the zone, so the enter and exit lines below were delivered
    // to a disabled behaviour.
    z.getComponent<Recorder>()->setEnabled(false);
    GameObject& wall = staticBox("Wall", {30, 1, 0}, {1, 4, 4});
    Recorder& wallLog = record(wall);
    wallLog.setEnabled(false);
    GameObject& ball = object("Ball", {0, 1, -20});
    ball.addComponent<SphereCollider>();
    body(ball, 1, false);
    steps(1);
    ball.transform().setPosition({0, 1, 0});
    steps(1);
    EXPECT_EQ(drain(), (Lines{"Zone enter Ball"}));

    // Leaving by teleport is a real exit and is reported, unlike the removals tested above. From x
    // 27 at 20 m/s the ball can cover 8 m in 20 steps, more than enough to reach the wall's face
    // at 29.5.
    ball.transform().setPosition({27, 1, 0});
    ball.getComponent<Rigidbody>()->setVelocity({20, 0, 0});
    steps(20);
    EXPECT_EQ(wallLog.collisions.size(), 1u);
    EXPECT_EQ(drain(), (Lines{"Zone exit Ball"}));

    wall.setActive(false);
    GameObject& other = object("Other", {0, 1, -20});
    other.addComponent<SphereCollider>();
    body(other, 1, false);
    z.setActive(false);
    steps(1);
    // The ball enters the space of a zone that is already inactive, so no pair forms and there is
    // nothing to report.
    other.transform().setPosition({0, 1, 0});
    steps(2);
    EXPECT_TRUE(drain().empty()) << "an inactive zone hears nothing";
}

}  // namespace
}  // namespace cc::testing
