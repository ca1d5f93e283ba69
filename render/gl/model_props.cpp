#include "render/gl/model_props.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "render/gl/model_placing.h"

namespace cc::render {

namespace {

// A flat quad a-b-c-d wound to face `outward`.
void face(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, glm::vec4 tint) {
    Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    if (glm::dot(n, outward) < 0) {
        std::swap(b, d);
        n = -n;
    }
    const auto base = std::uint32_t(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}, tint});
    m.vertices.push_back({b, n, {1, 0}, tint});
    m.vertices.push_back({c, n, {1, 1}, tint});
    m.vertices.push_back({d, n, {0, 1}, tint});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Tints: `a` = 1 takes the material colour, 0 keeps the part's own.
constexpr glm::vec4 kPaint{1, 1, 1, 1};
constexpr glm::vec4 kDark{0.12f, 0.12f, 0.13f, 0};
constexpr glm::vec4 kMetal{0.62f, 0.64f, 0.67f, 0};
constexpr glm::vec4 kWhite{0.95f, 0.95f, 0.92f, 0};
constexpr glm::vec4 kGoldDeep{0.85f, 0.6f, 0.08f, 0};
constexpr glm::vec4 kPlankA{0.72f, 0.54f, 0.33f, 0.5f};
constexpr glm::vec4 kPlankB{0.6f, 0.43f, 0.25f, 0.5f};
constexpr glm::vec4 kSeam{0.25f, 0.17f, 0.1f, 0};
constexpr glm::vec4 kSideWood{0.45f, 0.32f, 0.19f, 0.3f};
constexpr glm::vec4 kHazard{0.98f, 0.78f, 0.08f, 0};
constexpr glm::vec4 kGlassPane{0.55f, 0.68f, 0.78f, 0};
constexpr glm::vec4 kBench{0.55f, 0.38f, 0.22f, 0};
constexpr glm::vec4 kPoster{0.95f, 0.45f, 0.15f, 0};
constexpr glm::vec4 kSignBlue{0.1f, 0.3f, 0.75f, 0};

}  // namespace

MeshData fuelCan() {
    MeshData m;
    m.append(makeBox({0.50f, 0.60f, 0.22f}), at({0, -0.06f, 0}), kPaint);
    // The pressed cross on both faces.
    for (float z : {-0.112f, 0.112f})
        for (float angle : {35.0f, -35.0f})
            m.append(makeBox({0.06f, 0.62f, 0.01f}), at({0, -0.06f, z}, angle, {0, 0, 1}),
                     glm::vec4(0.6f, 0.08f, 0.05f, 0));
    // Three-bar handle along the top, the spout at the front corner.
    m.append(makeBox({0.30f, 0.04f, 0.06f}), at({-0.05f, 0.32f, 0}), kDark);
    for (float x : {-0.18f, 0.08f})
        m.append(makeBox({0.04f, 0.08f, 0.06f}), at({x, 0.27f, 0}), kDark);
    m.append(makeCylinder({0.08f, 0.12f, 0.08f}, 8), at({0.19f, 0.30f, 0}), kMetal);
    return m;
}

MeshData pickupCoin() {
    MeshData m;
    const Mat4 upright = at({0, 0, 0}, 90, {1, 0, 0});
    m.append(makeCylinder({1.0f, 0.12f, 1.0f}, 20), upright, kPaint);
    m.append(makeCylinder({0.74f, 0.14f, 0.74f}, 20), upright, kGoldDeep);
    // A raised star-ish mark: two crossed bars on each face.
    for (float angle : {45.0f, -45.0f})
        m.append(makeBox({0.14f, 0.5f, 0.14f}), at({0, 0, 0}, angle, {0, 0, 1}), kPaint);
    return m;
}

MeshData nitroBottle() {
    MeshData m;
    m.append(makeCylinder({0.36f, 0.66f, 0.36f}, 14), at({0, -0.15f, 0}), kPaint);
    m.append(makeSphere({0.36f, 0.2f, 0.36f}, 14, 6), at({0, 0.18f, 0}), kPaint);
    m.append(makeCylinder({0.365f, 0.16f, 0.365f}, 14), at({0, -0.12f, 0}), kWhite);
    m.append(makeCylinder({0.1f, 0.14f, 0.1f}, 8), at({0, 0.33f, 0}), kMetal);
    m.append(makeBox({0.2f, 0.06f, 0.06f}), at({0, 0.43f, 0}), kDark);
    m.append(makeBox({0.06f, 0.08f, 0.14f}), at({0, 0.45f, 0.06f}), kDark);
    return m;
}

