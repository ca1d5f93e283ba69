#include "render/ui/image_fill.h"

#include <algorithm>
#include <cmath>

namespace cc::render {

namespace {

constexpr float kPi = 3.14159265358979f;

// Angles in degrees, clockwise on screen from straight up (screen y points down).
Vec2 direction(float degrees) {
    const float r = degrees * kPi / 180.0f;
    Vec2 d{std::sin(r), -std::cos(r)};
    // Exact zeros along the axes keep a ray from a corner out of the wrong edge.
    if (std::abs(d.x) < 1e-6f) d.x = 0.0f;
    if (std::abs(d.y) < 1e-6f) d.y = 0.0f;
    return d;
}

float angleOf(Vec2 d) {
    float a = std::atan2(d.x, -d.y) * 180.0f / kPi;
    return a < 0.0f ? a + 360.0f : a;
}

// Where a ray from `c` (inside or on the edge of `r`) leaves the rectangle.
Vec2 boundaryHit(Rect r, Vec2 c, Vec2 d) {
    float t = 1e30f;
    if (d.x > 0) t = std::min(t, (r.x + r.width - c.x) / d.x);
    if (d.x < 0) t = std::min(t, (r.x - c.x) / d.x);
    if (d.y > 0) t = std::min(t, (r.y + r.height - c.y) / d.y);
    if (d.y < 0) t = std::min(t, (r.y - c.y) / d.y);
    return c + d * std::max(t, 0.0f);
}

std::vector<Vec2> box(float x0, float y0, float x1, float y1) {
    // Centre first, then the corners round: a fan like the radial ones.
    return {{(x0 + x1) / 2, (y0 + y1) / 2}, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

std::vector<Vec2> pie(Rect r, Vec2 centre, float from, float sweep) {
    std::vector<float> angles{from, from + sweep};
    const Vec2 corners[] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    for (Vec2 k : corners) {
        if (k == centre) continue;
        float a = angleOf(k - centre);
        while (a < from) a += 360.0f;
        while (a > from + 360.0f) a -= 360.0f;
        if (a > from && a < from + sweep) angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    std::vector<Vec2> fan{centre};
    for (float a : angles) fan.push_back(boundaryHit(r, centre, direction(a)));
    return fan;
}

}  // namespace

std::vector<Vec2> fillFan(Rect r, FillMethod method, int origin, float amount, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return {};
    origin = ((origin % 4) + 4) % 4;
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    switch (method) {
        case FillMethod::Horizontal: {
            const float w = r.width * amount;
            return origin == 1 ? box(x1 - w, y0, x1, y1) : box(x0, y0, x0 + w, y1);
        }
        case FillMethod::Vertical: {
            const float h = r.height * amount;
            return origin == 1 ? box(x0, y0, x1, y0 + h) : box(x0, y1 - h, x1, y1);
        }
        case FillMethod::Radial90: {
            // Origins: bottom left, top left, top right, bottom right.
            const Vec2 corner[] = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
            const float start = 90.0f * float(origin);
            const float sweep = 90.0f * amount;
            return pie(r, corner[origin], clockwise ? start : start + 90.0f - sweep, sweep);
        }
        case FillMethod::Radial180: {
            // Origins: bottom, left, top, right edge; the fan turns over the far half.
            const Vec2 edge[] = {
                {(x0 + x1) / 2, y1}, {x0, (y0 + y1) / 2}, {(x0 + x1) / 2, y0}, {x1, (y0 + y1) / 2}};
            const float start = 270.0f + 90.0f * float(origin);
            const float sweep = 180.0f * amount;
            return pie(r, edge[origin], clockwise ? start : start + 180.0f - sweep, sweep);
        }
        case FillMethod::Radial360: {
            // Origins: bottom, right, top, left.
            const float starts[] = {180.0f, 90.0f, 0.0f, 270.0f};
            const float sweep = 360.0f * amount;
            const Vec2 centre{(x0 + x1) / 2, (y0 + y1) / 2};
            return pie(r, centre, clockwise ? starts[origin] : starts[origin] - sweep, sweep);
        }
    }
    return {};
}

float fanArea(const std::vector<Vec2>& fan) {
    float area = 0.0f;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vec2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        area += std::abs(a.x * b.y - a.y * b.x) / 2.0f;
    }
    return area;
}

}  // namespace cc::render
