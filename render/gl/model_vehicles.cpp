/*
 * Vehicle meshes are assembled here from tinted boxes, beams, cylinders, spheres and flat
 * polygons, appended one after another to a single MeshData. For a car, carModel gets a table of
 * measurements from design() and hands the same read-only CarDesign to a chain of helpers that add
 * lamps, cabin, style extras, lower body, arches and, if asked, wheels. The other models are lists
 * of parts placed by hand. Several finish with reserve(), which fixes the box the model is fitted
 * to, so a part that reaches outside that box changes the model's scale and centre. No state is
 * kept between calls.
 */
#include "render/gl/model_vehicles.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "render/gl/model_placing.h"

namespace cc::render {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kProud = 0.015f;  // how far lamps and bumpers stand off the body

// Tints: `a` = 1 takes the material colour (the paint), 0 keeps the part's own.
constexpr glm::vec4 kPaint{1, 1, 1, 1};
constexpr glm::vec4 kTyre{0.05f, 0.05f, 0.06f, 0};
constexpr glm::vec4 kRim{0.72f, 0.74f, 0.78f, 0};
constexpr glm::vec4 kGlass{0.1f, 0.14f, 0.2f, 0};
constexpr glm::vec4 kHead{1.0f, 0.96f, 0.8f, 0};
constexpr glm::vec4 kTail{0.8f, 0.08f, 0.08f, 0};
constexpr glm::vec4 kTrim{0.13f, 0.13f, 0.14f, 0};
constexpr glm::vec4 kWell{0.03f, 0.03f, 0.035f, 0};
constexpr glm::vec4 kChrome{0.62f, 0.64f, 0.68f, 0};
constexpr glm::vec4 kSeat{0.08f, 0.07f, 0.07f, 0};
constexpr glm::vec4 kAmber{1.0f, 0.7f, 0.2f, 0};
constexpr glm::vec4 kJeans{0.18f, 0.22f, 0.36f, 0};
constexpr glm::vec4 kHelmet{0.92f, 0.92f, 0.94f, 0};

void box(MeshData& m, Vec3 centre, Vec3 size, glm::vec4 tint) {
    m.append(makeBox(size), at(centre), tint);
}

// A flat convex polygon, its corners in order; turned to face `out`.
void poly(MeshData& m, std::vector<Vec3> p, Vec3 out, glm::vec4 tint) {
    Vec3 n(0.0f);  // Newell's normal: robust for slivers and many corners
    // Cross products of neighbouring corners add up to twice the polygon's area along its normal,
    // wherever the origin lies. The modulo joins the last corner back to the first.
    for (std::size_t i = 0; i < p.size(); ++i) n += glm::cross(p[i], p[(i + 1) % p.size()]);
    // Normalising a zero vector would put NaN into the normals. Fewer than three corners end here
    // too, since their cross products cancel.
    if (glm::length(n) < 1e-8f) return;
    // The winding follows `out`, so callers may list corners in either direction and use one list
    // for both sides of a car (s = -1 and 1). `out` needs no exact angle or length; it must just
    // lie on the visible side of the plane.
    if (glm::dot(n, out) < 0) {
        std::reverse(p.begin(), p.end());
        n = -n;
    }
    n = glm::normalize(n);
    const auto base = std::uint32_t(m.vertices.size());
    // The corners are not shared with neighbouring polygons: each polygon keeps its own flat
    // normal, which gives hard edges.
    for (const Vec3& c : p) m.vertices.push_back({c, n, {c.z, c.y}, tint});
    // A fan around the first corner, which is why the polygon must be convex: n corners give n - 2
    // triangles, so the 11 corners of a wheel arch give 9.
    for (std::uint32_t i = 1; i + 1 < p.size(); ++i)
        m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
}

// A square bar `thickness` across from `a` to `b`.
void beam(MeshData& m, Vec3 a, Vec3 b, float thickness, glm::vec4 tint) {
    // The bar is built upright along Y, then turned so that Y points from `a` to `b` and moved to
    // the midpoint.
    const Vec3 d = b - a;
    const float length = glm::length(d);
    // Coincident ends give no direction, and the division below would be by zero.
    if (length < 1e-6f) return;
    const Vec3 dir = d / length, up{0, 1, 0};
    // The move goes into the matrix first and the turn is multiplied on after it, so the box turns
    // about its own centre before it is moved.
    Mat4 t = at((a + b) * 0.5f);
    // The cross product is the axis that swings `up` onto `dir`. It vanishes when the two are
    // parallel, so that case is handled apart.
    const Vec3 axis = glm::cross(up, dir);
    // The clamp matters: rounding can push the dot product just past 1, where acos returns NaN. A
    // bar pointing straight up needs no turn, and one pointing straight down gets a half turn
    // about X.
    if (glm::length(axis) > 1e-6f)
        t = glm::rotate(t, std::acos(glm::clamp(glm::dot(up, dir), -1.0f, 1.0f)),
                        glm::normalize(axis));
    else if (dir.y < 0)
        t = glm::rotate(t, kPi, Vec3(1, 0, 0));
    m.append(makeBox({thickness, length, thickness}), t, tint);
}

// Widens the mesh's bounds to `lo`..`hi` with a zero-area triangle at each
// corner: nothing is drawn there, but the model is fitted to that box.
void reserve(MeshData& m, Vec3 lo, Vec3 hi) {
    // Two opposite corners are enough to span an axis-aligned box. This can widen the bounds but
    // not shrink them: geometry already outside lo..hi still counts.
    for (Vec3 p : {lo, hi}) {
        const auto base = std::uint32_t(m.vertices.size());
        for (int i = 0; i < 3; ++i) m.vertices.push_back({p, {0, 1, 0}, {0, 0}, kTrim});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
}

// The glazed cabin on the body: its side view a trapezoid from the belt line
// up to the roof, its sides leaning in from `baseHalf` to `topHalf`.
struct Glasshouse {
    // In the car's own z, with the nose toward +Z. The Saloon's base runs from -1.35 to 0.95 and
    // its roof from -0.75 to 0.2, so both ends slope inward.
    float rearBase, rearTop, frontTop, frontBase;  // z of its four side corners
    // Measured up from the belt line, not from the ground.
    float height;
    // Half widths, from the centre line to one side.
    float baseHalf, topHalf;
    // Pillars per side between the two end ones; 0 leaves a single pane.
    int midPillars;
};

// One car style at its natural size: the lower body's side profile (z, height
// above the floor, from the tail to the nose) over a flat floor.
struct CarDesign {
    // `height` ends at the belt line, not at the roof: the Saloon's belt is at 0.3 + 0.6 = 0.9 and
    // its roof at 0.9 + 0.5 = 1.4. design() fills this struct by position, so moving or inserting
    // a field shifts the numbers after it.
    float width, floor, height, length;
    // Two neighbouring points with the same z make a vertical step, as in the Pickup's bed.
    std::vector<Vec2> profile;
    Glasshouse glass;
    // The wheels stand on y = 0, so wheelRadius is also the height of the wheel centres. The axles
    // are z positions.
    float wheelRadius, frontAxle, rearAxle, tyreWidth;
};

// Walks the profile from tail to nose. Each segment becomes a strip across the full width and a
// panel on both sides, then the tail, nose and underside close the shell.
void lowerBody(MeshData& m, const CarDesign& d) {
    const float hw = d.width / 2, f = d.floor;
    // The ends stand a little inside the length: the lamps and bumpers on
    // them then stand proud instead of fighting them for the same depth.
    std::vector<Vec2> p = d.profile;
    // This changes a copy; lamps() reads the untouched profile, and its parts end at the true
    // length. On the Saloon the body stops at 2.185 and the lamps at 2.2. The first and last
    // segments must be longer than kProud along z, or the ends would pass the next point.
    p.front().x += kProud;
    p.back().x -= kProud;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const Vec2 a = p[i], b = p[i + 1];
        const float ya = f + a.y, yb = f + b.y;
        // The outward direction is the segment turned a quarter. A level segment faces up, a
        // falling one leans toward the nose. At the Pickup's step from 0.75 down to 0.34 it is (0,
        // 0, 0.41), so the tailgate's inner face looks forward into the bed.
        poly(m, {{-hw, ya, a.x}, {hw, ya, a.x}, {hw, yb, b.x}, {-hw, yb, b.x}},
             {0, b.x - a.x, -(b.y - a.y)}, kPaint);
        // The side is cut into one four-sided panel per segment because poly() needs convex
        // shapes, and the whole profile of the Pickup is not convex.
        for (float s : {-1.0f, 1.0f})
            poly(m, {{s * hw, f, a.x}, {s * hw, ya, a.x}, {s * hw, yb, b.x}, {s * hw, f, b.x}},
                 {s, 0, 0}, kPaint);
    }
    // Taken from the shortened copy, so the end caps meet the side panels without a gap.
    const Vec2 tail = p.front(), nose = p.back();
    poly(m,
         {{-hw, f, tail.x}, {hw, f, tail.x}, {hw, f + tail.y, tail.x}, {-hw, f + tail.y, tail.x}},
         {0, 0, -1}, kPaint);
    poly(m,
         {{-hw, f, nose.x}, {hw, f, nose.x}, {hw, f + nose.y, nose.x}, {-hw, f + nose.y, nose.x}},
         {0, 0, 1}, kPaint);
    // A single quad is enough, since the floor is flat from end to end.
    poly(m, {{-hw, f, tail.x}, {hw, f, tail.x}, {hw, f, nose.x}, {-hw, f, nose.x}}, {0, -1, 0},
         kTrim);
}

// Finds the cabin's eight corners, stretches glass and a painted roof between them, then lays
// painted beams along the edges. The glass has no thickness, and the beams cover the seams where
// panes meet.
void glasshouse(MeshData& m, const CarDesign& d) {
    const Glasshouse& g = d.glass;
    const float belt = d.floor + d.height, top = belt + g.height;
    // `s` picks the side (-1 or 1), which mirrors x; `front` and `high` pick one of the four z
    // values and the matching half width.
    auto corner = [&](float s, bool front, bool high) {
        const float half = high ? g.topHalf : g.baseHalf;
        const float z = front ? (high ? g.frontTop : g.frontBase) : (high ? g.rearTop : g.rearBase);
        return Vec3(s * half, high ? top : belt, z);
    };
    const Vec3 lfb = corner(-1, true, false), rfb = corner(1, true, false);
    const Vec3 lft = corner(-1, true, true), rft = corner(1, true, true);
    const Vec3 lrb = corner(-1, false, false), rrb = corner(1, false, false);
    const Vec3 lrt = corner(-1, false, true), rrt = corner(1, false, true);
    // The panes are flat even though the cabin tapers, because the upper and lower edge of each
    // are parallel. The directions given are rough; poly() works out the true slope.
    poly(m, {lfb, rfb, rft, lft}, {0, 0.3f, 1}, kGlass);   // windscreen
    poly(m, {lrb, rrb, rrt, lrt}, {0, 0.3f, -1}, kGlass);  // rear window
    poly(m, {lft, rft, rrt, lrt}, {0, 1, 0}, kPaint);      // roof
    poly(m, {lfb, lft, lrt, lrb}, {-1, 0, 0}, kGlass);
    poly(m, {rfb, rft, rrt, rrb}, {1, 0, 0}, kGlass);
    // Painted pillars and roof rails frame the glass.
    const float t = 0.075f;
    // The beams are centred on the glass edges, so half their thickness, 0.0375, stands outside
    // the panes and above the roof. That raises the model's upper bound as well.
    for (float s : {-1.0f, 1.0f}) {
        const Vec3 fb = corner(s, true, false), ft = corner(s, true, true);
        const Vec3 rb = corner(s, false, false), rt = corner(s, false, true);
        beam(m, fb, ft, t, kPaint);
        beam(m, rb, rt, t, kPaint);
        beam(m, ft, rt, t, kPaint);
        for (int k = 1; k <= g.midPillars; ++k) {
            // Pillars split the side evenly, at the same fraction along belt and roof. The
            // Saloon's single one has u = 0.5 and runs from z -0.2 at the belt to -0.275 at the
            // roof; the Bus's seven stand at 1/8 to 7/8.
            const float u = float(k) / float(g.midPillars + 1);
            const Vec3 lo = glm::mix(fb, rb, u), hi = glm::mix(ft, rt, u);
            beam(m, lo, hi, t * 1.2f, kPaint);
        }
    }
    beam(m, lft, rft, t, kPaint);  // windscreen header
    beam(m, lrt, rrt, t, kPaint);
}

// The dark wheel arch cut in each side: a half disc over the wheel centre,
// squared off down to the floor.
void wheelArch(MeshData& m, const CarDesign& d, float z) {
    // The arch is 0.05 larger than the wheel all round and shares its centre.
    const float r = d.wheelRadius + 0.05f, cy = d.wheelRadius;
    for (float s : {-1.0f, 1.0f}) {
        // Lifted just off the body's side, since two faces at the same depth would flicker.
        const float x = s * (d.width / 2 + 0.004f);
        std::vector<Vec3> c;
        c.push_back({x, d.floor, z + r});
        constexpr int kSteps = 8;
        // Nine points from the front (angle 0) over the top to the rear (angle pi). The designs
        // keep the floor below the wheel centre, 0.30 against 0.34 and 0.35 against 0.5 for the
        // Bus, so the outline drops straight to the floor at both ends and stays convex.
        for (int i = 0; i <= kSteps; ++i) {
            const float a = kPi * float(i) / float(kSteps);
            c.push_back({x, cy + std::sin(a) * r, z + std::cos(a) * r});
        }
        c.push_back({x, d.floor, z - r});
        poly(m, c, {s, 0, 0}, kWell);
    }
}

// Places everything from the unshortened profile ends: half of each part's depth is taken off its
// z, so the outer faces land exactly on the car's full length.
void lamps(MeshData& m, const CarDesign& d) {
    const float hw = d.width / 2;
    const Vec2 tail = d.profile.front(), nose = d.profile.back();
    // Hung from the top of the nose, so the headlamps follow the bonnet line: 0.3 + 0.34 - 0.08 =
    // 0.56 on the Saloon.
    const float headY = d.floor + nose.y - 0.08f;
    for (float s : {-1.0f, 1.0f}) {
        box(m, {s * (hw - 0.28f), headY, nose.x - 0.03f}, {0.34f, 0.1f, 0.06f}, kHead);
        // Where the car's own lamp strip (TailLights) puts its pair, which
        // covers these and lights up with the brakes.
        box(m, {s * d.width / 3, d.floor + d.height / 2 + 0.1f, tail.x + 0.03f},
            {d.width / 6, 0.12f, 0.06f}, kTail);
    }
    box(m, {0, headY - 0.03f, nose.x - 0.025f}, {d.width * 0.36f, 0.1f, 0.05f}, kTrim);  // grille
    // Bumpers across the full width, low at both ends.
    box(m, {0, d.floor + 0.08f, nose.x - 0.07f}, {d.width, 0.14f, 0.14f}, kTrim);
    box(m, {0, d.floor + 0.08f, tail.x + 0.07f}, {d.width, 0.14f, 0.14f}, kTrim);
}

void bakedWheel(MeshData& m, Vec3 centre, float radius, float width) {
    m.append(makeCylinder({radius * 2, width, radius * 2}, 12), at(centre, 90, {0, 0, 1}), kTyre);
    m.append(makeCylinder({radius * 1.15f, width + 0.02f, radius * 1.15f}, 8),
             at(centre, 90, {0, 0, 1}), kRim);
}

// Values follow the field order of CarDesign, then of Glasshouse. In each style the windscreen's
// base z equals a profile point at full body height (0.95 on the Saloon), and the cabin's rear
// base also lies on that level stretch. Change them together, or the cabin hangs over a sloping or
// lower part of the body.
CarDesign design(CarStyle style) {
    switch (style) {
        case CarStyle::Saloon:
            return {1.8f,
                    0.3f,
                    0.6f,
                    4.4f,
                    {{-2.2f, 0.5f}, {-2.08f, 0.6f}, {0.95f, 0.6f}, {1.9f, 0.52f}, {2.2f, 0.34f}},
                    {-1.35f, -0.75f, 0.2f, 0.95f, 0.5f, 0.78f, 0.66f, 1},
                    0.34f,
                    1.41f,
                    -1.36f,
                    0.24f};
        case CarStyle::Hatchback:
            return {1.7f,
                    0.3f,
                    0.6f,
                    3.8f,
                    {{-1.9f, 0.58f}, {-1.82f, 0.6f}, {0.5f, 0.6f}, {1.55f, 0.5f}, {1.9f, 0.34f}},
                    {-1.8f, -1.62f, -0.15f, 0.5f, 0.55f, 0.74f, 0.64f, 1},
                    0.34f,
                    1.22f,
                    -1.18f,
                    0.24f};
        case CarStyle::Suv:
            return {1.9f,
                    0.3f,
                    0.8f,
                    4.6f,
                    {{-2.3f, 0.74f}, {-2.22f, 0.8f}, {0.9f, 0.8f}, {1.95f, 0.72f}, {2.3f, 0.52f}},
                    {-2.15f, -2.0f, 0.3f, 0.9f, 0.65f, 0.86f, 0.78f, 1},
                    0.34f,
                    1.48f,
                    -1.43f,
                    0.24f};
        case CarStyle::Pickup:
            // The profile drops to 0.34 between z -2.52 and -0.28 to form the bed. extras()
            // repeats these numbers for the walls and liner, so a change here must be made there
            // too.
            return {1.9f,
                    0.3f,
                    0.75f,
                    5.2f,
                    {{-2.6f, 0.75f},
                     {-2.52f, 0.75f},
                     {-2.52f, 0.34f},
                     {-0.28f, 0.34f},
                     {-0.28f, 0.75f},
                     {1.4f, 0.75f},
                     {2.25f, 0.68f},
                     {2.6f, 0.48f}},
                    {-0.22f, -0.15f, 0.8f, 1.4f, 0.7f, 0.86f, 0.78f, 0},
                    0.34f,
                    1.67f,
                    -1.61f,
                    0.24f};
        case CarStyle::Van:
            // Equal base and top half widths keep the sides upright, which extras() relies on when
            // it lays flat panels just outside the glass.
            return {1.9f,
                    0.3f,
                    0.8f,
                    4.9f,
                    {{-2.45f, 0.8f}, {1.15f, 0.8f}, {2.1f, 0.72f}, {2.45f, 0.5f}},
                    {-2.42f, -2.4f, 0.55f, 1.15f, 1.1f, 0.9f, 0.9f, 1},
                    0.34f,
                    1.57f,
                    -1.52f,
                    0.24f};
        case CarStyle::Sports:
            return {1.9f,
                    0.3f,
                    0.45f,
                    4.3f,
                    {{-2.15f, 0.4f}, {-2.05f, 0.45f}, {0.45f, 0.45f}, {1.8f, 0.3f}, {2.15f, 0.2f}},
                    {-1.45f, -0.8f, -0.15f, 0.45f, 0.38f, 0.72f, 0.58f, 1},
                    0.34f,
                    1.38f,
                    -1.33f,
                    0.26f};
        case CarStyle::Bus:
            // Two profile points make a plain block; the windscreen starts right at the nose.
            return {2.5f,
                    0.35f,
                    1.05f,
                    11.0f,
                    {{-5.5f, 1.05f}, {5.5f, 1.05f}},
                    {-5.45f, -5.45f, 5.38f, 5.5f, 1.35f, 1.25f, 1.2f, 7},
                    0.5f,
                    3.2f,
                    -2.9f,
                    0.3f};
    }
    // Reached when the value matches no case. The Saloon case returns, so this recursion goes one
    // level deep.
    return design(CarStyle::Saloon);
}

// What sets one style apart beyond its profile and glass.
void extras(MeshData& m, CarStyle style, const CarDesign& d) {
    // Several z positions below are fixed numbers that suit one style's design, so they do not
    // follow a change in that design.
    const float f = d.floor, belt = d.floor + d.height;
    switch (style) {
        case CarStyle::Suv:  // roof rails
            // The rails end inside the roof, whose z runs from -2.0 to 0.3.
            for (float s : {-1.0f, 1.0f})
                beam(m, {s * 0.6f, belt + d.glass.height + 0.07f, -1.85f},
                     {s * 0.6f, belt + d.glass.height + 0.07f, 0.15f}, 0.05f, kTrim);
            break;
        case CarStyle::Pickup:  // the bed's walls, painted
            // lowerBody's side panels are just 0.34 high along the bed, so these boxes raise the
            // sides to the belt. Centre -1.4 and length 2.24 give z -2.52 to -0.28, exactly the
            // bed, and the outer faces are flush with the body.
            for (float s : {-1.0f, 1.0f})
                box(m, {s * (d.width / 2 - 0.035f), f + (0.34f + d.height) / 2, -1.4f},
                    {0.07f, d.height - 0.34f, 2.24f}, kPaint);
            // Rests on the bed's floor at 0.34 and fills the width between the two 0.07 walls.
            box(m, {0, f + 0.345f, -1.4f}, {d.width - 0.14f, 0.01f, 2.24f}, kTrim);  // liner
            break;
        case CarStyle::Van: {  // panel sides behind the front doors, rear doors
            // The 0.012 puts the panels in front of the side glass. They stop at z -0.1, which
            // leaves the panes beside the front seats clear.
            const float x = d.glass.baseHalf + 0.012f, top = belt + d.glass.height - 0.12f;
            for (float s : {-1.0f, 1.0f})
                poly(m,
                     {{s * x, belt - 0.01f, -2.4f},
                      {s * x, top, -2.4f},
                      {s * x, top, -0.1f},
                      {s * x, belt - 0.01f, -0.1f}},
                     {s, 0, 0}, kPaint);
            // At -2.435 the doors are flush with the tail that lowerBody draws (-2.45 + 0.015) and
            // just behind the rear glass. They cover the lower 0.6 of its 1.1 height, so a window
            // remains above.
            poly(m,
                 {{-x, belt - 0.01f, -2.435f},
                  {x, belt - 0.01f, -2.435f},
                  {x, belt + 0.6f, -2.435f},
                  {-x, belt + 0.6f, -2.435f}},
                 {0, 0, -1}, kPaint);
            break;
        }
        case CarStyle::Sports:  // a rear wing on two posts
            // The posts are 0.14 high from the belt and meet the wing's underside at 0.16 - 0.02 =
            // 0.14.
            box(m, {0, belt + 0.16f, -1.95f}, {1.6f, 0.04f, 0.26f}, kPaint);
            for (float s : {-1.0f, 1.0f})
                box(m, {s * 0.6f, belt + 0.07f, -1.95f}, {0.05f, 0.14f, 0.06f}, kTrim);
            break;
        case CarStyle::Bus:  // destination board and a door
            // The windscreen leans back to about z 5.40 at this height, so the board stands clear
            // in front of it yet within the nose at 5.5.
            box(m, {0, belt + d.glass.height - 0.2f, 5.47f}, {1.6f, 0.22f, 0.04f}, kAmber);
            // On the +X side alone. The front arch reaches z 3.2 + 0.55 = 3.75 and the door starts
            // at 3.7; the door's 0.006 offset against the arch's 0.004 decides which shows where
            // they overlap.
            poly(m,
                 {{d.width / 2 + 0.006f, f + 0.1f, 3.7f},
                  {d.width / 2 + 0.006f, f + 0.1f, 4.7f},
                  {d.width / 2 + 0.006f, belt + d.glass.height - 0.1f, 4.7f},
                  {d.width / 2 + 0.006f, belt + d.glass.height - 0.1f, 3.7f}},
                 {1, 0, 0}, kGlass);
            break;
        // Saloon and Hatchback need nothing more than their design.
        default:
            break;
    }
}

}  // namespace

