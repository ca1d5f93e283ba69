/*
 * Scenery meshes are built here: buildings, plants, street furniture, road paint and a hill. Flat
 * faces go through quad(), whose corner order decides which way they face, and rounder parts are
 * cones, spheres and cylinders appended with a tint. Tower, shopfront and crossing fill a unit
 * span centred on the origin, so their small insets are fractions that grow with the final size;
 * the plants, signals and fence stand on y = 0 at their own sizes. Each function starts from an
 * empty mesh and depends on no other model.
 */
#include "render/gl/model_world.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "render/gl/model_placing.h"

namespace cc::render {

namespace {

constexpr float kPi = 3.14159265358979f;

// Tints: `a` = 1 takes the material colour (scaled by rgb), 0 keeps rgb.
constexpr glm::vec4 kWall{1, 1, 1, 1};
constexpr glm::vec4 kRoof{0.42f, 0.42f, 0.44f, 0};
constexpr glm::vec4 kParapet{0.78f, 0.77f, 0.74f, 0};
constexpr glm::vec4 kShopGlass{0.2f, 0.27f, 0.33f, 0};
constexpr glm::vec4 kFrame{0.9f, 0.9f, 0.88f, 0};
constexpr glm::vec4 kBark{0.4f, 0.27f, 0.15f, 0};
constexpr glm::vec4 kBirchBark{0.88f, 0.87f, 0.82f, 0};
constexpr glm::vec4 kNeedles{0.55f, 0.78f, 0.62f, 1};
// With `a` = 1 the rgb multiplies the material colour, so values above 1 brighten it.
constexpr glm::vec4 kBirchLeaves{1.15f, 1.15f, 0.8f, 1};
constexpr glm::vec4 kLeaves{1, 1, 1, 1};
constexpr glm::vec4 kPole{0.2f, 0.21f, 0.22f, 0};
constexpr glm::vec4 kHead{0.08f, 0.08f, 0.09f, 0};
constexpr glm::vec4 kStop{0.95f, 0.12f, 0.08f, 0};
constexpr glm::vec4 kAmber{0.95f, 0.65f, 0.1f, 0};
constexpr glm::vec4 kGo{0.15f, 0.9f, 0.35f, 0};
constexpr glm::vec4 kPaintWhite{0.93f, 0.93f, 0.9f, 0};

// A quad a-b-c-d, counter-clockwise seen from its front; uv (0,0) at a, u
// toward b, v toward d.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, glm::vec4 tint, Vec2 uvScale = Vec2(1)) {
    // The normal comes from a, b and d alone, so c should lie in their plane. Unlike poly() for
    // the vehicles, nothing here corrects the winding: a wrong corner order turns the face away,
    // and a zero-length side gives a NaN normal.
    const Vec3 n = glm::normalize(glm::cross(b - a, d - a));
    const auto base = std::uint32_t(m.vertices.size());
    m.vertices.push_back({a, n, Vec2(0, 0) * uvScale, tint});
    m.vertices.push_back({b, n, Vec2(1, 0) * uvScale, tint});
    m.vertices.push_back({c, n, Vec2(1, 1) * uvScale, tint});
    m.vertices.push_back({d, n, Vec2(0, 1) * uvScale, tint});
    // Splits along the diagonal a-c; both triangles keep the corner order.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A flat patch facing up at y = 0 over [x0, x1] x [z0, z1].
void paint(MeshData& m, float x0, float x1, float z0, float z1, glm::vec4 tint) {
    // Needs x0 < x1 and z0 < z1 to face up. A uv scale of 0 puts all four corners at uv (0, 0), so
    // no texture pattern runs across the patch.
    quad(m, {x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, tint, Vec2(0));
}

// A cone standing on y = 0 with its tip at `height`, without a base.
MeshData cone(float radius, float height, int segments) {
    MeshData m;
    // The outward normal of a cone rises by radius / height for each unit outward: 1.2 / 2.0 = 0.6
    // for the lowest conifer tier. `height` must not be zero.
    const float slope = radius / height;
    for (int i = 0; i < segments; ++i) {
        const float a0 = float(i) / float(segments) * 2 * kPi;
        const float a1 = float(i + 1) / float(segments) * 2 * kPi;
        // One normal at the middle angle is shared by the facet's three corners, so the sides look
        // flat rather than round.
        const float am = (a0 + a1) * 0.5f;
        const Vec3 p0{std::sin(a0) * radius, 0, std::cos(a0) * radius};
        const Vec3 p1{std::sin(a1) * radius, 0, std::cos(a1) * radius};
        const Vec3 n = glm::normalize(Vec3(std::sin(am), slope, std::cos(am)));
        const auto base = std::uint32_t(m.vertices.size());
        // No tint is set on these vertices; coniferModel passes it to append().
        m.vertices.push_back({p0, n, {0, 0}});
        m.vertices.push_back({p1, n, {1, 0}});
        m.vertices.push_back({{0, height, 0}, n, {0.5f, 1}});
        for (std::uint32_t k : {0u, 1u, 2u}) m.indices.push_back(base + k);
    }
    return m;
}

}  // namespace

// A unit box without an underside, its roof sunk behind a rim. The rim's measures are fractions:
// on a tower stretched to 30 high the roof lies 0.012 * 30 = 0.36 below the top.
MeshData towerModel() {
    MeshData m;
    constexpr float h = 0.5f, roof = 0.488f, rim = 0.012f;
    // Walls: u from the foot up, v along the face.
    quad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, kWall);
    quad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, kWall);
    quad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, kWall);
    quad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, kWall);
    quad(m, {-h, roof, -h}, {-h, roof, h}, {h, roof, h}, {h, roof, -h}, kRoof, Vec2(0));
    // The parapet's top and inner faces, just inside the walls.
    const float in = h - rim;
    // Two strips run the full depth, and the next two fill the gap between them, so the corners
    // are not covered twice.
    quad(m, {-h, h, -h}, {-h, h, h}, {-in, h, h}, {-in, h, -h}, kParapet, Vec2(0));
    quad(m, {in, h, -h}, {in, h, h}, {h, h, h}, {h, h, -h}, kParapet, Vec2(0));
    quad(m, {-in, h, -h}, {-in, h, -in}, {in, h, -in}, {in, h, -h}, kParapet, Vec2(0));
    quad(m, {-in, h, in}, {-in, h, h}, {in, h, h}, {in, h, in}, kParapet, Vec2(0));
    // The inner faces look toward the middle of the roof and close the step between roof and rim.
    quad(m, {-in, roof, -in}, {-in, h, -in}, {-in, h, in}, {-in, roof, in}, kParapet, Vec2(0));
    quad(m, {in, roof, in}, {in, h, in}, {in, h, -in}, {in, roof, -in}, kParapet, Vec2(0));
    quad(m, {in, roof, -in}, {in, h, -in}, {-in, h, -in}, {-in, roof, -in}, kParapet, Vec2(0));
    quad(m, {-in, roof, in}, {-in, h, in}, {in, h, in}, {in, roof, in}, kParapet, Vec2(0));
    return m;
}

