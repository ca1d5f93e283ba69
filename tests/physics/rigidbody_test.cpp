// Bodies in motion: forces in real units, landing, contacts, teleports, copies.
#include <cmath>

#include <nlohmann/json.hpp>

#include "runtime/console/console.h"
#include "runtime/physics/bullet_access.h"
#include "tests/physics/physics_fixture.h"

namespace cc::testing {
namespace {

// The four amounts are chosen to give the same 10 m/s. An impulse is divided by mass, 12000 /
// 1200; a force is also multiplied by the step, 600000 * 0.02 / 1200; an acceleration ignores
// mass, 500 * 0.02; a velocity change is used as it stands.
struct Push {
    const char* name;
    ForceMode mode;
    float amount;  // along +Y, on a 1200 kg body for one step
};

void PrintTo(const Push& c, std::ostream* out) {
    *out << c.name;
}

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<Push> {};

TEST_P(ForceModes, GiveTenMetresPerSecondToACar) {
    GameObject& car = object("Car", {0, 10, 0});
    box(car, {2, 1, 4});
    Rigidbody& rb = body(car, 1200, false);
    rb.addForce({0, GetParam().amount, 0}, GetParam().mode);
    steps(1);
    EXPECT_NEAR(rb.velocity().y, 10.0f, 1e-3f);
    // The step updates the velocity first and moves the body with the new value, so the car
    // already travels 10 * 0.02 = 0.2 m in the step that applies the push.
    EXPECT_NEAR(car.transform().position().y, 10.0f + 10.0f * kStep, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rigidbody, ForceModes,
                         ::testing::Values(Push{"Impulse", ForceMode::Impulse, 12000},
                                           Push{"VelocityChange", ForceMode::VelocityChange, 10},
                                           Push{"Force", ForceMode::Force, 1200 * 10 / kStep},
                                           Push{"Acceleration", ForceMode::Acceleration,
                                                10 / kStep}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ImpulseChangesVelocityAtOnce) {
    GameObject& car = object("Car", {0, 10, 0});
    box(car, {2, 1, 4});
    Rigidbody& rb = body(car, 1200);
    rb.addForce({0, 12000, 0}, ForceMode::Impulse);
    // No step has run, so the impulse must be visible in the velocity straight away, and gravity
    // has had no chance to change it.
    EXPECT_FLOAT_EQ(rb.velocity().y, 10.0f);
}

TEST_F(PhysicsTest, FallingBoxLandsOnGroundAndBothSidesHearTheContact) {
    GameObject& ground = staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = object("Crate", {0, 5, 0});
    box(crate, {1, 1, 1});
    body(crate, 50);
    Recorder& crateLog = record(crate);
    Recorder& groundLog = record(ground);
    // 150 steps are 3 s. The drop of 4.5 m takes about 0.96 s, which leaves some 2 s for the crate
    // to settle with its center half a metre above the ground's top.
    steps(150);

    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(crate.getComponent<Rigidbody>()->velocity()), 0.05f);
    // One entry each, although the crate goes on resting on the ground: the enter call comes when
    // contact begins and is not repeated while it lasts.
    ASSERT_EQ(crateLog.collisions.size(), 1u);
    ASSERT_EQ(groundLog.collisions.size(), 1u);
    const Collision& c = crateLog.collisions[0];
    EXPECT_EQ(c.collider, ground.getComponent<Collider>());
    EXPECT_EQ(c.gameObject, &ground);
    // The ground has a collider but no body, so the crate is told of a null rigidbody. Code that
    // handles collisions must expect this for static objects.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f) << "points from the ground toward the crate";
    // Fell 4.5 m: about 9.4 m/s, the ground rising toward the crate.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 4.5f), 0.3f);
    // The ground gets the same contact seen from its side: the normal and the relative velocity
    // change sign, and the other body is now the crate's.
    const Collision& g = groundLog.collisions[0];
    EXPECT_EQ(g.rigidbody, crate.getComponent<Rigidbody>());
    EXPECT_NEAR(g.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(g.relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);
}

TEST_F(PhysicsTest, HittingAWallReportsSpeedBeforeTheBounce) {
    GameObject& wall = staticBox("Wall", {5, 0, 0}, {1, 10, 10});
    GameObject& car = object("Car", {0, 0, 0});
    box(car, {2, 1, 1});
    body(car, 1200, false).setVelocity({20, 0, 0});
    Recorder& carLog = record(car);
    Recorder& wallLog = record(wall);
    // The car's front starts at x 1 and the wall's face is at 4.5. At 20 m/s it covers 0.4 m a
    // step, so the 3.5 m gap closes in about 9 of the 20 steps.
    steps(20);

    ASSERT_EQ(carLog.collisions.size(), 1u);
    const Collision& c = carLog.collisions[0];
    // The relative velocity is the other side's minus the receiver's, 0 - 20, and it is taken
    // before the solver stops the car. Read afterwards, it would be close to zero.
    EXPECT_NEAR(c.relativeVelocity.x, -20.0f, 0.01f);
    EXPECT_NEAR(c.normal.x, -1.0f, 1e-3f);
    // The tolerance allows for one step of travel, 0.4 m, since contact is found at step
    // boundaries and not at the exact moment of touching.
    EXPECT_NEAR(c.point.x, 4.5f, 0.45f);
    ASSERT_EQ(wallLog.collisions.size(), 1u);
    EXPECT_NEAR(wallLog.collisions[0].relativeVelocity.x, 20.0f, 0.01f);
    EXPECT_LT(car.getComponent<Rigidbody>()->velocity().x, 1.0f) << "stopped by the wall";
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsADynamicBodyKeepingItsVelocity) {
    GameObject& crate = object("Crate", {0, 100, 0});
    box(crate, {1, 1, 1});
    Rigidbody& rb = body(crate);
    steps(10);
    const Vec3 v = rb.velocity();
    crate.transform().setPosition({10, 50, 0});
    steps(1);
    // The teleport leaves the velocity alone, so the next step only adds its gravity, about -0.196
    // m/s. The crate is moved to the new place before that step integrates, hence 50 plus one step
    // of the new velocity.
    const Vec3 expected = v + Vec3(0, -9.81f * kStep, 0);
    EXPECT_NEAR(rb.velocity().y, expected.y, 1e-3f);
    EXPECT_NEAR(crate.transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(crate.transform().position().y, 50.0f + expected.y * kStep, 1e-3f);
}

TEST_F(PhysicsTest, FrozenAxesHoldAgainstGravityAndPushes) {
    GameObject& crate = object("Crate", {0, 5, 0});
    box(crate, {1, 1, 1});
    Rigidbody& rb = body(crate);
    rb.setConstraints(kFreezePositionY | kFreezeRotation);
    // The Y part of the push is dropped and the X part kept: 3 m/s over 25 steps, or 0.5 s, gives
    // 1.5 m.
    rb.addForce({3, 3, 0}, ForceMode::VelocityChange);
    rb.addTorque({0, 0, 5}, ForceMode::VelocityChange);
    steps(25);
    EXPECT_FLOAT_EQ(crate.transform().position().y, 5.0f);
    EXPECT_NEAR(crate.transform().position().x, 1.5f, 1e-3f);
    EXPECT_EQ(rb.angularVelocity(), Vec3(0.0f));
}

TEST_F(PhysicsTest, KinematicMovePositionPushesWhatIsInTheWay) {
    staticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& crate = object("Crate", {2, 0.5f, 0});
    box(crate, {1, 1, 1});
    body(crate);
    GameObject& plough = object("Plough", {0, 0.5f, 0});
    box(plough, {1, 1, 3});
    Rigidbody& rb = body(plough);
    rb.setIsKinematic(true);
    for (int i = 1; i <= 50; ++i) {
        // Each target is 0.1 m further and is reached by the step that follows it, so the plough
        // moves at 5 m/s and ends at exactly 5. Its front, half a metre ahead, reaches the crate's
        // near face at 1.5 after about 10 steps.
        rb.movePosition({0.1f * float(i), 0.5f, 0});
        steps(1);
    }
    EXPECT_NEAR(plough.transform().position().x, 5.0f, 1e-4f);
    EXPECT_GT(crate.transform().position().x, 5.4f) << "pushed ahead of the plough";
}

TEST_F(PhysicsTest, ChildCollidersJoinTheNearestBody) {
    GameObject& car = object("Car", {0, 5, 0});
    Rigidbody& rb = body(car, 1000);
    auto& hull = box(object("Hull", {0, 5, 0}, &car.transform()), {2, 1, 4});
    GameObject& roof = object("Roof", {0, 6, 0}, &car.transform());
    auto& roofBox = box(roof, {2, 1, 2});
    // The trailer sits under the car but has a body of its own, so its box belongs to that body
    // and must not count toward the car's center of mass.
    GameObject& trailer = object("Trailer", {0, 5, -5}, &car.transform());
    body(trailer, 300);
    auto& trailerBox = box(trailer, {2, 1, 2});
    steps(1);
    EXPECT_EQ(hull.attachedRigidbody(), &rb);
    EXPECT_EQ(roofBox.attachedRigidbody(), &rb);
    EXPECT_EQ(trailerBox.attachedRigidbody(), trailer.getComponent<Rigidbody>());
    // Volume-weighted: the hull is twice the roof, so the center sits a third up.
    EXPECT_NEAR(rb.centerOfMass().y, 1.0f / 3.0f, 1e-4f);
    steps(10);
    EXPECT_NEAR(roof.transform().position().y - car.transform().position().y, 1.0f, 1e-4f)
        << "moves with its body";

    // This removes the component and not the car, so the child colliders stay in the world. After
    // the step they no longer fall, which the exact comparison of y below confirms.
    world.destroy(rb);
    steps(1);
    EXPECT_EQ(hull.attachedRigidbody(), nullptr) << "static once the body is gone";
    const float y = roof.transform().position().y;
    steps(5);
    EXPECT_EQ(roof.transform().position().y, y);
}

TEST_F(PhysicsTest, TemplateCopiesSimulateOnTheirOwn) {
    GameObject& prefab = world.createTemplate("Crate");
    box(prefab, {1, 1, 1});
    Rigidbody& proto = body(prefab, 5);
    proto.setVelocity({0, 0, 3});
    // The copies stand 10 m apart so they cannot touch, and a push on one can show in the other
    // only if they share state. The quaternion takes w first, so this is no rotation.
    GameObject& a = world.instantiate(prefab, {0, 10, 0}, Quat(1, 0, 0, 0));
    GameObject& b = world.instantiate(prefab, {10, 10, 0}, Quat(1, 0, 0, 0));
    Rigidbody& ra = *a.getComponent<Rigidbody>();
    Rigidbody& rbb = *b.getComponent<Rigidbody>();
    EXPECT_EQ(ra.mass(), 5.0f);
    steps(1);
    ra.addForce({0, 50, 0}, ForceMode::VelocityChange);
    steps(5);
    // Six steps of gravity take off about 1.2 m/s, so a copy that got the push stays far above 40
    // while the other is falling.
    EXPECT_GT(ra.velocity().y, 40.0f);
    EXPECT_LT(rbb.velocity().y, 0.0f);
    EXPECT_NEAR(rbb.velocity().z, 3.0f, 1e-4f) << "velocity copied as a setting";
    EXPECT_EQ(prefab.transform().position(), Vec3(0.0f)) << "the template never moves";
}

// What the console's `print` shows of a body and its shapes.
TEST_F(PhysicsTest, PrintShowsTheBodyAndWhichBodyAShapeMovesWith) {
    GameObject& crate = object("Crate", {0, 5, 0});
    body(crate, 5).setVelocity({1, 2, 3});
    GameObject& lid = object("Lid", {0, 5.5f, 0}, &crate.transform());
    box(lid, {1, 0.1f, 1}).setCenter({0, 0.05f, 0});
    staticBox("Floor", {0, 0, 0}, {10, 1, 10});
    // Finds a component by its type name in the printed JSON; an object without one gives a null
    // value.
    auto component = [](GameObject& o, const char* type) {
        const nlohmann::json all = nlohmann::json::parse(describeObject(o));
        for (const auto& c : all["components"])
            if (c["type"] == type) return c;
        return nlohmann::json();
    };
    const nlohmann::json rb = component(crate, "Rigidbody");
    EXPECT_EQ(rb["mass"], 5.0f);
    EXPECT_EQ(rb["velocity"], nlohmann::json({1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(rb["isKinematic"], false);
    const nlohmann::json shape = component(lid, "BoxCollider");
    // The lid has no body of its own, so it prints the name of the object whose body carries it.
    EXPECT_EQ(shape["attachedRigidbody"], "Crate");
    // The expected numbers are float literals because a float widened to double differs from the
    // double literal: 0.05f becomes about 0.0500000007 and would not equal 0.05.
    EXPECT_EQ(shape["center"], nlohmann::json({0.0f, 0.05f, 0.0f}));
    EXPECT_EQ(shape["size"], nlohmann::json({1.0f, 0.1f, 1.0f}));
    EXPECT_FALSE(component(*world.find("Floor"), "BoxCollider").contains("attachedRigidbody"))
        << "static";
}

// The vehicle package keeps the Bullet body of its car's Rigidbody.
TEST_F(PhysicsTest, BulletBodyKeepsItsAddressUntilTheComponentLeaves) {
    GameObject& car = object("Car", {0, 1, 0});
    box(car, {2, 1, 4});
    Rigidbody& rb = body(car, 1200);
    // The body exists as soon as the component is added, before the first step.
    btRigidBody* chassis = bullet::rigidBody(rb);
    ASSERT_NE(chassis, nullptr);
    // A new child shape and a new mass both alter the body. The pointer must survive them, since a
    // holder such as a vehicle would otherwise be left with a stale address.
    box(object("Spoiler", {0, 1.6f, -2}, &car.transform()), {2, 0.1f, 0.5f});
    rb.setMass(1300);
    steps(1);
    EXPECT_EQ(bullet::rigidBody(rb), chassis) << "rebuilt in place";
    rb.setEnabled(false);
    // Disabling takes effect without a step, so a kept pointer must not be used after it.
    EXPECT_EQ(bullet::rigidBody(rb), nullptr);
}

}  // namespace
}  // namespace cc::testing