// Both forms share the same parts and arches. They differ in the baked wheels and in the box: with
// wheels it comes from the geometry itself, without them it is mirrored about the body's centre.
MeshData carModel(CarStyle style, bool withWheels) {
    const CarDesign d = design(style);
    MeshData m;
    // Front parts first: the depth test then skips what they hide.
    lamps(m, d);
    glasshouse(m, d);
    extras(m, style, d);
    lowerBody(m, d);
    for (float z : {d.frontAxle, d.rearAxle}) {
        wheelArch(m, d, z);
        if (withWheels)
            for (float s : {-1.0f, 1.0f})
                bakedWheel(m, {s * (d.width / 2 - d.tyreWidth / 2), d.wheelRadius, z},
                           d.wheelRadius, d.tyreWidth);
    }
    // Must stay after the last visible part, because it measures the finished mesh.
    if (!withWheels) {
        // As far below the body's centre as the roof rises above it.
        const Vec3 lo = m.boundsMin(), hi = m.boundsMax();
        const float centre = d.floor + d.height / 2;
        // The roof is mirrored about the body's centre. On the Saloon the centre is 0.6 and the
        // roof beams reach about 1.44, so the box starts at 1.2 - 1.44 = -0.24.
        reserve(m, {lo.x, 2 * centre - hi.y, lo.z}, {hi.x, hi.y, hi.z});
    }
    return m;
}

