/*
 * Builds triangle meshes in memory, as vertices with normal, texture coordinate and tint plus an
 * index list, for plain shapes and for named models. Models are put together from boxes, cylinders
 * and spheres in units of their own, each part moved into place and tinted by MeshData::append.
 * makeModel finds the builder by name and stretches the result to the requested size, and
 * modelNameFor turns a free-form mesh name into a table name beforehand. makeModelFar reduces a
 * model to a single box in its average tint.
 */
#include "render/gl/mesh_data.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "render/gl/model_placing.h"

#include "render/gl/model_people.h"
#include "render/gl/model_props.h"
#include "render/gl/model_vehicles.h"
#include "render/gl/model_world.h"
#include "render/gl/name_match.h"

namespace cc::render {

namespace {

constexpr float kPi = 3.14159265358979f;

// Adds a quad a-b-c-d (counter-clockwise seen from its front) with one normal.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Vec2 uvScale = Vec2(1.0f)) {
    // Each quad gets four vertices of its own, so faces that meet at an edge keep separate normals
    // and the edge stays sharp. The normal is taken as given and must agree with the winding.
    const auto base = std::uint32_t(m.vertices.size());
    m.vertices.push_back({a, n, Vec2(0, 0) * uvScale});
    m.vertices.push_back({b, n, Vec2(1, 0) * uvScale});
    m.vertices.push_back({c, n, Vec2(1, 1) * uvScale});
    m.vertices.push_back({d, n, Vec2(0, 1) * uvScale});
    // Two triangles, a-b-c and a-c-d, sharing the diagonal a-c.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

void triangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c) {
    // The normal follows from the corner order, so swapping two corners flips the face. The
    // corners must not lie on one line, or there is no direction to normalize.
    const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = std::uint32_t(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {0.5f, 1}});
    for (std::uint32_t i : {0u, 1u, 2u}) m.indices.push_back(base + i);
}

// A tapered cylinder along Y from -h/2 to h/2 with elliptic radii; caps where
// the radius is not zero.
MeshData frustum(Vec2 bottomRadius, Vec2 topRadius, float height, int segments) {
    MeshData m;
    const float y0 = -height / 2, y1 = height / 2;
    // The first column is repeated at the end with u = 1, so the texture closes without running
    // backwards: 12 segments give 13 columns, or 26 side vertices.
    for (int i = 0; i <= segments; ++i) {
        const float u = float(i) / float(segments);
        const float a = u * 2 * kPi;
        const float s = std::sin(a), c = std::cos(a);
        const Vec3 lo{s * bottomRadius.x, y0, c * bottomRadius.y};
        const Vec3 hi{s * topRadius.x, y1, c * topRadius.y};
        // Side normal: outward across the ellipse, tilted up by the taper.
        const Vec2 r = glm::max((bottomRadius + topRadius) * 0.5f, Vec2(1e-4f));
        // How much the mean radius shrinks from bottom to top. For radii 0.2 and 0.03 over a
        // height of 0.7 it is 0.17, and the normal leans 0.17 up for every 0.7 outward, square to
        // the side.
        const float taper = (bottomRadius.x + bottomRadius.y - topRadius.x - topRadius.y) * 0.5f;
        // Dividing by the radii gives the true normal of an ellipse; the lower limit on r above
        // keeps a pointed end from dividing by zero.
        const Vec3 radial = glm::normalize(Vec3(s / r.x, 0, c / r.y));
        const Vec3 n = glm::normalize(radial * height + Vec3(0, taper, 0));
        m.vertices.push_back({lo, n, {u, 0}});
        m.vertices.push_back({hi, n, {u, 1}});
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices come in pairs, the lower at 2i and the upper at 2i + 1, so b + 2 and b + 3 are
        // the next column.
        const auto b = std::uint32_t(i * 2);
        for (std::uint32_t k : {0u, 2u, 1u, 1u, 2u, 3u}) m.indices.push_back(b + k);
    }
    // The caps get vertices of their own because their normals point straight up or down, unlike
    // the side's at the same positions.
    auto cap = [&](float y, Vec2 radius, float ny) {
        if (radius.x <= 0 || radius.y <= 0) return;
        const auto center = std::uint32_t(m.vertices.size());
        m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
        for (int i = 0; i <= segments; ++i) {
            const float a = float(i) / float(segments) * 2 * kPi;
            const float s = std::sin(a), c = std::cos(a);
            m.vertices.push_back(
                {{s * radius.x, y, c * radius.y}, {0, ny, 0}, {0.5f + s * 0.5f, 0.5f + c * 0.5f}});
        }
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t a = center + 1 + std::uint32_t(i), b = a + 1;
            // Seen from above, the rim runs counter-clockwise; the bottom cap is seen from below
            // and needs the opposite order.
            if (ny > 0) {
                m.indices.insert(m.indices.end(), {center, a, b});
            } else {
                m.indices.insert(m.indices.end(), {center, b, a});
            }
        }
    };
    cap(y1, topRadius, 1);
    cap(y0, bottomRadius, -1);
    return m;
}

