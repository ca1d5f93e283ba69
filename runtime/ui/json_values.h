#pragma once
// Small value types as JSON arrays, for the components' describe().
#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace cc::json_values {

inline nlohmann::json toJson(Color c) {
    return {c.r, c.g, c.b, c.a};
}
inline nlohmann::json toJson(Vec2 v) {
    return {v.x, v.y};
}
inline nlohmann::json toJson(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline nlohmann::json toJson(Rect r) {
    return {r.x, r.y, r.width, r.height};
}

}  // namespace cc::json_values
