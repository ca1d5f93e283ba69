// The figure, dog and prop models: each part's natural bounds are the box the
// scene gives it (a part stretched to another box would stand off its
// pivot), faces wind outward, and the wooden ramp never rises above the
// slope the wheels meet.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "render/gl/mesh_data.h"
#include "render/gl/model_people.h"
#include "render/gl/model_props.h"
#include "tests/render/mesh_checks.h"

namespace cc::render {
namespace {

TEST(ModelParts, NaturalBoundsAreTheBoxesTheScenePlacesThemIn) {
    struct Case {
        const char* name;
        std::function<MeshData()> make;
        Vec3 lo, hi;
    };
    const Case cases[] = {
        {"figure_torso", figureTorso, {-0.22f, 0, -0.12f}, {0.22f, 0.66f, 0.12f}},
        {"figure_head", figureHead, {-0.14f, 0, -0.165f}, {0.14f, 0.33f, 0.155f}},
        {"figure_arm", figureArm, {-0.075f, -0.70f, -0.075f}, {0.075f, 0, 0.075f}},
        {"figure_leg", figureLeg, {-0.09f, -0.88f, -0.10f}, {0.09f, 0, 0.20f}},
        {"dog_body", dogBody, {-0.15f, 0.26f, -0.33f}, {0.15f, 0.76f, 0.65f}},
        {"dog_leg", dogLeg, {-0.045f, -0.32f, -0.045f}, {0.045f, 0, 0.065f}},
        {"dog_tail", dogTail, {-0.03f, -0.03f, 0}, {0.03f, 0.03f, 0.30f}},
        {"bus_shelter", busShelter, {-0.9f, 0, -2.0f}, {0.9f, 2.9f, 2.5f}},
    };
    for (const Case& c : cases) {
        const MeshData m = c.make();
        EXPECT_LT(glm::length(m.boundsMin() - c.lo), 2e-3f)
            << c.name << " " << m.boundsMin().x << "," << m.boundsMin().y << "," << m.boundsMin().z;
        EXPECT_LT(glm::length(m.boundsMax() - c.hi), 2e-3f)
            << c.name << " " << m.boundsMax().x << "," << m.boundsMax().y << "," << m.boundsMax().z;
        EXPECT_EQ(facesAgainstTheirNormals(m), 0) << c.name;
        EXPECT_EQ(modelNameFor(c.name), c.name);
    }
    for (const char* name : {"fuel_can", "pickup_coin", "nitro_bottle", "wood_ramp"}) {
        EXPECT_EQ(modelNameFor(name), name);
        EXPECT_EQ(facesAgainstTheirNormals(makeModel(name, Vec3(1.0f))), 0) << name;
    }
}

TEST(ModelParts, TheWoodenRampIsTheRampPrimitivesWedge) {
    const MeshData wood = makeModel("wood_ramp", {6, 1.8f, 9});
    const MeshData plain = makePrimitive(MeshKind::Ramp, {6, 1.8f, 9});
    EXPECT_LT(glm::length(wood.boundsMin() - plain.boundsMin()), 1e-4f);
    EXPECT_LT(glm::length(wood.boundsMax() - plain.boundsMax()), 1e-4f);
    // No point above the slope: y over the slope's height at its z.
    int above = 0;
    for (const Vertex& v : wood.vertices)
        above += v.position.y > (v.position.z / 9 + 0.5f) * 1.8f - 0.9f + 1e-4f;
    EXPECT_EQ(above, 0);
    // The slope faces up and back toward the low end.
    int slopeUp = 0;
    for (const Vertex& v : wood.vertices) slopeUp += v.normal.y > 0.5f && v.normal.z < 0;
    EXPECT_GT(slopeUp, 0);
}

}  // namespace
}  // namespace cc::render