// Latitude-longitude ellipsoid. With `stretch` > 0 the two halves are pulled
// apart along Y by that much, the equator ring doubled so the band between
// them is straight: a capsule.
MeshData ellipsoid(Vec3 radii, int segments, int rings, float stretch) {
    struct Row {
        float phi, offset;
    };
    // Rows run from the top pole, phi 0, to the bottom pole, phi pi; offset shifts a row along Y
    // after scaling.
    std::vector<Row> rows;
    if (stretch > 0) {
        // With 8 rings each half has 4 steps and 5 rows, 10 rows in total, two of them at the
        // equator and `stretch` apart. The minimum of 1 keeps a pole and an equator row in each
        // half.
        const int half = std::max(rings / 2, 1);
        for (int r = 0; r <= half; ++r) rows.push_back({float(r) / half * kPi / 2, stretch / 2});
        for (int r = 0; r <= half; ++r)
            rows.push_back({kPi / 2 + float(r) / half * kPi / 2, -stretch / 2});
    } else {
        for (int r = 0; r <= rings; ++r) rows.push_back({float(r) / rings * kPi, 0});
    }
    MeshData m;
    // Full height including the stretch, so that v below runs from 0 at the bottom pole to 1 at
    // the top.
    const float height = 2 * radii.y + stretch;
    for (const Row& row : rows) {
        // Exact poles and equator, so the shape reaches its box.
        const float y = row.phi == 0 ? 1.0f : row.phi >= kPi ? -1.0f : std::cos(row.phi);
        // The exact tests work because the first row's phi is a plain 0 and the equator and pole
        // rows use the same kPi expressions; sin(kPi) in floats would leave a tiny ring at the
        // pole.
        const float ring = row.phi == 0 || row.phi >= kPi ? 0.0f
                           : row.phi == kPi / 2           ? 1.0f
                                                          : std::sin(row.phi);
        for (int s = 0; s <= segments; ++s) {
            const float u = float(s) / float(segments);
            const float a = u * 2 * kPi;
            const Vec3 unit{std::sin(a) * ring, y, std::cos(a) * ring};
            const Vec3 p = unit * radii + Vec3(0, row.offset, 0);
            // An ellipsoid's normal is the unit position divided by the radii, not the position's
            // own direction, so every radius must be above zero.
            const Vec3 n = glm::normalize(unit / radii);
            m.vertices.push_back({p, n, {u, p.y / height + 0.5f}});
        }
    }
    const auto stride = std::uint32_t(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rows.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            // a lies in the upper row and b straight below it. At the poles one triangle of each
            // pair collapses to no area, which does no harm when drawn.
            const std::uint32_t a = r * stride + std::uint32_t(s);
            const std::uint32_t b = a + stride;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

// Tints: `a` = 1 takes the material colour, 0 keeps the part's own.
constexpr glm::vec4 kPaint{1, 1, 1, 1};
constexpr glm::vec4 kTyre{0.06f, 0.06f, 0.07f, 0};
constexpr glm::vec4 kGlass{0.12f, 0.18f, 0.26f, 0};
constexpr glm::vec4 kLamp{1.0f, 0.95f, 0.75f, 0};
constexpr glm::vec4 kMetal{0.55f, 0.57f, 0.6f, 0};
constexpr glm::vec4 kDark{0.15f, 0.15f, 0.17f, 0};
constexpr glm::vec4 kSkin{0.93f, 0.76f, 0.62f, 0};
constexpr glm::vec4 kJeans{0.2f, 0.27f, 0.45f, 0};
constexpr glm::vec4 kBark{0.4f, 0.27f, 0.15f, 0};
// Unlike the trunk's kBark, this has `a` = 1, so the material colour reaches the crown but not the
// trunk.
constexpr glm::vec4 kLeaves{0.25f, 0.55f, 0.22f, 1};
constexpr glm::vec4 kOrange{1.0f, 0.45f, 0.05f, 1};
constexpr glm::vec4 kWhite{0.95f, 0.95f, 0.95f, 0};
constexpr glm::vec4 kRed{0.85f, 0.1f, 0.1f, 0};
constexpr glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1};

void wheel(MeshData& m, Vec3 p, float radius, float width) {
    // A cylinder stands along Y, so it is turned a quarter about Z to put its axle along X;
    // `width` is therefore passed as the cylinder's height.
    m.append(makeCylinder({radius * 2, width, radius * 2}, 12), at(p, 90, {0, 0, 1}), kTyre);
}

// Like the other vehicles here it faces +Z and stands at y = 0. Its own units only fix
// proportions, because fitTo stretches the total bounds: the wheels reach x = 1.03, so the width
// that is fitted is 2.06, not the body's 1.8.
MeshData car() {
    MeshData m;
    m.append(makeBox({1.8f, 0.6f, 4.2f}), at({0, 0.6f, 0}), kPaint);
    m.append(makeBox({1.6f, 0.5f, 2.1f}), at({0, 1.15f, -0.25f}), kGlass);
    m.append(makeBox({1.62f, 0.08f, 1.9f}), at({0, 1.42f, -0.3f}), kPaint);
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.35f, 1.35f}) wheel(m, {x, 0.35f, z}, 0.35f, 0.26f);
    for (float x : {-0.6f, 0.6f}) {
        m.append(makeBox({0.35f, 0.15f, 0.05f}), at({x, 0.7f, 2.1f}), kLamp);
        m.append(makeBox({0.35f, 0.12f, 0.05f}), at({x, 0.7f, -2.1f}), kRed);
    }
    return m;
}

