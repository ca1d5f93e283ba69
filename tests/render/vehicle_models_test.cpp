// The vehicle models: each car style reads as its own shape, the shell for a
// car with separate wheels is centred on its body, and every vehicle name the
// game uses resolves to its model.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/car_styles.h"
#include "render/gl/mesh_data.h"
#include "render/gl/model_vehicles.h"
#include "tests/render/mesh_checks.h"

namespace cc::render {
namespace {

// Bounds of the triangles that draw something (reserved corners left out).
struct Drawn {
    Vec3 lo{1e9f}, hi{-1e9f};
};
Drawn drawnBounds(const MeshData& m) {
    Drawn d;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        if (glm::length(glm::cross(b - a, c - a)) < 1e-9f) continue;
        for (Vec3 p : {a, b, c}) d.lo = glm::min(d.lo, p), d.hi = glm::max(d.hi, p);
    }
    return d;
}

bool hasTint(const MeshData& m, auto&& pred) {
    return std::any_of(m.vertices.begin(), m.vertices.end(),
                       [&](const Vertex& v) { return pred(v.tint); });
}

TEST(VehicleModels, EveryCarStyleFillsItsBoxWithPaintGlassAndLamps) {
    const Vec3 size{1.8f, 1.4f, 4.4f};
    std::set<std::vector<float>> shapes;
    for (int s = 0; s < int(kCarStyleNames.size()); ++s)
        for (bool wheels : {true, false}) {
            const std::string name = carModelName(CarStyle(s), !wheels);
            SCOPED_TRACE(name);
            ASSERT_EQ(modelNameFor(name), name) << "the exact name wins over the word car";
            const MeshData m = makeModel(name, size);
            EXPECT_LT(glm::length(m.boundsMin() + size / 2.0f), 1e-3f);
            EXPECT_LT(glm::length(m.boundsMax() - size / 2.0f), 1e-3f);
            EXPECT_EQ(facesAgainstTheirNormals(m), 0);
            EXPECT_LT(m.indices.size() / 3, 1500u) << "cheap enough for the software renderer";
            EXPECT_TRUE(hasTint(m, [](glm::vec4 t) { return t.w > 0.5f; })) << "paint";
            EXPECT_TRUE(hasTint(m, [](glm::vec4 t) {
                return t.w < 0.5f && t.z > t.x && t.z < 0.3f;
            })) << "dark glass";
            EXPECT_TRUE(hasTint(m, [](glm::vec4 t) {
                return t.w < 0.5f && t.x > 0.9f && t.y > 0.9f;
            })) << "headlights";
            // Tyres: only the whole car has them baked in.
            const bool tyres = hasTint(m, [](glm::vec4 t) {
                return t.w < 0.5f && t.x < 0.06f && t.y < 0.06f && t.z > 0.055f && t.z < 0.07f;
            });
            EXPECT_EQ(tyres, wheels);
            // A signature of where the drawn parts lie once stretched to one box.
            std::vector<float> sig;
            for (std::size_t i = 0; i < m.vertices.size(); i += 7) {
                sig.push_back(std::round(m.vertices[i].position.y * 50));
                sig.push_back(std::round(m.vertices[i].position.z * 50));
            }
            shapes.insert(sig);
        }
    EXPECT_EQ(shapes.size(), kCarStyleNames.size() * 2) << "no two styles look alike";
}

TEST(VehicleModels, StylesKeepTheirOwnProportions) {
    auto natural = [](CarStyle s) {
        const MeshData m = carModel(s, true);
        return m.boundsMax() - m.boundsMin();
    };
    const Vec3 saloon = natural(CarStyle::Saloon);
    EXPECT_LT(natural(CarStyle::Sports).y, saloon.y - 0.1f);
    EXPECT_GT(natural(CarStyle::Suv).y, saloon.y + 0.2f);
    EXPECT_GT(natural(CarStyle::Van).y, natural(CarStyle::Suv).y);
    EXPECT_LT(natural(CarStyle::Hatchback).z, saloon.z - 0.4f);
    EXPECT_GT(natural(CarStyle::Pickup).z, saloon.z + 0.5f);
    EXPECT_GT(natural(CarStyle::Bus).z, 2 * saloon.z);
    EXPECT_GT(natural(CarStyle::Bus).y, 2.5f);
    // Standing on the ground: wheels to the roof.
    EXPECT_NEAR(carModel(CarStyle::Saloon, true).boundsMin().y, 0, 1e-4f);
}

// The shell on a car's "Body" object, the collider's centre: its drawn part
// reaches down to the body's floor and up to the cabin's roof, not beyond.
TEST(VehicleModels, TheShellIsCentredOnTheBodyAndReachesTheRoof) {
    struct Case {
        CarStyle style;
        Vec3 body;
        float cabinHeight;
    };
    for (Case c : {Case{CarStyle::Saloon, {1.8f, 0.6f, 4.2f}, 0.5f},
                   Case{CarStyle::Suv, {1.9f, 0.8f, 4.6f}, 0.65f},
                   Case{CarStyle::Van, {1.9f, 0.8f, 4.9f}, 1.1f},
                   Case{CarStyle::Sports, {1.9f, 0.45f, 4.3f}, 0.38f}}) {
        const std::string name = carModelName(c.style, true);
        SCOPED_TRACE(name);
        const Vec3 size{c.body.x, c.body.y + 2 * c.cabinHeight, c.body.z};
        const Drawn d = drawnBounds(makeModel(name, size));
        EXPECT_NEAR(d.hi.y, c.body.y / 2 + c.cabinHeight, 0.03f) << "the roof";
        EXPECT_NEAR(d.lo.y, -c.body.y / 2, 0.06f) << "the floor, not the reserved space";
        EXPECT_NEAR(d.hi.z, c.body.z / 2, 0.02f);
    }
}

// The prefabs place these by their pivots and give their natural boxes, so
// nothing is stretched: each must be made to exactly that box.
TEST(VehicleModels, PartsAreMadeToTheBoxesTheirPrefabsGive) {
    struct Case {
        const char* name;
        MeshData (*make)();
        Vec3 size, centre;  // in the parent's frame: the renderer's size and place
    };
    for (Case c :
         {Case{"motorbike", motorbikeModel, {0.8f, 1.2f, 2.1f}, {0, 0.6f, 0}},
          Case{"motorbike_fork", motorbikeForkModel, {0.9f, 1.4f, 0.6f}, {0, 0, 0}},
          Case{"rider", riderModel, {0.84f, 2.0f, 1.7f}, {0, 0, 0}},
          Case{"helicopter_body", helicopterBodyModel, {2.0f, 2.6f, 6.6f}, {0, 1.3f, -1.1f}}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(modelNameFor(c.name), c.name);
        const MeshData m = c.make();
        EXPECT_LT(glm::length(m.boundsMax() - m.boundsMin() - c.size), 1e-4f);
        EXPECT_LT(glm::length((m.boundsMax() + m.boundsMin()) * 0.5f - c.centre), 1e-4f);
        EXPECT_EQ(facesAgainstTheirNormals(m), 0);
    }
    // Rotors and wheels are symmetric about their axle, so they turn in place.
    for (auto make : {mainRotorModel, tailRotorModel, carWheelModel, motorbikeWheelModel}) {
        const MeshData m = make();
        EXPECT_LT(glm::length(m.boundsMin() + m.boundsMax()), 1e-4f);
        EXPECT_EQ(facesAgainstTheirNormals(m), 0);
    }
    for (const char* n : {"main_rotor", "tail_rotor", "car_wheel", "motorbike_wheel"})
        EXPECT_EQ(modelNameFor(n), n);
}

TEST(VehicleModels, TheWheelShowsALightRimOnADarkTyre) {
    const MeshData w = carWheelModel();
    float darkest = 1, lightest = 0;
    for (const Vertex& v : w.vertices) {
        const float l = (v.tint.x + v.tint.y + v.tint.z) / 3;
        darkest = std::min(darkest, l), lightest = std::max(lightest, l);
        EXPECT_LT(v.tint.w, 0.5f) << "keeps its colours whatever the material";
    }
    EXPECT_LT(darkest, 0.1f);
    EXPECT_GT(lightest, 0.6f);
}

TEST(CarStyles, StreetCarsPickAVarietyTheSameEveryRunAndNoBuses) {
    std::set<CarStyle> seen;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "TrafficCar_" + std::to_string(i);
        EXPECT_EQ(streetCarStyle(name), streetCarStyle(name));
        EXPECT_NE(streetCarStyle(name), CarStyle::Bus);
        seen.insert(streetCarStyle(name));
    }
    EXPECT_GE(seen.size(), 5u);
    for (std::string_view n : kCarStyleNames) EXPECT_EQ(carStyleName(*carStyleFromName(n)), n);
    EXPECT_FALSE(carStyleFromName("sedan"));
}

}  // namespace
}  // namespace cc::render
