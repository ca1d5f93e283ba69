#pragma once
// The drawn part of a Filled image, as a triangle fan in window pixels.
#include <vector>

#include "platform/math.h"
#include "platform/ui.h"

namespace cc::render {

// points[0] is the fan's centre; each following pair with it is a triangle.
// Empty when nothing shows (amount 0). Radial fills turn their angle with the
// amount, as phone UIs do for gauges and cooldowns, so the covered area of a
// non-square rectangle is not proportional to it. Clockwise is as seen on screen.
std::vector<Vec2> fillFan(Rect rect, FillMethod method, int origin, float amount, bool clockwise);

// Area of a fan, for checks.
float fanArea(const std::vector<Vec2>& fan);

}  // namespace cc::render
