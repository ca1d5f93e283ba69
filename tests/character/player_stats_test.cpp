// The per-car record: its first frame, brake lights, the reset, the ground
// probe the aerodynamics step asks for and the alignment in the air.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/rendering.h"
#include "tests/character/condition_fixture.h"

namespace cc::testing {
namespace {

using PlayerStatsTest = ConditionTest;

// The angle between the car's up axis and the world's: 0 upright, 180 on the roof, whatever the
// heading. Rounding can push the dot product slightly past 1, where acos gives NaN, hence the
// clamp.
float tiltDegrees(const Transform& t) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(t.up()), kUp), -1.0f, 1.0f)));
}

TEST_F(PlayerStatsTest, FirstFrameTakesTheCarsPartsAndFillsHealthASecondLater) {
    PlayerStats& stats = car("Car", {0, 0, 0});
    // Changed before the first frame, so the record still fills from 60. Until the fill, one
    // second later, the health reads 100.
    stats.Maxhealth = 60;
    // The first frame stores this as currentDrag, the value a car that is not being aligned keeps.
    stats.Rigidbody1->setDrag(0.3f);
    frames(1);
    EXPECT_EQ(PlayerStats::Instance, &stats);
    EXPECT_FLOAT_EQ(stats.currentDrag, 0.3f);
    const auto* aero = stats.gameObject().getComponent<Aerodynamics>();
    EXPECT_EQ(stats.wheelCollideL.get(), aero->wheels[0].get());
    EXPECT_EQ(stats.wheelCollideR.get(), aero->wheels[1].get());
    EXPECT_EQ(stats.Player.get(), stats.gameObject().getComponent<CarController>());
    EXPECT_EQ(stats.Fuel.get(), stats.gameObject().getComponent<FuelTank>());
    seconds(0.9);
    EXPECT_FLOAT_EQ(stats.Currenthealth, 100);
    seconds(0.2);
    EXPECT_FLOAT_EQ(stats.Currenthealth, 60);
}

TEST_F(PlayerStatsTest, BrakeLightsLightOnThisCarOnly) {
    PlayerStats& a = car("A", {0, 0, 0});
    PlayerStats& b = car("B", {6, 0, 0});
    for (PlayerStats* s : {&a, &b}) {
        s->myBody = Ref<MeshRenderer>(
            s->gameObject().transform().find("Body")->gameObject().getComponent<MeshRenderer>());
        // The second of the body's two materials, the one that acts as the brake light.
        s->BrakLightIndex = 1;
    }
    // Both bodies come from the same prefab, so lighting one car's material must not change the
    // other's. The colour is noted before the pedal goes down to show that.
    const Color before = b.myBody->sharedMaterial(1)->emissionColor();
    a.call("OnBrakeDown");
    EXPECT_EQ(a.myBody->sharedMaterial(1)->emissionColor(), Color::white());
    // The prefab's material has no emission of its own: the light turns it on to be drawn.
    EXPECT_TRUE(a.myBody->sharedMaterial(1)->emissionEnabled());
    EXPECT_EQ(b.myBody->sharedMaterial(1)->emissionColor(), before);
    a.call("OnBrakeUp");
    EXPECT_EQ(a.myBody->sharedMaterial(1)->emissionColor(), Color::black());

    // An index the body does not have changes nothing.
    b.BrakLightIndex = 7;
    b.OnBrakeDown();
    EXPECT_EQ(b.myBody->materialCount(), 2u);
}