MeshData bike() {
    MeshData m;
    for (float z : {-0.7f, 0.7f}) wheel(m, {0, 0.33f, z}, 0.33f, 0.1f);
    m.append(makeBox({0.22f, 0.3f, 1.1f}), at({0, 0.62f, 0}), kPaint);
    m.append(makeBox({0.3f, 0.1f, 0.5f}), at({0, 0.82f, -0.2f}), kDark);
    // The fork is tilted about X so that its top leans back towards the seat.
    m.append(makeBox({0.08f, 0.5f, 0.08f}), at({0, 0.8f, 0.6f}, -20, {1, 0, 0}), kMetal);
    m.append(makeBox({0.7f, 0.05f, 0.05f}), at({0, 1.05f, 0.66f}), kDark);
    m.append(makeBox({0.15f, 0.12f, 0.05f}), at({0, 0.9f, 0.75f}), kLamp);
    return m;
}

MeshData helicopter() {
    MeshData m;
    m.append(makeSphere({1.7f, 1.7f, 3.2f}), at({0, 1.35f, 0.3f}), kPaint);
    m.append(makeSphere({1.2f, 0.9f, 1.4f}), at({0, 1.55f, 1.25f}), kGlass);
    m.append(makeBox({0.3f, 0.3f, 3.2f}), at({0, 1.55f, -2.6f}), kPaint);
    m.append(makeBox({0.08f, 0.9f, 0.6f}), at({0, 1.95f, -4.0f}), kPaint);
    m.append(makeBox({0.05f, 0.9f, 0.12f}), at({0.2f, 1.6f, -4.1f}), kDark);
    m.append(makeCylinder({0.15f, 0.45f, 0.15f}, 8), at({0, 2.35f, 0.2f}), kMetal);
    // The two crossed blades span 8 units and so set the model's width. Fitted to a width of 4,
    // the 1.7 wide cabin shrinks to 0.85.
    m.append(makeBox({8.0f, 0.04f, 0.25f}), at({0, 2.6f, 0.2f}), kDark);
    m.append(makeBox({0.25f, 0.04f, 8.0f}), at({0, 2.6f, 0.2f}), kDark);
    for (float x : {-0.75f, 0.75f}) {
        m.append(makeBox({0.08f, 0.08f, 2.6f}), at({x, 0.05f, 0.3f}), kMetal);
        // The struts stand at 0.85 of the skid's x, a little inward, so that they meet the rounded
        // underside.
        for (float z : {-0.4f, 1.0f})
            m.append(makeBox({0.06f, 0.5f, 0.06f}), at({x * 0.85f, 0.3f, z}), kMetal);
    }
    return m;
}

