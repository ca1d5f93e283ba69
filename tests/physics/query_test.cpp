// Ray casts and overlap queries: what they hit, where, and what they skip.
#include "tests/physics/physics_fixture.h"

namespace cc::testing {
namespace {

// Each test gets this scene afresh, since gtest builds a new fixture per test. Along +Z from
// `from`, the trigger gate fills z 1.5 to 2.5 and the solid crate z 4 to 6, so their near faces
// are 6.5 and 9 away.
class QueryTest : public PhysicsTest {
  protected:
    void SetUp() override {
        // The top is at y 0, below the rays that run along Z at y 1, so those rays pass over the
        // ground.
        staticBox("Ground", {0, -0.5f, 0}, {50, 1, 50});
        gate = &staticBox("Gate", {0, 1, 2}, {4, 4, 1}, true);
        crate = &object("Crate", {0, 1, 5});
        crate->layer = 8;
        box(*crate, {2, 2, 2});
        body(*crate).setIsKinematic(true);
    }
    GameObject* gate = nullptr;
    GameObject* crate = nullptr;
    const Vec3 from{0, 1, -5};
};

TEST_F(QueryTest, RaycastReportsPointNormalDistanceAndOwner) {
    // The direction has length 2, yet the distance comes out as 4 - (-5) = 9, so it is measured in
    // world units, not in multiples of the direction. The gate in front is passed because triggers
    // are off by default.
    auto hit = physics().raycast(from, {0, 0, 2}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit->collider, crate->getComponent<Collider>());
    EXPECT_EQ(hit->rigidbody, crate->getComponent<Rigidbody>());
    EXPECT_EQ(hit->transform, &crate->transform());
}

struct RayCase {
    const char* name;
    float maxDistance;
    std::uint32_t mask;
    bool hitTriggers;
    const char* expected;  // object hit, or "" for none
};

void PrintTo(const RayCase& c, std::ostream* out) {
    *out << c.name;
}

class RayFilters : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayFilters, PickTheRightCollider) {
    const RayCase& c = GetParam();
    auto hit = physics().raycast(from, {0, 0, 1}, c.maxDistance, c.mask, c.hitTriggers);
    EXPECT_EQ(hit ? hit->collider->name() : "", c.expected);
}

// The crate is on layer 8, so ~(1u << 8) removes it and 1u << 8 leaves the gate out even though
// triggers are requested. A reach of 8.9 ends 0.1 short of the crate's face.
INSTANTIATE_TEST_SUITE_P(Raycast, RayFilters,
                         ::testing::Values(RayCase{"TriggersSkippedByDefault", 100, ~0u, false,
                                                   "Crate"},
                                           RayCase{"TriggersOnRequest", 100, ~0u, true, "Gate"},
                                           RayCase{"LayerMasked", 100, ~(1u << 8), false, ""},
                                           RayCase{"OnlyItsLayer", 100, 1u << 8, true, "Crate"},
                                           RayCase{"TooShort", 8.9f, ~0u, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RaycastAllListsEachColliderNearestFirst) {
    auto hits = physics().raycastAll(from, {0, 0, 1}, 100, ~0u, true);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->name(), "Gate");
    EXPECT_EQ(hits[1].collider->name(), "Crate");
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(QueryTest, MovedStaticColliderIsFoundWhereItWentAfterAStep) {
    gate->transform().setPosition({0, 1, -3});
    // The gate has no body; the step carries its new position into the simulation, which puts the
    // near face at -3 - 0.5.
    steps(1);
    auto hit = physics().raycast(from, {0, 0, 1}, 100, ~0u, true);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, -3.5f, 1e-3f);
}

// Only transforms that changed are looked at each step: a change anywhere up
// the chain (a move, a new scale, a new parent) must still reach the collider,
// and one that leaves with a change pending must be forgotten safely.
TEST_F(QueryTest, StaticColliderFollowsEveryChangeUpItsChain) {
    GameObject& root = object("Root", {0, 0, 0});
    GameObject& mid = object("Mid", {0, 0, 0}, &root.transform());
    GameObject& wall = object("Wall", {0, 1, 2}, &mid.transform());
    box(wall, {4, 4, 1});
    GameObject& other = object("Other", {0, 0, 10});
    steps(1);
    // The mask drops the crate's layer and the flag drops the gate, so neither can hide the wall.
    // A miss gives 1e9, far from the faces expected below.
    auto nearFace = [&] {
        auto hit = physics().raycast({0, 1, -20}, {0, 0, 1}, 100, ~(1u << 8), false);
        return hit && hit->collider->name() == "Wall" ? hit->point.z : 1e9f;
    };
    EXPECT_NEAR(nearFace(), 1.5f, 1e-3f);
    root.transform().setPosition({0, 0, -5});
    steps(1);
    EXPECT_NEAR(nearFace(), -3.5f, 1e-3f) << "grandparent moved";
    // The scale stretches the wall's offset from mid as well as its thickness: the center goes to
    // -5 + 2 * 2 = -1 and the near face to -1 - 1 = -2.
    mid.transform().setLocalScale({1, 1, 2});
    steps(1);
    EXPECT_NEAR(nearFace(), -2.0f, 1e-3f) << "parent rescaled: the wall is 2 m thick at z -1";
    // The world pose is kept, so the offset under Other is -1 - 10 = -11. Moving Other to 13 then
    // puts the center at 2 and the face at 1.
    wall.transform().setParent(&other.transform());
    steps(1);
    EXPECT_NEAR(nearFace(), -2.0f, 1e-3f) << "reparented where it stood";
    other.transform().setPosition({0, 0, 13});
    root.transform().setPosition({0, 0, 0});
    steps(1);
    EXPECT_NEAR(nearFace(), 1.0f, 1e-3f) << "follows its new parent, not the old one";

    // No step runs between this move and the destroy, so the wall leaves while its change is still
    // waiting.
    other.transform().setPosition({0, 0, 20});
    wall.getComponent<BoxCollider>()->setEnabled(false);
    world.destroy(wall);
    steps(2);
    EXPECT_EQ(nearFace(), 1e9f);
}

TEST_F(QueryTest, CompoundPartsAreHitAsThemselves) {
    GameObject& car = object("Car", {10, 1, 0});
    Rigidbody& rb = body(car, 1000, false);
    box(object("Hull", {10, 1, 0}, &car.transform()), {2, 1, 4});
    auto& mirror = box(object("Mirror", {11.5f, 1.2f, 1}, &car.transform()), {1, 0.2f, 0.2f});
    // x 11.5 is past the hull's side at 11, so the ray meets the mirror's top at 1.2 + 0.1. The
    // collider is the part, while the body and transform are the car's.
    auto hit = physics().raycast({11.5f, 5, 1}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &mirror);
    EXPECT_EQ(hit->rigidbody, &rb);
    EXPECT_EQ(hit->transform, &car.transform());
    EXPECT_NEAR(hit->point.y, 1.3f, 1e-3f);

    // The sphere reaches down to x 11.2, still clear of the hull.
    auto found = physics().overlapSphere({11.5f, 1.2f, 1}, 0.3f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &mirror);
}

TEST_F(QueryTest, OverlapSphereHonoursTriggersAndLayers) {
    // The sphere spans z 2.4 to 4.8: it dips 0.1 into the gate's far face at 2.5 and 0.8 into the
    // crate.
    EXPECT_EQ(physics().overlapSphere({0, 1.5f, 3.6f}, 1.2f).size(), 1u)
        << "the crate, not the gate";
    EXPECT_EQ(physics().overlapSphere({0, 1.5f, 3.6f}, 1.2f, ~0u, true).size(), 2u);
    EXPECT_TRUE(physics().overlapSphere({0, 1.5f, 3.6f}, 1.2f, ~(1u << 8)).empty());
}

TEST_F(QueryTest, ConcaveMeshIsHitOnItsTriangles) {
    GameObject& ramp = object("Ramp", {20, 0, 0});
    ramp.transform().setLocalScale({2, 2, 2});
    auto& mesh = ramp.addComponent<MeshCollider>();
    ASSERT_TRUE(mesh.setMesh({{-1, 0, -1}, {1, 0, -1}, {1, 1, 1}, {-1, 1, 1}}, {0, 2, 1, 0, 3, 2}));
    // A rejected mesh leaves the earlier one in place, which the ray below relies on.
    EXPECT_FALSE(mesh.setMesh({{0, 0, 0}}, {0, 1, 2})) << "indices past the vertices";
    auto hit = physics().raycast({20, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &mesh);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f) << "the slope's middle, scaled by 2";
}

}  // namespace
}  // namespace cc::testing