MeshData woodRamp() {
    MeshData m;
    const Vec3 up = glm::normalize(Vec3(0, 1, -1));
    // The slope from the low front edge (z -0.5, y -0.5) to the high end,
    // plank by plank with a dark seam at each plank's foot.
    constexpr int kPlanks = 9;
    constexpr float kSeamShare = 0.08f;
    auto slope = [](float t, float x) { return Vec3(x, -0.5f + t, -0.5f + t); };
    for (int i = 0; i < kPlanks; ++i) {
        const float t0 = float(i) / kPlanks, t1 = float(i + 1) / kPlanks;
        const float ts = t0 + (t1 - t0) * kSeamShare;
        face(m, slope(t0, -0.5f), slope(t0, 0.5f), slope(ts, 0.5f), slope(ts, -0.5f), up, kSeam);
        face(m, slope(ts, -0.5f), slope(ts, 0.5f), slope(t1, 0.5f), slope(t1, -0.5f), up,
             i % 2 ? kPlankB : kPlankA);
    }
    // Each side: the panel, then a band of hazard stripes under the slope's edge.
    constexpr float kBand = 0.12f;
    constexpr int kStripes = 8;
    for (float x : {-0.5f, 0.5f}) {
        const Vec3 out(x, 0, 0);
        auto upper = [&](float t) { return Vec3(x, -0.5f + t, -0.5f + t); };
        auto lower = [&](float t) {
            return Vec3(x, -0.5f + t * (1 - kBand), -0.5f + kBand + t * (1 - kBand));
        };
        const Vec3 a = lower(0), b(x, -0.5f, 0.5f), c = lower(1);
        face(m, a, b, c, c, out, kSideWood);
        for (int j = 0; j < kStripes; ++j) {
            const float t0 = float(j) / kStripes, t1 = float(j + 1) / kStripes;
            face(m, upper(t0), upper(t1), lower(t1), lower(t0), out, j % 2 ? kDark : kHazard);
        }
    }
    face(m, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f},
         {0, 0, 1}, kSideWood);
    return m;
}

MeshData busShelter() {
    MeshData m;
    m.append(makeBox({1.8f, 0.15f, 4.0f}), at({0, 2.6f, 0}), kPaint);
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.9f, 1.9f})
            m.append(makeBox({0.08f, 2.52f, 0.08f}), at({x, 1.26f, z}), kMetal);
    // Glass at the back (away from the road) and at one end; a poster at the other.
    m.append(makeBox({0.04f, 1.9f, 3.7f}), at({0.82f, 1.25f, 0}), kGlassPane);
    m.append(makeBox({1.5f, 1.9f, 0.04f}), at({0.05f, 1.25f, -1.9f}), kGlassPane);
    m.append(makeBox({1.2f, 1.6f, 0.06f}), at({0.2f, 1.2f, 1.9f}), kPoster);
    // The bench facing the road.
    m.append(makeBox({0.45f, 0.06f, 2.6f}), at({0.5f, 0.48f, 0}), kBench);
    m.append(makeBox({0.05f, 0.3f, 2.6f}), at({0.74f, 0.72f, 0}), kBench);
    for (float z : {-1.1f, 0.0f, 1.1f})
        m.append(makeBox({0.4f, 0.45f, 0.06f}), at({0.5f, 0.225f, z}), kDark);
    // The stop's sign on its pole at the kerb.
    m.append(makeCylinder({0.08f, 2.6f, 0.08f}, 8), at({-0.8f, 1.3f, 2.35f}), kMetal);
    m.append(makeBox({0.04f, 0.4f, 0.3f}), at({-0.8f, 2.7f, 2.35f}), kWhite);
    m.append(makeBox({0.05f, 0.22f, 0.18f}), at({-0.8f, 2.72f, 2.35f}), kSignBlue);
    return m;
}

}  // namespace cc::render
