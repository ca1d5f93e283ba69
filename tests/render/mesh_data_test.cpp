// Procedural meshes: they fill their box, face outward and resolve model names.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "render/gl/mesh_data.h"

namespace cc::render {
namespace {

// Every triangle's winding agrees with its vertex normals, and (for convex
// shapes) both point away from the centre.
void expectOutward(const MeshData& m, bool convex, const std::string& what) {
    ASSERT_FALSE(m.indices.empty()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    Vec3 inside(0.0f);  // the mean of the vertices lies inside a convex shape
    for (const Vertex& v : m.vertices) inside += v.position / float(m.vertices.size());
    int bad = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-6f) continue;  // a degenerate sliver at a pole
        const Vec3 mid = (a.position + b.position + c.position) / 3.0f;
        for (const Vertex* v : {&a, &b, &c}) {
            EXPECT_NEAR(glm::length(v->normal), 1.0f, 1e-4f) << what;
            if (glm::dot(face, v->normal) <= 0) ++bad;
        }
        if (convex && glm::dot(face, mid - inside) <= 0) ++bad;
    }
    EXPECT_EQ(bad, 0) << what;
}

TEST(MeshData, PrimitivesFillTheirBoxAndFaceOutward) {
    const Vec3 size{2.0f, 3.0f, 4.0f};
    struct Case {
        MeshKind kind;
        const char* name;
    };
    for (Case c : {Case{MeshKind::Box, "box"},
                   {MeshKind::Cylinder, "cylinder"},
                   {MeshKind::Sphere, "sphere"},
                   {MeshKind::Ramp, "ramp"},
                   {MeshKind::Capsule, "capsule"}}) {
        const MeshData m = makePrimitive(c.kind, size);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(m.boundsMin()[axis], -size[axis] / 2, 1e-4f) << c.name << " axis " << axis;
            EXPECT_NEAR(m.boundsMax()[axis], size[axis] / 2, 1e-4f) << c.name << " axis " << axis;
        }
        expectOutward(m, true, c.name);
    }
}

TEST(MeshData, PlaneLiesFlatFacingUpWithTheTextureAlongZ) {
    const MeshData m = makePlane({10, 5, 40});
    EXPECT_EQ(m.boundsMin(), Vec3(-5, 0, -20));
    EXPECT_EQ(m.boundsMax(), Vec3(5, 0, 20));
    for (const Vertex& v : m.vertices) {
        EXPECT_EQ(v.normal, Vec3(0, 1, 0));
        EXPECT_FLOAT_EQ(v.uv.y, v.position.z / 40 + 0.5f);  // v runs along the length
    }
    expectOutward(m, false, "plane");
}

TEST(MeshData, RampRisesTowardPlusZ) {
    const MeshData m = makeRamp({2, 1, 4});
    // The top edge of the box (y = 0.5) is only reached at the +Z end.
    for (const Vertex& v : m.vertices)
        if (v.position.y > 0.49f) {
            EXPECT_NEAR(v.position.z, 2.0f, 1e-5f);
        }
}

TEST(MeshData, AMirroringPlacementKeepsFacesOutward) {
    MeshData m;
    m.append(makeBox(Vec3(1.0f)), glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)));
    expectOutward(m, true, "mirrored box");
}

TEST(MeshData, ModelsFillTheirBoxAndKeepFixedPartsFromThePaint) {
    const Vec3 size{1.8f, 1.5f, 4.2f};
    for (std::string_view name : {"car", "bike", "helicopter", "character", "dog", "cat", "tree",
                                  "lamp", "cone", "barrier", "building", "coin", "arrow"}) {
        const MeshData m = makeModel(name, size);
        EXPECT_LT(glm::length(m.boundsMin() + size / 2.0f), 1e-3f) << name;
        EXPECT_LT(glm::length(m.boundsMax() - size / 2.0f), 1e-3f) << name;
        expectOutward(m, false, std::string(name));
    }
    // A car's tyres stay dark whatever colour the car is painted.
    int painted = 0, fixed = 0;
    for (const Vertex& v : makeModel("car", size).vertices) (v.tint.a > 0.5f ? painted : fixed)++;
    EXPECT_GT(painted, 0);
    EXPECT_GT(fixed, 0);
}

TEST(MeshData, FarModelsAreOneBoxInTheirMainColour) {
    const MeshData tree = makeModelFar("tree", {5, 6, 5});
    EXPECT_EQ(tree.indices.size(), makeBox(Vec3(1.0f)).indices.size());
    EXPECT_EQ(tree.boundsMax(), Vec3(2.5f, 3, 2.5f));
    const glm::vec4 leaves = tree.vertices[0].tint;
    EXPECT_GT(leaves.g, leaves.r);  // mostly canopy, a little trunk
    EXPECT_GT(leaves.g, leaves.b);
    EXPECT_GT(makeModelFar("car", {1.8f, 1.4f, 4.2f}).vertices[0].tint.a, 0.5f);  // takes the paint
}

TEST(MeshData, ModelNamesMatchExactlyThenByTheWordTheyContain) {
    struct Case {
        const char* name;
        const char* model;
    };
    for (Case c : {Case{"car", "car"},
                   {"PoliceCar", "car"},
                   {"Helicopter_01", "helicopter"},
                   {"heli", "heli"},
                   {"CharacterMale", "character"},
                   {"DogPet", "dog"},
                   {"street_lamp", "lamp"},
                   {"TrafficCone", "cone"},
                   {"Cartoon", ""},
                   {"CARGO_BIKE", "bike"},
                   {"boulder", ""},
                   {"", ""}})
        EXPECT_EQ(modelNameFor(c.name), c.model) << c.name;
    // An unknown model is drawn as a box of its size.
    const MeshData unknown = makeModel("", {1, 2, 3});
    EXPECT_EQ(unknown.boundsMax(), Vec3(0.5f, 1.0f, 1.5f));
    EXPECT_EQ(unknown.indices.size(), makeBox({1, 2, 3}).indices.size());
}

}  // namespace
}  // namespace cc::render
