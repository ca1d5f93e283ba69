/*
 * Builds a camera's matrices, maps world points to pixels and tests what a camera can see. The
 * functions keep no state; worldToScreen and Frustum take the product of projection and view, and
 * both expect GL's clip depth of -w to w.
 */
#include "render/gl/view_math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace cc::render {

Mat4 viewMatrix(Vec3 position, Quat rotation) {
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    const Mat4 flipZ = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
    // The flip comes last: a point 5 units ahead is at z = 5 in camera space and at -5 in eye
    // space.
    return flipZ * glm::inverse(cameraToWorld);
}

Mat4 projectionMatrix(const Camera& camera, float aspect) {
    // The clamps keep near above zero and far beyond near, so the projection never divides by
    // zero.
    const float nearPlane = std::max(camera.nearClipPlane, 1e-3f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane + 1e-3f);
    if (camera.orthographic) {
        const float h = camera.orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    }
    const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
    return glm::perspective(fov, aspect, nearPlane, farPlane);
}

bool worldToScreen(const Mat4& viewProjection, const Mat4& view, Vec3 world, Vec2 viewport,
                   ScreenPoint& out) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // At or behind the eye the division would fail or mirror the point. `out` is left untouched on
    // false.
    if (clip.w <= 1e-6f) return false;
    const Vec3 ndc = Vec3(clip) / clip.w;
    if (ndc.z < -1.0f || ndc.z > 1.0f) return false;
    out.pixels = {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y};
    out.depth = -(view * glm::vec4(world, 1.0f)).z;
    return true;
}

Frustum::Frustum(const Mat4& m) {
    // Rows of the matrix combine into the planes (Gribb and Hartmann).
    const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // With unit normals the dot product is a distance in world units, comparable with a radius.
    for (glm::vec4& p : planes_) p /= glm::length(Vec3(p));
}

bool Frustum::intersectsSphere(Vec3 c, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
}

bool layerVisible(const Camera& camera, int layer, float distance) {
    if (layer < 0 || layer >= Camera::kLayers) return false;
    if (!(camera.cullingMask & (1u << unsigned(layer)))) return false;
    return distance <= camera.cullDistance(layer);
}

std::array<int, 4> viewportPixels(const Rect& v, int width, int height) {
    const float x0 = std::clamp(v.x, 0.0f, 1.0f), x1 = std::clamp(v.x + v.width, 0.0f, 1.0f);
    const float y0 = std::clamp(v.y, 0.0f, 1.0f), y1 = std::clamp(v.y + v.height, 0.0f, 1.0f);
    // Edges are rounded, not sizes, so neighbours meet: halves of 101 pixels become 51 and 50.
    const int px = int(std::lround(x0 * float(width)));
    const int pw = int(std::lround(x1 * float(width))) - px;
    const int top = int(std::lround(y0 * float(height)));
    const int ph = int(std::lround(y1 * float(height))) - top;
    return {px, height - top - ph, std::max(pw, 0), std::max(ph, 0)};
}

}  // namespace cc::render
