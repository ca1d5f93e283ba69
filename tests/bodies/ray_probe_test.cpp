// Ground rays that skip their own body and land on the surface of any box.
#include "runtime/character/ray_probe.h"
#include "tests/bodies/bodies_fixture.h"

namespace cc::testing {
namespace {

// Casts single rays through bodies::probe and checks which collider, point and normal come back.
// The first test sweeps slanted rays over a grid on the wide ground box, whose top lies at height
// 0. The second stacks objects on one vertical line and peels them off: it names a body to skip,
// then masks a layer, then shortens the ray.
TEST_F(BodiesTest, ProbeLandsOnTheSurfaceOfAGroundBoxKilometresWide) {
    // Bullet's own convex ray test is centimetres off here, or misses.
    int hits = 0;
    for (float x = -800; x <= 800; x += 37.3f)
        for (float z = -800; z <= 800; z += 41.9f) {
            const Vec3 dir = glm::normalize(Vec3(0.2f, -1, 0.1f));
            const auto hit = bodies::probe(world.physics(), nullptr, {x, 0.5f, z}, dir, 1);
            ASSERT_TRUE(hit) << x << " " << z;
            EXPECT_NEAR(hit->point.y, 0, 1e-4f);
            EXPECT_NEAR(hit->normal.y, 1, 1e-5f);
            EXPECT_EQ(hit->collider->gameObject().name, "Ground");
            ++hits;
        }
    // The grid has 43 values of x and 39 of z, so 1677 rays are cast; the bound catches a loop
    // that barely ran.
    EXPECT_GT(hits, 1000);
}

TEST_F(BodiesTest, ProbeSkipsItsOwnBodyTriggersAndMaskedLayers) {
    GameObject& car = world.createObject("Car");
    car.transform().setPosition({0, 1, 0});
    auto& rb = car.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    car.addComponent<BoxCollider>().setSize({2, 1, 4});
    GameObject& zone = world.createObject("Zone", &car.transform());
    // The car's roof is at 1.5 and the zone spans 2.1 to 2.3, so the ray from height 3 crosses the
    // trigger first. The probe without a body to skip must still report the car.
    zone.transform().setLocalPosition({0, 1.2f, 0});  // above the roof
    auto& trigger = zone.addComponent<BoxCollider>();
    trigger.setSize({3, 0.2f, 3});
    trigger.setIsTrigger(true);
    GameObject& mat = world.createObject("Mat");
    mat.layer = 5;
    mat.transform().setPosition({0, 0.05f, 0});
    mat.addComponent<BoxCollider>().setSize({3, 0.1f, 3});
    run(kStep);

    const Vec3 from{0, 3, 0};
    auto hit = bodies::probe(world.physics(), nullptr, from, -kUp, 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "Car");
    EXPECT_EQ(hit->rigidbody, &rb);
    hit = bodies::probe(world.physics(), &rb, from, -kUp, 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "Mat");
    hit = bodies::probe(world.physics(), &rb, from, -kUp, 5, ~(1u << 5));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "Ground");
    // From height 3 this ray ends at 0.5, above the mat's top at 0.1, so with the car skipped
    // nothing is in reach.
    EXPECT_FALSE(bodies::probe(world.physics(), &rb, from, -kUp, 2.5f));
}

}  // namespace
}  // namespace cc::testing