// Stands with its soles at y = 0 and the top of the head block at 1.83. The shoes are shifted
// towards +Z, which makes that the front.
MeshData character() {
    MeshData m;
    for (float x : {-0.12f, 0.12f}) {
        m.append(makeBox({0.18f, 0.85f, 0.2f}), at({x, 0.43f, 0}), kJeans);
        m.append(makeBox({0.2f, 0.08f, 0.28f}), at({x, 0.04f, 0.04f}), kDark);
    }
    m.append(makeBox({0.46f, 0.6f, 0.26f}), at({0, 1.15f, 0}), kPaint);
    for (float x : {-0.31f, 0.31f}) {
        m.append(makeBox({0.14f, 0.55f, 0.16f}), at({x, 1.15f, 0}), kPaint);
        m.append(makeBox({0.12f, 0.12f, 0.12f}), at({x, 0.82f, 0}), kSkin);
    }
    m.append(makeSphere({0.3f, 0.34f, 0.3f}, 12, 8), at({0, 1.63f, 0}), kSkin);
    m.append(makeBox({0.32f, 0.1f, 0.32f}), at({0, 1.78f, -0.01f}), kDark);
    return m;
}

// Dogs and cats share a four-legged shape; cats are slimmer with ears.
MeshData pet(bool cat) {
    MeshData m;
    // The head, snout, ears, legs and tail are placed from these two sizes, so a change here moves
    // them along with the body.
    const float bodyW = cat ? 0.22f : 0.32f, bodyL = cat ? 0.55f : 0.7f;
    m.append(makeBox({bodyW, 0.3f, bodyL}), at({0, 0.45f, 0}), kPaint);
    m.append(makeBox({bodyW * 0.9f, 0.26f, 0.28f}), at({0, 0.68f, bodyL * 0.55f}), kPaint);
    m.append(makeBox({0.12f, 0.1f, 0.14f}), at({0, 0.62f, bodyL * 0.55f + 0.18f}), kPaint);
    m.append(makeBox({0.05f, 0.05f, 0.03f}), at({0, 0.66f, bodyL * 0.55f + 0.26f}), kDark);
    for (float x : {-1.0f, 1.0f}) {
        // x is just the side, -1 or 1. A cat's ear stays at this point, reaching from 0.80 to 0.90
        // across the head's top at 0.81. A dog's is lowered by 0.05 and, as the two minus signs
        // cancel, moved outward by 0.06 to hang at the side of the head.
        const Vec3 ear{x * bodyW * 0.3f, 0.85f, bodyL * 0.5f};
        if (cat)
            m.append(makeBox({0.06f, 0.1f, 0.03f}), at(ear), kPaint);
        else
            m.append(makeBox({0.05f, 0.14f, 0.08f}), at(ear - Vec3(x * -0.06f, 0.05f, 0)), kDark);
        for (float z : {-1.0f, 1.0f})
            m.append(makeCylinder({0.08f, 0.32f, 0.08f}, 6),
                     at({x * bodyW * 0.35f, 0.16f, z * bodyL * 0.38f}), kPaint);
    }
    m.append(makeBox({0.05f, 0.05f, 0.3f}), at({0, 0.62f, -bodyL * 0.6f}, -35, {1, 0, 0}), kPaint);
    return m;
}

MeshData tree() {
    MeshData m;
    // The trunk ends at 2.0 and the crown starts at 1.7, so the overlap hides the joint.
    m.append(makeCylinder({0.35f, 2.0f, 0.35f}, 8), at({0, 1.0f, 0}), kBark);
    m.append(makeSphere({2.4f, 2.6f, 2.4f}, 10, 7), at({0, 3.0f, 0}), kLeaves);
    return m;
}

