#pragma once
// Camera and culling maths, free of GL so tests can pin it.
//
// The world is laid out with +X right, +Y up, +Z forward. GL looks down -Z
// with +X right, so the view turns the camera's forward into -Z by flipping
// Z: the camera's right stays on the right of the screen. That flip mirrors,
// so front faces wind clockwise on screen (see Gl::frontFace in the renderer).
#include <array>

#include "platform/math.h"
#include "platform/rendering.h"

namespace cc::render {

// World to GL eye space for a camera at `position` with `rotation`; scale is ignored.
Mat4 viewMatrix(Vec3 position, Quat rotation);
// Eye to clip space: perspective (vertical field of view in degrees) or
// orthographic (half height `orthographicSize`), from the camera's clip planes.
Mat4 projectionMatrix(const Camera& camera, float aspect);

// Where a world point lands in a `viewport`-sized target, pixels from the top
// left, with its distance in front of the camera; nothing behind the near plane.
struct ScreenPoint {
    Vec2 pixels{0.0f};
    float depth = 0;  // along the camera's forward, world units
};
bool worldToScreen(const Mat4& viewProjection, const Mat4& view, Vec3 world, Vec2 viewport,
                   ScreenPoint& out);

// The six planes of a view-projection's frustum, for sphere tests.
class Frustum {
  public:
    explicit Frustum(const Mat4& viewProjection);
    bool intersectsSphere(Vec3 center, float radius) const;

  private:
    std::array<glm::vec4, 6> planes_;
};

// Whether an object of `layer` at `distance` from the camera is drawn: in the
// culling mask and within the layer's cull distance (0 means the far plane).
bool layerVisible(const Camera& camera, int layer, float distance);

// A camera's viewport in pixels of a `width` x `height` target, GL style
// (origin bottom left): x, y, w, h.
std::array<int, 4> viewportPixels(const Rect& viewport, int width, int height);

}  // namespace cc::render