MeshData shopfrontModel() {
    MeshData m;
    constexpr float h = 0.5f, glassTop = 0.15f, frame = 0.04f;
    // Four faces, each: glass below, a white frame line, the sign band above,
    // and mullions every sixth of the width.
    const Vec3 corners[4] = {{h, 0, -h}, {h, 0, h}, {-h, 0, h}, {-h, 0, -h}};
    // The corners run round the block so that up and then along from a to b faces outward; the
    // modulo closes the ring. Top and bottom stay open.
    for (int f = 0; f < 4; ++f) {
        const Vec3 a = corners[f], b = corners[(f + 1) % 4];
        // Spans the current face from corner to corner between two heights. The three calls meet
        // at 0.15 and 0.19 and together cover -0.5 to 0.5.
        auto band = [&](float y0, float y1, glm::vec4 tint) {
            quad(m, a + Vec3(0, y0, 0), a + Vec3(0, y1, 0), b + Vec3(0, y1, 0), b + Vec3(0, y0, 0),
                 tint, Vec2(0));
        };
        band(glassTop + frame, h, kWall);
        band(glassTop, glassTop + frame, kFrame);
        // The cross product points into the block, so the minus sign turns the 0.004 offset
        // outward and keeps the mullions in front of the glass.
        const Vec3 out = glm::normalize(glm::cross(b - a, Vec3(0, 1, 0))) * -0.004f;
        // Starts at 1 and stops before 6, so there are five mullions and none on the corners.
        for (int k = 1; k < 6; ++k) {
            const Vec3 p = a + (b - a) * (float(k) / 6.0f) + out;
            const Vec3 w = glm::normalize(b - a) * 0.006f;
            quad(m, p - w + Vec3(0, -h, 0), p - w + Vec3(0, glassTop, 0),
                 p + w + Vec3(0, glassTop, 0), p + w + Vec3(0, -h, 0), kFrame, Vec2(0));
        }
        band(-h, glassTop, kShopGlass);
    }
    return m;
}

MeshData coniferModel() {
    MeshData m;
    m.append(makeCylinder({0.35f, 1.2f, 0.35f}, 6), at({0, 0.6f, 0}), kBark);
    // Each cone starts below the tip of the one beneath (1.6 against 2.7, 2.5 against 3.3), so no
    // gap shows. The trunk ends at 1.2, inside the lowest cone, and the tree's top is 2.5 + 1.8 =
    // 4.3.
    const struct {
        float y, radius, height;
    } tiers[] = {{0.7f, 1.2f, 2.0f}, {1.6f, 0.95f, 1.7f}, {2.5f, 0.7f, 1.8f}};
    for (const auto& t : tiers) m.append(cone(t.radius, t.height, 8), at({0, t.y, 0}), kNeedles);
    return m;
}

MeshData birchModel() {
    MeshData m;
    m.append(makeCylinder({0.22f, 2.6f, 0.22f}, 6), at({0, 1.3f, 0}), kBirchBark);
    // The crown spans y 1.8 to 4.6 and swallows the top 0.8 of the trunk.
    m.append(makeSphere({1.7f, 2.8f, 1.7f}, 8, 6), at({0, 3.2f, 0}), kBirchLeaves);
    return m;
}