MeshData lamp() {
    MeshData m;
    m.append(makeCylinder({0.16f, 5.0f, 0.16f}, 8), at({0, 2.5f, 0}), kMetal);
    // The arm reaches out along +Z only, so the pole is not in the middle of the bounds; once
    // fitted, it stands off the origin towards -Z.
    m.append(makeBox({0.1f, 0.1f, 1.2f}), at({0, 4.95f, 0.55f}), kMetal);
    m.append(makeBox({0.35f, 0.15f, 0.5f}), at({0, 4.85f, 1.1f}), kLamp);
    return m;
}

MeshData cone() {
    MeshData m;
    m.append(frustum({0.2f, 0.2f}, {0.03f, 0.03f}, 0.7f, 12), at({0, 0.37f, 0}), kOrange);
    // The white band must stay slightly wider than the cone it wraps, or the two would fight in
    // the depth test. At y = 0.38 the cone's radius is about 0.113 and the band's 0.125.
    m.append(frustum({0.125f, 0.125f}, {0.09f, 0.09f}, 0.14f, 12), at({0, 0.45f, 0}), kWhite);
    m.append(makeBox({0.5f, 0.04f, 0.5f}), at({0, 0.02f, 0}), kOrange);
    return m;
}

MeshData barrier() {
    MeshData m;
    // Five blocks of 0.4 side by side from x = -1 to 1, red at both ends.
    for (int i = 0; i < 5; ++i)
        m.append(makeBox({0.4f, 0.5f, 0.3f}), at({-0.8f + float(i) * 0.4f, 0.75f, 0}),
                 i % 2 ? kWhite : kRed);
    for (float x : {-0.9f, 0.9f}) m.append(makeBox({0.1f, 0.5f, 0.1f}), at({x, 0.25f, 0}), kDark);
    return m;
}

// Parts in front come first within a model: the depth test then skips the
// pixels they hide instead of shading them twice.
MeshData building() {
    MeshData m;
    m.append(makeBox({10.4f, 0.4f, 10.4f}), at({0, 20.2f, 0}), kDark);
    for (int floor = 0; floor < 6; ++floor) {
        const float y = 2.5f + float(floor) * 3.0f;
        // Each storey's windows are two crossed slabs that stand 0.05 out of the 10 by 10 walls,
        // one for the X faces and one for the Z faces. As they are 8.5 wide, the corners stay
        // wall.
        m.append(makeBox({10.1f, 1.2f, 8.5f}), at({0, y, 0}), kGlass);
        m.append(makeBox({8.5f, 1.2f, 10.1f}), at({0, y, 0}), kGlass);
    }
    m.append(makeBox({10, 20, 10}), at({0, 10, 0}), kPaint);
    return m;
}

MeshData coin() {
    MeshData m;
    // Turned about X so that the round faces look along Z; a requested size should therefore be
    // thin in Z.
    m.append(makeCylinder({1.0f, 0.12f, 1.0f}, 20), at({0, 0, 0}, 90, {1, 0, 0}), kGold);
    return m;
}

MeshData arrow() {
    MeshData m;
    m.append(makeBox({0.4f, 0.2f, 1.0f}), at({0, 0, -0.5f}), kPaint);
    // The head: a flat triangular prism pointing +Z.
    MeshData head;
    // The head is as thick as the shaft, 0.2, and continues from its end at z = 0 to the tip at z
    // = 1.
    const Vec3 l{-0.6f, 0, 0}, r{0.6f, 0, 0}, t{0, 0, 1.0f};
    const Vec3 up{0, 0.1f, 0};
    triangle(head, l + up, t + up, r + up);
    triangle(head, l - up, r - up, t - up);
    // The sides are quads with a normal taken from the edge direction and up, in the same corner
    // order as the winding.
    quad(head, l - up, t - up, t + up, l + up, glm::normalize(glm::cross(t - l, up)));
    quad(head, t - up, r - up, r + up, t + up, glm::normalize(glm::cross(r - t, up)));
    quad(head, r - up, l - up, l + up, r + up, {0, 0, -1});
    m.append(head, Mat4(1.0f), kPaint);
    return m;
}

