// Joints keep the pose they took hold in, within their limits, until they break.
#include "tests/physics/physics_fixture.h"

namespace cc::testing {
namespace {

class JointTest : public PhysicsTest {
  protected:
    // A 2 m bar lying along +X from the origin.
    GameObject& bar(Vec3 at = {1, 0, 0}) {
        // The default centre at x = 1 puts the bar's left end on the origin, which is where the
        // hinge tests place their pivot.
        GameObject& b = object("Bar", at);
        box(b, {2, 0.2f, 0.2f});
        body(b, 10);
        return b;
    }
};

TEST_F(JointTest, FixedJointCarriesTheOtherBodyAlong) {
    // The bar ends at x = 1 and the load begins at 2.5, so they never touch and only the joint can
    // keep them together.
    GameObject& a = bar({0, 10, 0});
    GameObject& b = object("Load", {3, 10, 0});
    box(b, {1, 1, 1});
    Rigidbody& loadBody = body(b, 50);
    a.addComponent<FixedJoint>().setConnectedBody(&loadBody);
    // A step is 0.02 s, so this is one second of falling: about 4.9 m, from 10 down to roughly
    // 5.1.
    steps(50);
    const Vec3 offset = b.transform().position() - a.transform().position();
    EXPECT_LT(a.transform().position().y, 6.0f) << "both fell";
    EXPECT_NEAR(glm::length(offset - Vec3(3, 0, 0)), 0.0f, 0.05f);
}

TEST_F(JointTest, LosingThePartnerHoldsTheBodyWhereItIs) {
    GameObject& a = bar({0, 10, 0});
    GameObject& b = object("Load", {30, 10, 0});
    box(b, {1, 1, 1});
    Rigidbody& loadBody = body(b, 50);
    // The load floats, so it does not drag the bar down before it is destroyed.
    loadBody.setUseGravity(false);
    a.addComponent<FixedJoint>().setConnectedBody(&loadBody);
    steps(5);
    world.destroy(b);
    // Gives the joint one step to react to the loss before the resting position is taken.
    steps(1);
    const Vec3 at = a.transform().position();
    // In these 0.4 s a free bar would drop almost 0.8 m, far beyond the 0.05 allowed.
    steps(20);
    EXPECT_LT(glm::length(a.transform().position() - at), 0.05f);
}

TEST_F(JointTest, HingeSwingsAboutItsAxisWithinLimits) {
    GameObject& b = bar();
    auto& hinge = b.addComponent<HingeJoint>();
    // The anchor is in the bar's own space: -1 from a centre at x = 1 is the world origin, so the
    // centre must stay 1 m from it.
    hinge.setAnchor({-1, 0, 0});
    hinge.setAxis({0, 0, 1});
    hinge.setUseLimits(true);
    hinge.setLimits({-30, 30});
    steps(100);
    // Gravity turns the bar's free end down: negative about +Z.
    EXPECT_NEAR(hinge.angle(), -30.0f, 2.0f);
    const Vec3 p = b.transform().position();
    EXPECT_NEAR(glm::length(p), 1.0f, 0.02f) << "still hangs from the pivot";
    // At the -30 degree limit the centre lies sin(30) = 0.5 m below the pivot.
    EXPECT_NEAR(p.y, -std::sin(glm::radians(30.0f)), 0.04f);
}

TEST_F(JointTest, HingeMotorTurnsAtItsTargetSpeed) {
    GameObject& b = bar();
    b.getComponent<Rigidbody>()->setUseGravity(false);
    auto& hinge = b.addComponent<HingeJoint>();
    hinge.setAnchor({-1, 0, 0});
    hinge.setAxis({0, 1, 0});
    hinge.setUseMotor(true);
    hinge.setMotor({90, 1000});
    // 25 steps are 0.5 s, and 90 degrees per second over that time gives the 45 degrees expected
    // below.
    steps(25);
    EXPECT_NEAR(glm::degrees(b.getComponent<Rigidbody>()->angularVelocity().y), 90.0f, 2.0f);
    EXPECT_NEAR(hinge.angle(), 45.0f, 3.0f);
}

TEST_F(JointTest, OverloadedJointBreaksAndIsDestroyed) {
    GameObject& b = bar();
    // With no connected body the joint holds the bar to the world.
    auto& joint = b.addComponent<FixedJoint>();
    joint.setBreakForce(50);  // the bar weighs about 98 N
    // Taken while the joint is alive, because the plain reference must not be used once the joint
    // is destroyed; the Ref then tests false.
    Ref<FixedJoint> ref(joint);
    steps(3);
    EXPECT_FALSE(ref) << "destroyed at the end of the frame it broke";
    steps(20);
    EXPECT_LT(b.transform().position().y, -0.5f) << "falls free";
}

// A trailer hitched inside a copied tree hitches the copy's own trailer.
TEST_F(JointTest, CopiedJointHoldsTheCopysOwnBody) {
    GameObject& prefab = world.createTemplate("Rig");
    GameObject& puller = object("Puller", {0, 0, 0}, &prefab.transform());
    box(puller, {1, 1, 1});
    body(puller, 10, false);
    GameObject& trailer = object("Trailer", {3, 0, 0}, &prefab.transform());
    box(trailer, {1, 1, 1});
    body(trailer, 10, false);
    puller.addComponent<FixedJoint>().setConnectedBody(trailer.getComponent<Rigidbody>());

    GameObject& copy = world.instantiate(prefab, {0, 10, 0}, Quat(1, 0, 0, 0));
    Rigidbody& copiedTrailer = *copy.find("Trailer")->getComponent<Rigidbody>();
    // The copied joint must refer to the trailer inside the copy, not to the one in the template
    // it was made from.
    EXPECT_EQ(copy.find("Puller")->getComponent<FixedJoint>()->connectedBody(), &copiedTrailer);
    GameObject& copiedPuller = *copy.find("Puller");
    copiedPuller.getComponent<Rigidbody>()->setVelocity({-5, 0, 0});  // away from the trailer
    // Both bodies weigh 10, so the puller's -5 is shared as about -2.5 each. In 0.5 s the trailer
    // moves from x = 3 to about 1.75; left alone it would stay at 3.
    steps(25);
    const Vec3 offset = copiedTrailer.transform().position() - copiedPuller.transform().position();
    EXPECT_LT(copiedTrailer.transform().position().x, 2.5f) << "pulled along";
    EXPECT_NEAR(glm::length(offset - Vec3(3, 0, 0)), 0.0f, 0.05f);
}

}  // namespace
}  // namespace cc::testing