// The car is raised 3 m from where it is, y = 1 to y = 4, and set upright; x and the heading of 70
// degrees are kept.
TEST_F(PlayerStatsTest, ResetCarLiftsTheActiveCarAndKeepsOnlyItsHeading) {
    PlayerStats& me = car("Mine", {0, 0, 0}, true);
    PlayerStats& other = car("Other", {10, 0, 0});
    struct Case {
        const char* pose;
        Vec3 euler;
    };
    // Nose down is the hard case: forward points straight at the ground and has no horizontal part
    // to read a heading from, yet 70 degrees must still come out.
    for (const Case& c : {Case{"tipped", {25, 70, 40}}, Case{"on its roof", {0, 70, 180}},
                          Case{"nose down", {90, 70, 0}}}) {
        me.Player->transport({2, 1, 5}, eulerDegrees(c.euler), false);
        other.ResetCar();  // any car's record resets the player's car
        const Transform& t = me.transform();
        EXPECT_NEAR(t.position().y, 4, 1e-4f) << c.pose;
        EXPECT_NEAR(t.position().x, 2, 1e-4f) << c.pose;
        EXPECT_NEAR(tiltDegrees(t), 0, 0.01f) << c.pose;
        const Vec3 ahead = t.forward();
        // atan2(x, z) measures the heading from +z toward +x, in the same sense as the yaw given
        // in the table.
        EXPECT_NEAR(glm::degrees(std::atan2(ahead.x, ahead.z)), 70, 0.1f) << c.pose;
    }
    EXPECT_NEAR(other.transform().position().y, 0, 0.2f);
}

TEST_F(PlayerStatsTest, GroundProbeRunsEveryStepAndSetsTheGroundFlag) {
    PlayerStats& stats = car("Car", {0, 0, 0});
    GameObject& probe = world.createObject("Probe", &stats.transform());
    // In the car's own space: half a metre up and 1.5 m ahead, so the probe travels with the car.
    probe.transform().setLocalPosition({0, 0.5f, 1.5f});
    stats.Point1Z = Ref<GameObject>(probe);
    auto* aero = stats.gameObject().getComponent<Aerodynamics>();
    struct Case {
        const char* what;
        std::uint32_t mask;
        Vec3 at;
        bool ground;
    };
    for (const Case& c : {Case{"ground layer", 1u << kGroundLayer, {0, 0, 0}, true},
                          Case{"other layer", 1u << (kGroundLayer + 1), {0, 0, 0}, false},
                          Case{"off the edge", 1u << kGroundLayer, {300, 20, 0}, false}}) {
        stats.GorundLayer = c.mask;
        stats.Player->transport(c.at, Quat(1, 0, 0, 0), false);
        // Starts as the opposite of the expected result, so a match proves that the step wrote the
        // flag in this frame.
        aero->groundFlag = !c.ground;
        frames(1);
        EXPECT_EQ(stats.GroundHit, c.ground) << c.what;
        EXPECT_EQ(aero->groundFlag, c.ground) << c.what;
        if (c.ground) {
            // The hit point is read just for the hit, where it must lie on the ground at y = 0.
            EXPECT_NEAR(stats.Point1ZRay.point.y, 0, 0.05f) << c.what;
        }
    }

    // No probe origin: the flag is left to the package.
    stats.Point1Z = Ref<GameObject>();
    aero->groundFlag = true;
    frames(2);
    EXPECT_TRUE(aero->groundFlag);
}

// Two cars with the same 30 degree roll and the same settings differ in IsRayCasting alone. The
// aligned one ends below 5 degrees and takes temp as its drag; the other keeps its tilt and
// currentDrag.
TEST_F(PlayerStatsTest, CarInTheAirTurnsItsWheelsTowardTheGround) {
    const Quat tilted = eulerDegrees({0, 0, 30});
    PlayerStats& aligned = car("Aligned", {0, 40, 0}, false, tilted);
    PlayerStats& free = car("Free", {20, 40, 0}, false, tilted);
    for (PlayerStats* s : {&aligned, &free}) {
        GameObject& probe = world.createObject("Probe", &s->transform());
        s->Point1Z = Ref<GameObject>(probe);
        s->GorundLayer = s->AligmentGround = 1u << kGroundLayer;
        s->TimeForRot = 5;
        s->temp = 0.05f;
    }
    aligned.IsRayCasting = true;
    // Falling freely for 0.6 s costs less than 2 m of the 40, so neither car touches the ground
    // and the levelling cannot come from a landing.
    seconds(0.6);
    EXPECT_TRUE(aligned.GroundHit);
    EXPECT_LT(tiltDegrees(aligned.transform()), 5);
    EXPECT_FLOAT_EQ(aligned.Rigidbody1->drag(), 0.05f);
    EXPECT_NEAR(tiltDegrees(free.transform()), 30, 2);
    EXPECT_FLOAT_EQ(free.Rigidbody1->drag(), free.currentDrag);
}

}  // namespace
}  // namespace cc::testing