// A flat slice of a disc: a 30 degree sector from its point at the origin to
// its arc at +Z, 0.1 thick; stretched to its size like every model.
MeshData wedge() {
    MeshData m;
    constexpr int kArc = 8;
    // Half of the 30 degrees, so the arc lies evenly about +Z. Before fitting, the wedge is 1 long
    // and about 0.52 wide, twice the sine of 15 degrees.
    const float half = 15.0f * kPi / 180.0f;
    const Vec3 up{0, 0.05f, 0};
    auto rim = [&](int i) {
        // i runs from 0 to kArc inclusive: -15 degrees at 0, straight ahead at 4 and +15 degrees
        // at 8.
        const float a = -half + 2 * half * float(i) / float(kArc);
        return Vec3(std::sin(a), 0, std::cos(a));
    };
    for (int i = 0; i < kArc; ++i) {
        const Vec3 a = rim(i), b = rim(i + 1), o{0, 0, 0};
        triangle(m, o + up, a + up, b + up);
        triangle(m, o - up, b - up, a - up);
        quad(m, a - up, b - up, b + up, a + up, glm::normalize((a + b) * 0.5f));
    }
    // The two straight sides, from the point to either end of the arc, close the solid.
    const Vec3 l = rim(0), r = rim(kArc);
    quad(m, Vec3(0) - up, l - up, l + up, Vec3(0) + up, glm::normalize(glm::cross(l, up)));
    quad(m, r - up, Vec3(0) - up, Vec3(0) + up, r + up, glm::normalize(glm::cross(up, r)));
    return m;
}

using ModelFn = MeshData (*)();
// One row of the table. Builders take no size, since fitTo applies it afterwards, and a lambda
// without captures fills in the arguments where several names share one builder.
struct Model {
    std::string_view name;
    ModelFn make;
};
// More specific words first: "helicopter" before "heli", "character" before "car".
constexpr Model kModels[] = {
    {"helicopter", helicopter},
    {"heli", helicopter},
    {"character", character},
    {"player", character},
    {"building", building},
    {"barrier", barrier},
    {"bike", bike},
    {"car", car},
    {"dog", [] { return pet(false); }},
    {"cat", [] { return pet(true); }},
    {"tree", tree},
    {"lamp", lamp},
    {"cone", cone},
    {"coin", coin},
    {"arrow", arrow},
    {"pet", [] { return pet(false); }},
    {"wedge", wedge},
    {"tower", towerModel},
    {"shopfront", shopfrontModel},
    {"conifer", coniferModel},
    {"birch", birchModel},
    {"bush", bushModel},
    {"signals", signalsModel},
    {"crossing", crossingModel},
    {"hill", hillModel},
    {"fence", fenceModel},
    {"figure_torso", figureTorso},
    {"figure_head", figureHead},
    {"figure_arm", figureArm},
    {"figure_leg", figureLeg},
    {"dog_body", dogBody},
    {"dog_leg", dogLeg},
    {"dog_tail", dogTail},
    {"fuel_can", fuelCan},
    {"pickup_coin", pickupCoin},
    {"nitro_bottle", nitroBottle},
    {"wood_ramp", woodRamp},
    {"bus_shelter", busShelter},
    // Vehicles: exact names only, after the words above.
    {"car_saloon", [] { return carModel(CarStyle::Saloon, true); }},
    {"car_hatchback", [] { return carModel(CarStyle::Hatchback, true); }},
    {"car_suv", [] { return carModel(CarStyle::Suv, true); }},
    {"car_pickup", [] { return carModel(CarStyle::Pickup, true); }},
    {"car_van", [] { return carModel(CarStyle::Van, true); }},
    {"car_sports", [] { return carModel(CarStyle::Sports, true); }},
    {"car_bus", [] { return carModel(CarStyle::Bus, true); }},
    {"car_saloon_body", [] { return carModel(CarStyle::Saloon, false); }},
    {"car_hatchback_body", [] { return carModel(CarStyle::Hatchback, false); }},
    {"car_suv_body", [] { return carModel(CarStyle::Suv, false); }},
    {"car_pickup_body", [] { return carModel(CarStyle::Pickup, false); }},
    {"car_van_body", [] { return carModel(CarStyle::Van, false); }},
    {"car_sports_body", [] { return carModel(CarStyle::Sports, false); }},
    {"car_bus_body", [] { return carModel(CarStyle::Bus, false); }},
    {"car_wheel", carWheelModel},
    {"car_tail_lamps", tailLampsModel},
    {"motorbike", motorbikeModel},
    {"motorbike_fork", motorbikeForkModel},
    {"motorbike_wheel", motorbikeWheelModel},
    {"rider", riderModel},
    {"helicopter_body", helicopterBodyModel},
    {"main_rotor", mainRotorModel},
    {"tail_rotor", tailRotorModel},
};