MeshData carWheelModel() {
    MeshData m;
    // Diameter 0.68 is twice the 0.34 wheel radius that the designs use, except the Bus. Rim and
    // spokes each reach slightly further out than the part beneath, so they are not hidden. Three
    // bars through the centre show as six spokes.
    m.append(makeCylinder({0.68f, 0.24f, 0.68f}, 14), Mat4(1.0f), kTyre);
    m.append(makeCylinder({0.44f, 0.25f, 0.44f}, 10), Mat4(1.0f), kRim);
    // Spokes on both faces, dark across the light rim: the turning shows.
    for (float y : {-0.128f, 0.128f})
        for (float a : {0.0f, 60.0f, 120.0f})
            m.append(makeBox({0.4f, 0.012f, 0.055f}), at({0, y, 0}, a, {0, 1, 0}), kTrim);
    return m;
}

MeshData tailLampsModel() {
    MeshData m;
    // The sizes follow the tail lamps in lamps(): for a 1.8 wide car those sit at 1.8 / 3 = 0.6
    // and are 1.8 / 6 = 0.3 wide.
    for (float s : {-1.0f, 1.0f}) box(m, {s * 0.6f, 0, 0}, {0.3f, 0.12f, 0.05f}, kPaint);
    return m;
}

MeshData motorbikeModel() {
    MeshData m;
    box(m, {0, 0.86f, 0.18f}, {0.3f, 0.2f, 0.5f}, kPaint);  // tank
    box(m, {0, 0.8f, -0.32f}, {0.28f, 0.1f, 0.6f}, kSeat);  // seat
    m.append(makeBox({0.22f, 0.14f, 0.42f}), at({0, 0.84f, -0.68f}, -12, {1, 0, 0}), kPaint);
    box(m, {0, 0.86f, -0.9f}, {0.14f, 0.06f, 0.04f}, kTail);   // tail light
    box(m, {0, 0.46f, 0.02f}, {0.32f, 0.3f, 0.46f}, kTrim);    // engine
    box(m, {0, 0.66f, 0.05f}, {0.26f, 0.1f, 0.36f}, kChrome);  // cylinder head
    for (float s : {-1.0f, 1.0f}) {
        // Ends at y 0.33, the radius of motorbikeWheelModel, so this is the height for a rear
        // axle.
        beam(m, {s * 0.09f, 0.46f, -0.12f}, {s * 0.09f, 0.33f, -0.7f}, 0.05f, kTrim);  // swingarm
        box(m, {s * 0.2f, 0.35f, -0.05f}, {0.14f, 0.03f, 0.05f}, kTrim);               // pegs
    }
    beam(m, {0, 0.95f, 0.5f}, {0, 0.5f, -0.1f}, 0.07f, kTrim);  // frame
    beam(m, {0, 0.9f, 0.45f}, {0, 0.78f, -0.6f}, 0.05f, kTrim);
    beam(m, {0.17f, 0.33f, 0.15f}, {0.19f, 0.48f, -0.8f}, 0.08f, kChrome);  // exhaust
    box(m, {0, 0.62f, -0.72f}, {0.2f, 0.05f, 0.4f}, kTrim);                 // rear mudguard
    // No part here touches the ground or reaches the front wheel. The reserved box brings in both,
    // with the ground at y 0 and z even about the origin.
    reserve(m, {-0.4f, 0, -1.05f}, {0.4f, 1.2f, 1.05f});
    return m;
}

