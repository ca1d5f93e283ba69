// The city's and the country's models: they fill their box with faces wound
// to their normals, resolve by name, and the building shell's roof samples
// the facade tiles' plain corner.
#include <gtest/gtest.h>

#include <string>

#include "render/gl/mesh_data.h"
#include "render/gl/texture_data.h"

namespace cc::render {
namespace {

TEST(WorldModels, FillTheirBoxWithFacesWoundToTheirNormals) {
    const Vec3 size{3.0f, 5.0f, 2.0f};
    for (const char* name : {"tower", "shopfront", "conifer", "birch", "bush", "signals",
                             "crossing", "hill", "fence"}) {
        ASSERT_EQ(modelNameFor(name), name);
        const MeshData m = makeModel(name, size);
        ASSERT_FALSE(m.indices.empty()) << name;
        const bool flat = std::string(name) == "crossing";
        const Vec3 want = flat ? Vec3(size.x, 0, size.z) : size;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m.boundsMax()[k] - m.boundsMin()[k], want[k], 1e-3f) << name << " " << k;
            EXPECT_NEAR(m.boundsMax()[k] + m.boundsMin()[k], 0.0f, 1e-3f) << name << " " << k;
        }
        int against = 0;
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const Vertex& a = m.vertices[m.indices[i]];
            const Vec3 face = glm::cross(m.vertices[m.indices[i + 1]].position - a.position,
                                         m.vertices[m.indices[i + 2]].position - a.position);
            if (glm::length(face) > 1e-6f && glm::dot(face, a.normal) <= 0) ++against;
        }
        EXPECT_EQ(against, 0) << name;
        if (flat) {
            for (const Vertex& v : m.vertices) EXPECT_GT(v.normal.y, 0.99f) << name;
        }
    }
    // Scene names reach them by a word, and the older models keep theirs.
    EXPECT_EQ(modelNameFor("Traffic_Signals"), "signals");
    EXPECT_EQ(modelNameFor("ZebraCrossing"), "crossing");
    EXPECT_EQ(modelNameFor("Tree_12"), "tree");
    EXPECT_EQ(modelNameFor("street_lamp"), "lamp");
}

// The walls repeat the tile by the material's scale; everything on top
// (roof, parapet) keeps uv (0, 0) whatever the scale, which both facade
// textures keep as plain, bright wall rather than glass.
TEST(WorldModels, TowerRoofSamplesThePlainCornerOfTheFacadeTiles) {
    const MeshData m = makeModel("tower", {1, 1, 1});
    int top = 0;
    for (const Vertex& v : m.vertices)
        if (v.normal.y > 0.5f) {
            EXPECT_EQ(v.uv, Vec2(0.0f));
            ++top;
        }
    EXPECT_GT(top, 0);
    for (const char* name : {"office", "flats"}) {
        ASSERT_EQ(textureNameFor(name), name);
        const TextureData t = makeTexture(name, 64);
        auto brightness = [&](int x, int y) {
            const std::uint8_t* p = t.at(x, y);
            return (p[0] + p[1] + p[2]) / 3.0f / 255.0f;
        };
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
            EXPECT_GT(brightness(x, y), 0.75f) << name << " corner " << x << "," << y;
        // Glass a little above the middle of the floor, off the mullions.
        EXPECT_LT(brightness(38, 24), 0.5f) << name;
    }
}

}  // namespace
}  // namespace cc::render