// Stretches `m` so its bounds fill `size` centred on the origin.
MeshData fitTo(const MeshData& m, Vec3 size) {
    const Vec3 lo = m.boundsMin(), hi = m.boundsMax();
    // The lower limit keeps a model that is flat in one axis, or empty, from dividing by zero.
    const Vec3 extent = glm::max(hi - lo, Vec3(1e-6f));
    const Vec3 scale = size / extent;
    MeshData out;
    // The right-hand matrix acts first: centre, then scale. With bounds from -1 to 3 and a size of
    // 2, the centre is 1 and the scale 0.5, so 3 ends at 1. Axes scale independently, so
    // proportions can change.
    out.append(m, glm::scale(Mat4(1.0f), scale) * at(-(lo + hi) * 0.5f));
    return out;
}

}  // namespace

Vec3 MeshData::boundsMin() const {
    // An empty mesh reports a zero-sized box at the origin instead of the extreme starting values
    // used below.
    if (vertices.empty()) return Vec3(0.0f);
    Vec3 lo(std::numeric_limits<float>::max());
    for (const Vertex& v : vertices) lo = glm::min(lo, v.position);
    return lo;
}

Vec3 MeshData::boundsMax() const {
    if (vertices.empty()) return Vec3(0.0f);
    // lowest() is the most negative float; min() would be the smallest positive one and give wrong
    // bounds for a mesh entirely below zero.
    Vec3 hi(std::numeric_limits<float>::lowest());
    for (const Vertex& v : vertices) hi = glm::max(hi, v.position);
    return hi;
}

// Keeps the part's own tints, which fitTo relies on. The part must not be this same mesh, because
// the loop reads its vertices while this list grows.
void MeshData::append(const MeshData& part, const Mat4& transform) {
    const auto base = std::uint32_t(vertices.size());
    // Normals need the inverse transpose to stay square to a surface under uneven scaling:
    // doubling X turns the direction (1, 1, 0) into (0.5, 1, 0). The transform must be invertible,
    // so no axis may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (Vertex v : part.vertices) {
        v.position = Vec3(transform * glm::vec4(v.position, 1.0f));
        v.normal = glm::normalize(normalMatrix * v.normal);
        vertices.push_back(v);
    }
    // A mirroring transform turns the winding inside out: swap it back.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    // Goes triangle by triangle; indices left over at the end that make no full triple are
    // dropped.
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        indices.push_back(base + part.indices[i]);
        indices.push_back(base + part.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + part.indices[mirrored ? i + 1 : i + 2]);
    }
}

void MeshData::append(const MeshData& part, const Mat4& transform, glm::vec4 tint) {
    // Remembers where the new vertices begin, so that parts added earlier keep their tints.
    const std::size_t first = vertices.size();
    append(part, transform);
    for (std::size_t i = first; i < vertices.size(); ++i) vertices[i].tint = tint;
}