MeshData bushModel() {
    MeshData m;
    // The three lobes sit at half their own height, so all rest on y = 0.
    m.append(makeSphere({1.4f, 1.0f, 1.3f}, 8, 5), at({0, 0.5f, 0}), kLeaves);
    m.append(makeSphere({1.0f, 0.8f, 1.0f}, 8, 5), at({0.6f, 0.4f, 0.2f}), kLeaves * 0.85f);
    m.append(makeSphere({0.9f, 0.7f, 0.9f}, 8, 5), at({-0.55f, 0.35f, -0.15f}), kLeaves * 1.1f);
    return m;
}

MeshData signalsModel() {
    MeshData m;
    // The lamps first: they are in front of the head.
    const glm::vec4 lamps[] = {kStop, kAmber, kGo};
    // Red is on top at 3.75, then steps of 0.27 down to 3.48 and 3.21. The lamps' backs touch the
    // head's front face at z 0.12.
    for (int k = 0; k < 3; ++k)
        m.append(makeBox({0.18f, 0.18f, 0.04f}), at({0, 3.75f - 0.27f * float(k), 0.14f}),
                 lamps[k]);
    m.append(makeBox({0.32f, 0.9f, 0.24f}), at({0, 3.48f, 0}), kHead);
    m.append(makeCylinder({0.13f, 3.0f, 0.13f}, 6), at({0, 1.5f, 0}), kPole);
    return m;
}

MeshData crossingModel() {
    MeshData m;
    constexpr int kStripes = 8;
    // A stripe and the gap after it take 2 * 0.0625 = 0.125.
    constexpr float h = 0.5f, width = 1.0f / (2 * kStripes);
    for (int k = 0; k < kStripes; ++k) {
        // The quarter step centres the pattern: the first stripe starts at -0.469 and the last
        // ends at 0.469.
        const float x = -h + (float(k) + 0.25f) * 2 * width;
        paint(m, x, x + width, -h, 0.25f, kPaintWhite);
    }
    // A bar across one half of the road, set 0.15 beyond the stripes.
    paint(m, -h, 0, 0.4f, h, kPaintWhite);
    return m;
}

// A dome of radius and height about 1, open below, made of rings that narrow like a quarter
// circle.
MeshData hillModel() {
    MeshData m;
    constexpr int kSegments = 14, kRings = 4;
    // Rows from the foot to the top; the foot's radius wanders a little.
    auto point = [](int s, int r) {
        // The modulo makes the last column reuse the first one's exact angle, so rounding cannot
        // open a seam.
        const float a = float(s % kSegments) / float(kSegments) * 2 * kPi;
        const float t = float(r) / float(kRings);
        const float phi = t * kPi / 2;
        // Three bulges round the hill, up to 12% at the foot, 6% halfway up and none at the top,
        // where the points must meet.
        const float wobble = 1.0f + 0.12f * std::sin(a * 3.0f + 1.3f) * (1.0f - t);
        const float ring = std::cos(phi) * wobble;
        return Vec3(std::sin(a) * ring, std::sin(phi), std::cos(a) * ring);
    };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const Vec3 a = point(s, r), b = point(s + 1, r), c = point(s + 1, r + 1),
                       d = point(s, r + 1);
            // Lighter toward the top, where the grass catches the sun.
            const float shade = 0.8f + 0.25f * float(r) / float(kRings);
            // The shade is the same along a row: 0.8 at the foot, then 0.8625, 0.925 and 0.9875.
            const glm::vec4 tint{shade, shade, shade, 1};
            // In the top row c and d are both the summit, so one triangle closes the gap; a quad's
            // second triangle would have no area.
            if (r + 1 == kRings) {
                const Vec3 n = glm::normalize(glm::cross(b - a, d - a));
                const auto base = std::uint32_t(m.vertices.size());
                m.vertices.push_back({a, n, {0, 0}, tint});
                m.vertices.push_back({b, n, {1, 0}, tint});
                m.vertices.push_back({d, n, {0.5f, 1}, tint});
                for (std::uint32_t k : {0u, 1u, 2u}) m.indices.push_back(base + k);
            } else {
                quad(m, a, b, c, d, tint, Vec2(0));
            }
        }
    return m;
}

MeshData fenceModel() {
    MeshData m;
    constexpr glm::vec4 kWood{1, 1, 1, 1};
    // Five posts, 2.5 apart from -5 to 5. The rails below end at the centres of the outer posts
    // and sit on the posts' front faces at z 0.06.
    for (int k = 0; k <= 4; ++k)
        m.append(makeBox({0.12f, 1.1f, 0.12f}), at({-5.0f + 2.5f * float(k), 0.55f, 0}), kWood);
    for (float y : {0.5f, 0.9f})
        m.append(makeBox({10.0f, 0.1f, 0.05f}), at({0, y, 0.06f}), kWood * 0.9f);
    return m;
}

}  // namespace cc::render
