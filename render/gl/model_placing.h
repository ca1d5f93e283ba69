#pragma once
// Where a part goes inside a model: the model builders place every primitive
// with these.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/math.h"

namespace cc::render {

inline Mat4 at(Vec3 p) {
    return glm::translate(Mat4(1.0f), p);
}
inline Mat4 at(Vec3 p, float angleDeg, Vec3 axis) {
    return glm::rotate(at(p), glm::radians(angleDeg), axis);
}

}  // namespace cc::render
