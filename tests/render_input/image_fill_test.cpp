// Filled images: how much of the rectangle each method covers, and from where.
#include <gtest/gtest.h>

#include "render/ui/image_fill.h"

namespace cc::render {
namespace {

// Set away from the window's origin, so a fan built without the rectangle's offset would fail the
// checks. Its full area is 200 * 200 = 40000.
constexpr Rect kSquare{100, 100, 200, 200};

// Whether `p` lies inside one of the fan's triangles.
bool covers(const std::vector<Vec2>& fan, Vec2 p) {
    auto cross = [](Vec2 a, Vec2 b, Vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    // A fan of n points has n - 2 triangles, all sharing the first point. Adding to `i` instead of
    // subtracting from the unsigned size keeps an empty fan from wrapping round; fewer than three
    // points cover nothing.
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        const float d1 = cross(fan[0], fan[i], p), d2 = cross(fan[i], fan[i + 1], p),
                    d3 = cross(fan[i + 1], fan[0], p);
        // The point is inside when it is on the same side of all three edges. Accepting either
        // sign makes the winding of the fan irrelevant, and a zero, a point on an edge, counts as
        // inside.
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

struct FillCase {
    const char* name;
    FillMethod method;
    // Read according to the method: 0 is the left for a horizontal fill but the bottom for a
    // vertical one, and for the full circle 0 is the bottom and 2 the top.
    int origin;
    bool clockwise;
    float amount;
    // The y fraction grows downwards, so 0.9 is near the bottom. A full fill leaves no uncovered
    // point in the square, so that case puts `outside` at 1.5, beyond it.
    Vec2 inside, outside;  // fractions of the square from its top left
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.name;
}

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, CoversItsShareFromItsOrigin) {
    const FillCase& c = GetParam();
    // Radial amounts keep to eighths because a 45 degree wedge from the centre of a square holds
    // exactly an eighth of its area: 0.375 is three wedges, 15000 of 40000. At other angles share
    // and area would differ.
    const auto fan = fillFan(kSquare, c.method, c.origin, c.amount, c.clockwise);
    // On a square every method covers the share it is given (radial ones at eighths).
    EXPECT_NEAR(fanArea(fan), c.amount * 200 * 200, 1.0f);
    auto at = [](Vec2 f) { return Vec2(kSquare.x + f.x * 200, kSquare.y + f.y * 200); };
    EXPECT_TRUE(covers(fan, at(c.inside)));
    EXPECT_FALSE(covers(fan, at(c.outside)));
}

using M = FillMethod;
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", M::Horizontal, 0, true, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        FillCase{"HorizontalFromRight", M::Horizontal, 1, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        FillCase{"VerticalFromBottom", M::Vertical, 0, true, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
        FillCase{"VerticalFromTop", M::Vertical, 1, true, 0.25f, {0.5f, 0.1f}, {0.5f, 0.5f}},
        // From the bottom, clockwise on screen heads left first.
        FillCase{
            "Radial360BottomClockwise", M::Radial360, 0, true, 0.25f, {0.2f, 0.8f}, {0.8f, 0.8f}},
        FillCase{
            "Radial360BottomCounter", M::Radial360, 0, false, 0.25f, {0.8f, 0.8f}, {0.2f, 0.8f}},
        FillCase{"Radial360TopHalf", M::Radial360, 2, true, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        FillCase{
            "Radial360ThreeEighths", M::Radial360, 1, true, 0.375f, {0.6f, 0.9f}, {0.1f, 0.6f}},
        FillCase{"Radial360Full", M::Radial360, 3, true, 1.0f, {0.05f, 0.05f}, {1.5f, 1.5f}},
        FillCase{"Radial180FromBottom", M::Radial180, 0, true, 0.5f, {0.2f, 0.3f}, {0.8f, 0.3f}},
        FillCase{"Radial90FromBottomLeft", M::Radial90, 0, true, 0.5f, {0.3f, 0.1f}, {0.9f, 0.7f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageFillEdges, NothingAtZeroAndAmountsClamped) {
    EXPECT_TRUE(fillFan(kSquare, FillMethod::Radial360, 0, 0.0f, true).empty());
    // A negative amount counts as zero and gives no points at all, not a flat fan.
    EXPECT_TRUE(fillFan(kSquare, FillMethod::Horizontal, 0, -1.0f, true).empty());
    // 7 is cut to 1, so the quarter-circle fill covers the whole square.
    EXPECT_NEAR(fanArea(fillFan(kSquare, FillMethod::Radial90, 2, 7.0f, false)), 200 * 200, 1.0f);
    // A full amount over a rectangle of no width still yields nothing to draw.
    EXPECT_TRUE(fillFan({0, 0, 0, 50}, FillMethod::Vertical, 0, 1.0f, true).empty());
}

}  // namespace
}  // namespace cc::render