MeshData motorbikeForkModel() {
    // Pivot at the steering head; the front axle 0.62 below and 0.15 ahead.
    MeshData m;
    for (float s : {-1.0f, 1.0f}) {
        // The legs end at the front axle. With the pivot at the frame's upper end, y 0.95, the
        // axle comes to 0.95 - 0.62 = 0.33, the wheel's radius.
        beam(m, {s * 0.08f, 0.05f, 0}, {s * 0.08f, -0.62f, 0.15f}, 0.05f, kChrome);
        beam(m, {s * 0.1f, 0.12f, -0.02f}, {s * 0.36f, 0.16f, -0.12f}, 0.035f, kTrim);  // bar
        box(m, {s * 0.37f, 0.16f, -0.13f}, {0.1f, 0.05f, 0.05f}, kSeat);                // grip
    }
    box(m, {0, 0.02f, 0.12f}, {0.2f, 0.16f, 0.12f}, kPaint);  // headlamp shell
    box(m, {0, 0.02f, 0.185f}, {0.14f, 0.1f, 0.02f}, kHead);
    m.append(makeBox({0.16f, 0.04f, 0.36f}), at({0, -0.24f, 0.1f}, 15, {1, 0, 0}), kPaint);
    // Even about the origin and larger than the parts, so the box's centre is the steering pivot.
    reserve(m, {-0.45f, -0.7f, -0.3f}, {0.45f, 0.7f, 0.3f});
    return m;
}