// Centred on the origin, with 24 vertices, four per face, so that each face has a flat normal and
// the whole texture.
MeshData makeBox(Vec3 size) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    // +X, -X, +Y, -Y, +Z, -Z faces.
    quad(m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
    quad(m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
    quad(m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
    quad(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
    quad(m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
    quad(m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});
    return m;
}

MeshData makePlane(Vec3 size) {
    MeshData m;
    // size.y is not used: the plane lies at y = 0 and has one face, looking up.
    const float x = size.x * 0.5f, z = size.z * 0.5f;
    quad(m, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {0, 1, 0});
    // The plane's texture runs along its length: u across X, v along Z.
    for (Vertex& v : m.vertices)
        v.uv = {v.position.x / size.x + 0.5f, v.position.z / size.z + 0.5f};
    return m;
}

MeshData makeRamp(Vec3 size) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    // Square to the incline, which runs along (0, size.y, size.z). A ramp 4 long and 1 high gives
    // about (0, 0.97, -0.24): up, and back towards the low end.
    const Vec3 slope = glm::normalize(Vec3(0, size.z, -size.y));
    // Bottom, back (the high end at +Z), slope, then the two side triangles.
    quad(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
    quad(m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
    quad(m, {-h.x, -h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, -h.z}, slope);
    // The side normals come from the corner order, so the two triangles run in opposite senses to
    // face outward.
    triangle(m, {h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z});
    triangle(m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z});
    return m;
}

MeshData makeCylinder(Vec3 size, int segments) {
    // size holds full extents, so the horizontal ones are halved into radii that may differ,
    // giving an oval cross-section.
    const Vec2 r{size.x * 0.5f, size.z * 0.5f};
    return frustum(r, r, size.y, segments);
}

MeshData makeSphere(Vec3 size, int segments, int rings) {
    return ellipsoid(size * 0.5f, segments, rings, 0.0f);
}

MeshData makeCapsule(Vec3 size, int segments, int rings) {
    // Hemispheres of the smaller horizontal radius, the rest straight.
    const float radius = std::min(size.x, size.z) * 0.5f;
    // Cap heights plus straight part add up to size.y either way. A size of (1, 2, 1) has radius
    // 0.5, two caps of 0.5 and a straight 1. A size of (1, 0.6, 1) has no straight part, and its
    // caps flatten to 0.3, a squashed sphere.
    const float straight = std::max(size.y - 2 * radius, 0.0f);
    const float capY = std::min(radius, size.y * 0.5f);
    return ellipsoid({size.x * 0.5f, capY, size.z * 0.5f}, segments, rings, straight);
}

MeshData makePrimitive(MeshKind kind, Vec3 size) {
    switch (kind) {
        case MeshKind::Box:
            return makeBox(size);
        case MeshKind::Cylinder:
            return makeCylinder(size);
        case MeshKind::Sphere:
            return makeSphere(size);
        case MeshKind::Plane:
            return makePlane(size);
        case MeshKind::Ramp:
            return makeRamp(size);
        case MeshKind::Capsule:
            return makeCapsule(size);
        // A custom kind has no shape here and drops out of the switch to the box below; named
        // models go through makeModel.
        case MeshKind::Custom:
            break;
    }
    return makeBox(size);
}

std::string_view modelNameFor(std::string_view customMesh) {
    // Built on the first call and kept. The names stay in table order, because the table puts more
    // specific words ahead of the shorter ones they contain.
    static const auto names = [] {
        std::array<std::string_view, std::size(kModels)> n{};
        for (std::size_t i = 0; i < std::size(kModels); ++i) n[i] = kModels[i].name;
        return n;
    }();
    return matchName(customMesh, names);
}

// Compares the whole name exactly, so a free-form name must go through modelNameFor first. The
// mesh is built anew on each call.
MeshData makeModel(std::string_view modelName, Vec3 size) {
    for (const Model& m : kModels)
        if (m.name == modelName) return fitTo(m.make(), size);
    // An unknown name still gives something of the right size.
    return makeBox(size);
}

MeshData makeModelFar(std::string_view modelName, Vec3 size) {
    // The full model is built just to read its tints and areas; its geometry is dropped on return.
    // It is already fitted, so the areas are those of the final size.
    const MeshData full = makeModel(modelName, size);
    glm::vec4 sum(0.0f);
    float area = 0;
    for (std::size_t i = 0; i + 2 < full.indices.size(); i += 3) {
        const Vertex& a = full.vertices[full.indices[i]];
        // The cross product's length is twice the triangle's area; the factor is in both sums and
        // cancels in the division.
        const float w =
            glm::length(glm::cross(full.vertices[full.indices[i + 1]].position - a.position,
                                   full.vertices[full.indices[i + 2]].position - a.position));
        // The first corner's tint stands for the triangle, as append gives a whole part one tint.
        // With 3 units of area at 1 and 1 unit at 0, the weights are 6 and 2 and the average is
        // 0.75. Alpha is averaged too, so the box takes the material colour in proportion to the
        // painted area.
        sum += a.tint * w;
        area += w;
    }
    MeshData box;
    // Without any area there is nothing to average, and the box gets plain white with `a` = 1.
    box.append(makeBox(size), Mat4(1.0f), area > 0 ? sum / area : glm::vec4(1.0f));
    return box;
}

}  // namespace cc::render
