// Navigation mesh from the world's static geometry, and paths over it.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/physics.h"

namespace cc::testing {
namespace {

// Whether the segment a-b crosses the rectangle lo-hi in the ground plane.
bool crossesRect(Vec3 a, Vec3 b, Vec2 lo, Vec2 hi) {
    // Liang-Barsky clip of the segment against the rectangle.
    float t0 = 0, t1 = 1;
    // Flattens to the ground plane: index 0 is x and index 1 is z, matching the Vec2 corners of
    // the rectangle.
    const Vec2 p(a.x, a.z), d(b.x - a.x, b.z - a.z);
    for (int axis = 0; axis < 2; ++axis) {
        for (float bound : {lo[axis], hi[axis]}) {
            const bool low = bound == lo[axis];
            const float q = low ? p[axis] - bound : bound - p[axis];
            const float r = low ? -d[axis] : d[axis];
            // The segment runs parallel to this side, so dividing by r is ruled out. Starting
            // outside the side means it stays outside along its whole length; otherwise this side
            // sets no limit.
            if (r == 0) {
                if (q < 0) return false;
                continue;
            }
            const float t = -q / r;
            if (r < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    return t0 < t1;
}

// The two ways a wall can be given to the physics world; the path tests run once with each, as box
// and triangle geometry are collected from different colliders.
enum class WallKind { Box, Mesh };

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of WallKind.
void PrintTo(WallKind k, std::ostream* out) {
    *out << (k == WallKind::Box ? "box wall" : "mesh wall");
}

// A 40 x 40 m floor with a wall across it from x = -20 to x = 12 at z = 0:
// the only way from one half to the other is round the wall's end at x > 12.
class NavigationTest : public ::testing::TestWithParam<WallKind> {
  protected:
    NavigationTest() {
        GameObject& floor = world.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({40, 1, 40});
    }
    // Adds a solid block given by its centre and full size, the same for both kinds, so a test can
    // expect the same result whichever collider is used.
    void wall(WallKind kind, Vec3 centre, Vec3 size) {
        GameObject& w = world.createObject("Wall");
        w.transform().setPosition(centre);
        if (kind == WallKind::Box) {
            w.addComponent<BoxCollider>().setSize(size);
            return;
        }
        // The same block as a triangle mesh, wound counter-clockwise from outside.
        const Vec3 h = size * 0.5f;
        // Bit 0 of the index picks the side in x, bit 1 in y and bit 2 in z: corner 5 is +x, -y,
        // +z. The triangle list below depends on this numbering.
        std::vector<Vec3> v;
        for (int i = 0; i < 8; ++i)
            v.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
        // Two triangles for each face, in the order -z, +z, -y, +y, -x, +x. For example 0, 2, 1
        // turns so that its normal points to -z, out of the block.
        std::vector<std::uint32_t> idx = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                          2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        w.addComponent<MeshCollider>().setMesh(v, idx);
    }
    World world;
};

TEST_P(NavigationTest, PathGoesRoundTheWall) {
    wall(GetParam(), {-4, 1.5f, 0}, {32, 3, 1});
    NavMesh mesh;
    // The geometry is collected when the mesh is built, so the walls have to be in the world
    // before this.
    ASSERT_TRUE(mesh.build(collectNavMeshGeometry(world)));
    NavMeshPath path;
    const Vec3 from{-10, 0, -8}, to{-10, 0, 8};
    ASSERT_TRUE(mesh.calculatePath(from, to, kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(glm::distance(path.corners.front(), from), 0.5f);
    EXPECT_LT(glm::distance(path.corners.back(), to), 0.5f);
    // Round the end of the wall, never through it.
    for (size_t i = 1; i < path.corners.size(); ++i)
        EXPECT_FALSE(crossesRect(path.corners[i - 1], path.corners[i], {-20, -0.5f}, {12, 0.5f}))
            << "segment " << i << " crosses the wall";
    // Starts below any x on the floor, so the first corner replaces it.
    float farthest = -100;
    for (const Vec3& c : path.corners) farthest = std::max(farthest, c.x);
    EXPECT_GT(farthest, 12.0f);
    // Each half of the way round is at least about 23.9 m, from (-10, -8) to just past the wall's
    // end, so the path must exceed 47.8 - 1 m.
    EXPECT_GT(path.length(), 2 * glm::distance(from, Vec3(12.5f, 0, 0)) - 1);
}

TEST_P(NavigationTest, UnreachableDestinationGivesAPartialPath) {
    // A closed pen of walls round the destination.
    const WallKind k = GetParam();
    // The four walls are 9 m long and centred 4 m from the destination, so they overlap at the
    // corners and leave no gap to slip through.
    wall(k, {10, 1.5f, -4}, {9, 3, 1});
    wall(k, {10, 1.5f, 4}, {9, 3, 1});
    wall(k, {6, 1.5f, 0}, {1, 3, 9});
    wall(k, {14, 1.5f, 0}, {1, 3, 9});
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(collectNavMeshGeometry(world)));
    NavMeshPath path;
    // A partial path still counts as a result: the call returns true, and the status tells that
    // the destination was not reached.
    ASSERT_TRUE(mesh.calculatePath({-10, 0, 0}, {10, 0, 0}, kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    // The outer faces of the pen are 4.5 m from its middle, so a path that stops outside ends well
    // over 3 m away.
    EXPECT_GT(glm::distance(path.corners.back(), Vec3(10, 0, 0)), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Walls, NavigationTest, ::testing::Values(WallKind::Box, WallKind::Mesh),
                         [](const auto& info) {
                             // These become part of the test names, which may not hold spaces, so
                             // the text from PrintTo cannot serve here.
                             return info.param == WallKind::Box ? "BoxWall" : "MeshWall";
                         });

TEST(NavigationGeometryTest, TakesStaticSolidCollidersOnTheMaskOnly) {
    World world;
    // Each object gets a box collider, worth 12 triangles when it is collected, so the totals
    // below tell how many objects were taken.
    auto make = [&](const char* name, int layer) -> GameObject& {
        GameObject& o = world.createObject(name);
        o.layer = layer;
        o.addComponent<BoxCollider>();
        return o;
    };
    make("Static", 0);
    make("Trigger", 0).getComponent<BoxCollider>()->setIsTrigger(true);
    make("Body", 0).addComponent<Rigidbody>();
    make("OtherLayer", 5);
    make("Hidden", 0).setActive(false);
    // Static and OtherLayer, 2 * 12. The trigger, the object with a rigidbody and the inactive one
    // add nothing.
    EXPECT_EQ(collectNavMeshGeometry(world).triangleCount(), 24);
    // The mask leaves out layer 0, so OtherLayer on layer 5 is what remains.
    EXPECT_EQ(collectNavMeshGeometry(world, ~(1u << 0)).triangleCount(), 12);
}

TEST(NavigationQueryTest, NoMeshOrNoGroundNearTheEndsIsInvalid) {
    World world;
    NavMeshPath path;
    // Without a surface the call fails and also marks the path invalid, so the caller need not
    // rely on the return value alone.
    EXPECT_FALSE(calculatePath(world, {0, 0, 0}, {5, 0, 5}, kAllAreas, path)) << "no surface";
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);

    GameObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({20, 1, 20});
    world.createObject("Nav").addComponent<NavMeshSurface>();
    // No tick and no explicit build comes between adding the surface and this query; the mesh has
    // to be there by the time it is asked for.
    EXPECT_TRUE(calculatePath(world, {-5, 0, -5}, {5, 0, 5}, kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_EQ(path.corners.size(), 2u) << "open floor: straight there";
    // The floor ends at x = 10, so the destination is 50 m away from any ground.
    EXPECT_FALSE(calculatePath(world, {-5, 0, -5}, {60, 0, 5}, kAllAreas, path)) << "off the mesh";
    EXPECT_FALSE(calculatePath(world, {-5, 0, -5}, {5, 0, 5}, 0u, path)) << "no area allowed";
    // The point hangs 1.2 m above the floor, within the 2 m search distance. The result is
    // asserted first because the next check dereferences it.
    ASSERT_TRUE(NavMeshSurface::find(world)->navMesh().samplePosition({3, 1.2f, 3}, 2.0f));
    EXPECT_NEAR(NavMeshSurface::find(world)->navMesh().samplePosition({3, 1.2f, 3}, 2.0f)->y, 0.0f,
                0.25f);
}

}  // namespace
}  // namespace cc::testing