MeshData motorbikeWheelModel() {
    MeshData m;
    // Tyre, disc and hub grow wider toward the centre (0.12, 0.125, 0.14), so each shows through
    // the face of the one around it. Four bars make eight spokes.
    m.append(makeCylinder({0.66f, 0.12f, 0.66f}, 14), Mat4(1.0f), kTyre);
    m.append(makeCylinder({0.48f, 0.125f, 0.48f}, 10), Mat4(1.0f), kTrim);
    m.append(makeCylinder({0.12f, 0.14f, 0.12f}, 8), Mat4(1.0f), kChrome);
    for (float y : {-0.064f, 0.064f})
        for (float a : {0.0f, 45.0f, 90.0f, 135.0f})
            m.append(makeBox({0.44f, 0.01f, 0.03f}), at({0, y, 0}, a, {0, 1, 0}), kChrome);
    return m;
}

MeshData riderModel() {
    // Pivot at the hips on the seat; hands reach the bars 0.75 ahead.
    MeshData m;
    m.append(makeSphere({0.28f, 0.3f, 0.3f}, 10, 7), at({0, 0.84f, 0.3f}), kHelmet);
    box(m, {0, 0.82f, 0.44f}, {0.22f, 0.1f, 0.04f}, kSeat);  // visor
    m.append(makeBox({0.42f, 0.56f, 0.26f}), at({0, 0.36f, 0.12f}, 28, {1, 0, 0}), kPaint);
    box(m, {0, 0.03f, 0}, {0.34f, 0.16f, 0.26f}, kJeans);
    for (float s : {-1.0f, 1.0f}) {
        // Arms and legs are chains of two beams that share the middle joint; move the joint and
        // both halves still meet.
        const Vec3 shoulder{s * 0.21f, 0.58f, 0.22f}, elbow{s * 0.27f, 0.4f, 0.48f};
        const Vec3 hand{s * 0.33f, 0.2f, 0.74f};
        beam(m, shoulder, elbow, 0.11f, kPaint);
        beam(m, elbow, hand, 0.09f, kPaint);
        box(m, hand, {0.09f, 0.09f, 0.1f}, kSeat);
        const Vec3 hip{s * 0.12f, 0.03f, 0}, knee{s * 0.21f, 0.0f, 0.42f};
        const Vec3 ankle{s * 0.21f, -0.44f, 0.3f};
        beam(m, hip, knee, 0.15f, kJeans);
        beam(m, knee, ankle, 0.12f, kJeans);
        box(m, ankle + Vec3(0, -0.05f, 0.06f), {0.11f, 0.1f, 0.24f}, kSeat);
    }
    // Reaches equally far from the hips in all directions, so the box's centre stays at the pivot
    // though the body leans forward.
    reserve(m, {-0.42f, -1.0f, -0.85f}, {0.42f, 1.0f, 0.85f});
    return m;
}

