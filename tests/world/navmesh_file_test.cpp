// A baked navigation mesh: the same paths after a save and a load, and a file
// of another world, other settings or a damaged one turned away with a reason.
#include <gtest/gtest.h>

#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "tests/platform/temp_dir.h"

namespace cc::testing {
namespace {

NavMeshGeometry floorWithWall(float wallEnd) {
    NavMeshGeometry g;
    g.addBox(glm::translate(Mat4(1.0f), Vec3(0, -0.5f, 0)), {20, 0.5f, 20});
    g.addBox(glm::translate(Mat4(1.0f), Vec3((wallEnd - 20) / 2, 1, 0)),
             {(wallEnd + 20) / 2, 1, 0.25f});
    return g;
}

TEST(NavMeshFile, LoadsWhatWasBakedAndRefusesAnythingElse) {
    TempDir dir;
    const std::string file = (dir / "world.navmesh").string();
    const NavMeshGeometry geo = floorWithWall(12);
    NavMeshBuildSettings s;
    s.tileSize = 32;
    NavMesh baked;
    ASSERT_TRUE(baked.build(geo, s, 4));
    NavMesh single;
    ASSERT_TRUE(single.build(geo, s, 1));
    EXPECT_EQ(baked.polygonCount(), single.polygonCount());  // threads change nothing
    std::string error;
    const std::uint64_t key = navMeshKey(geo, s);
    ASSERT_TRUE(baked.save(file, key, error)) << error;

    NavMesh loaded;
    ASSERT_TRUE(loaded.load(file, key, error)) << error;
    EXPECT_EQ(loaded.tileCount(), baked.tileCount());
    NavMeshPath a, b;
    ASSERT_TRUE(baked.calculatePath({-5, 0, -10}, {-5, 0, 10}, kAllAreas, a));
    ASSERT_TRUE(loaded.calculatePath({-5, 0, -10}, {-5, 0, 10}, kAllAreas, b));
    EXPECT_EQ(a.corners, b.corners);
    EXPECT_GT(a.corners.size(), 2u);  // round the wall's end

    // Another world, other settings: another key, and the file is turned away.
    NavMeshBuildSettings finer = s;
    finer.cellSize = 0.2f;
    EXPECT_NE(navMeshKey(floorWithWall(11), s), key);
    EXPECT_NE(navMeshKey(geo, finer), key);
    EXPECT_FALSE(loaded.load(file, navMeshKey(geo, finer), error));
    EXPECT_NE(error.find("another world or with other settings"), std::string::npos) << error;
    EXPECT_FALSE(loaded.built());

    // Cut short, a byte changed, or not a mesh at all.
    const std::string bytes = readAll(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    EXPECT_FALSE(loaded.load(file, key, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    std::string flipped = bytes;
    flipped[bytes.size() - 100] ^= 0x40;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << flipped;
    EXPECT_FALSE(loaded.load(file, key, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "hello";
    EXPECT_FALSE(loaded.load(file, key, error));
    EXPECT_NE(error.find("not a navigation mesh"), std::string::npos) << error;
    EXPECT_FALSE(loaded.load((dir / "none").string(), key, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

// A surface whose baked file is missing builds in the background, and finds
// paths once that is done.
TEST(NavMeshFile, SurfaceWithoutItsFileBuildsInTheBackground) {
    TempDir dir;
    World world;
    GameObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({40, 1, 40});
    auto& surface = world.createObject("Nav").addComponent<NavMeshSurface>();
    surface.bakedFile = (dir / "missing.navmesh").string();
    world.tick(0.02f);
    surface.finishBuilding();
    EXPECT_FALSE(surface.building());
    NavMeshPath path;
    EXPECT_TRUE(surface.calculatePath({-10, 0, -10}, {10, 0, 10}, kAllAreas, path));

    // Baked now, a new surface reads it instead.
    std::string error;
    ASSERT_TRUE(surface.navMesh().save(
        surface.bakedFile, navMeshKey(collectNavMeshGeometry(world), surface.settings), error))
        << error;
    surface.BuildNavMesh();
    EXPECT_FALSE(surface.building());
    EXPECT_TRUE(surface.calculatePath({-10, 0, -10}, {10, 0, 10}, kAllAreas, path));
}

}  // namespace
}  // namespace cc::testing