MeshData helicopterBodyModel() {
    MeshData m;
    m.append(makeSphere({1.2f, 0.95f, 1.5f}, 14, 8), at({0, 1.5f, 1.2f}), kGlass);  // canopy
    m.append(makeSphere({1.7f, 1.6f, 3.3f}, 14, 9), at({0, 1.32f, 0.3f}), kPaint);
    // A quarter turn about X lays the cylinder along Z, and its third size becomes the height. It
    // spans z -3.9 to -0.9, with the front end buried in the fuselage.
    m.append(makeCylinder({0.44f, 3.0f, 0.32f}, 8), at({0, 1.6f, -2.4f}, 90, {1, 0, 0}),
             kPaint);  // tail boom
    m.append(makeCylinder({0.2f, 0.02f, 0.16f}, 8), at({0, 1.65f, -3.9f}, 90, {1, 0, 0}), kPaint);
    m.append(makeBox({0.08f, 1.0f, 0.6f}), at({0, 2.0f, -3.95f}, -15, {1, 0, 0}), kPaint);  // fin
    box(m, {0, 1.6f, -3.7f}, {1.1f, 0.05f, 0.35f}, kPaint);       // stabiliser
    box(m, {0.14f, 1.95f, -4.05f}, {0.1f, 0.12f, 0.12f}, kTrim);  // tail rotor gearbox
    m.append(makeCylinder({0.3f, 0.5f, 0.3f}, 8), at({0, 2.35f, 0.2f}), kTrim);  // mast
    box(m, {0, 2.12f, -0.2f}, {0.7f, 0.2f, 1.1f}, kPaint);                       // engine cowl
    for (float s : {-1.0f, 1.0f}) {
        box(m, {s * 0.75f, 0.06f, 0.3f}, {0.08f, 0.08f, 2.6f}, kChrome);
        for (float z : {-0.4f, 1.0f})
            beam(m, {s * 0.75f, 0.06f, z}, {s * 0.5f, 0.75f, z}, 0.06f, kChrome);
    }
    box(m, {0, 0.62f, 1.9f}, {0.3f, 0.08f, 0.06f}, kHead);
    box(m, {0, 1.0f, -1.3f}, {0.15f, 0.1f, 0.06f}, kTail);
    // Encloses the parts above, from the ground to the mast's top at 2.35 + 0.25 = 2.6.
    reserve(m, {-1.0f, 0, -4.4f}, {1.0f, 2.6f, 2.2f});
    return m;
}

MeshData mainRotorModel() {
    MeshData m;
    m.append(makeCylinder({0.36f, 0.16f, 0.36f}, 10), Mat4(1.0f), kTrim);
    // Each box runs the full 8.0 through the hub, so the two crossed boxes show four arms.
    for (float a : {0.0f, 90.0f})
        m.append(makeBox({8.0f, 0.04f, 0.26f}), at({0, 0.03f, 0}, a, {0, 1, 0}), kTrim);
    return m;
}

MeshData tailRotorModel() {
    MeshData m;
    // The hub's axis lies along X, and the bars turn about X as well, so they stay in one upright
    // plane.
    m.append(makeCylinder({0.14f, 0.1f, 0.14f}, 8), at({0, 0, 0}, 90, {0, 0, 1}), kTrim);
    for (float a : {0.0f, 90.0f})
        m.append(makeBox({0.03f, 1.1f, 0.12f}), at({0.03f, 0, 0}, a, {1, 0, 0}), kTrim);
    return m;
}

}  // namespace cc::render
