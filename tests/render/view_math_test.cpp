// Camera maths: the world's +X lands on the right of the screen, culling keeps what the camera
// sees.
#include <gtest/gtest.h>

#include "render/gl/view_math.h"

namespace cc::render {
namespace {

struct View {
    Mat4 view, viewProjection;
};

View lookFrom(const Camera& cam, Vec3 position, Quat rotation, float aspect = 1.0f) {
    const Mat4 v = viewMatrix(position, rotation);
    return {v, projectionMatrix(cam, aspect) * v};
}

ScreenPoint project(const View& v, Vec3 p, bool* visible = nullptr) {
    ScreenPoint out;
    const bool ok = worldToScreen(v.viewProjection, v.view, p, {100, 100}, out);
    if (visible) *visible = ok;
    return out;
}

TEST(ViewMath, RightIsRightAndUpIsUpForEveryHeading) {
    Camera cam;
    struct Case {
        float yaw;
        Vec3 right;  // the camera's own right at that heading
    };
    // A positive yaw turns +Z toward +X: facing +X, the right hand points at -Z.
    for (Case c : {Case{0, {1, 0, 0}}, {90, {0, 0, -1}}, {180, {-1, 0, 0}}, {-90, {0, 0, 1}}}) {
        const Quat q = eulerDegrees({0, c.yaw, 0});
        const Vec3 forward = q * kForward;
        const View v = lookFrom(cam, Vec3(0), q);
        const ScreenPoint centre = project(v, forward * 10.0f);
        EXPECT_NEAR(centre.pixels.x, 50, 1e-3f) << c.yaw;
        EXPECT_NEAR(centre.depth, 10, 1e-3f) << c.yaw;
        EXPECT_GT(project(v, forward * 10.0f + c.right).pixels.x, 55) << c.yaw;
        EXPECT_LT(project(v, forward * 10.0f + Vec3(0, 1, 0)).pixels.y, 45) << c.yaw;
    }
}

TEST(ViewMath, NothingBehindTheCameraOrPastItsPlanesProjects) {
    Camera cam;
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 100.0f;
    const View v = lookFrom(cam, Vec3(0), Quat(1, 0, 0, 0));
    bool visible = true;
    project(v, {0, 0, -5}, &visible);
    EXPECT_FALSE(visible);
    project(v, {0, 0, 150}, &visible);
    EXPECT_FALSE(visible);
    project(v, {0, 0, 0.2f}, &visible);
    EXPECT_FALSE(visible);
    project(v, {0, 0, 50}, &visible);
    EXPECT_TRUE(visible);
}

TEST(ViewMath, OrthographicCamerasShowTheirHalfHeight) {
    Camera cam;
    cam.orthographic = true;
    cam.orthographicSize = 10;
    // Looking straight down, as a minimap camera does.
    const View v = lookFrom(cam, {0, 50, 0}, eulerDegrees({90, 0, 0}));
    EXPECT_NEAR(project(v, {0, 0, 10}).pixels.y, 0, 1e-3f);  // +Z forward is the top edge
    EXPECT_NEAR(project(v, {10, 0, 0}).pixels.x, 100, 1e-3f);
}

TEST(ViewMath, FrustumKeepsSpheresThatReachIntoIt) {
    Camera cam;
    cam.fieldOfView = 90;
    const Frustum f(lookFrom(cam, Vec3(0), Quat(1, 0, 0, 0)).viewProjection);
    EXPECT_TRUE(f.intersectsSphere({0, 0, 10}, 0.5f));
    EXPECT_FALSE(f.intersectsSphere({0, 0, -10}, 0.5f));
    EXPECT_FALSE(f.intersectsSphere({30, 0, 10}, 1.0f));   // far off to the right
    EXPECT_TRUE(f.intersectsSphere({30, 0, 10}, 20.0f));   // big enough to reach in
    EXPECT_FALSE(f.intersectsSphere({0, 0, 2000}, 1.0f));  // past the far plane
}

TEST(ViewMath, LayersAreDrawnByMaskAndCullDistance) {
    Camera cam;
    cam.farClipPlane = 500;
    cam.layerCullDistances[3] = 50;
    cam.cullingMask = ~(1u << 5);
    EXPECT_TRUE(layerVisible(cam, 0, 499));
    EXPECT_FALSE(layerVisible(cam, 0, 501));  // 0 means the far plane
    EXPECT_TRUE(layerVisible(cam, 3, 49));
    EXPECT_FALSE(layerVisible(cam, 3, 51));
    EXPECT_FALSE(layerVisible(cam, 5, 1));  // masked out
    EXPECT_FALSE(layerVisible(cam, 32, 1));
}

TEST(ViewMath, ViewportsCountFromTheTopLeftButGlFromTheBottom) {
    using A = std::array<int, 4>;
    EXPECT_EQ(viewportPixels({0, 0, 1, 1}, 1280, 720), (A{0, 0, 1280, 720}));
    // The top-right quarter: GL's y starts at the bottom.
    EXPECT_EQ(viewportPixels({0.5f, 0, 0.5f, 0.5f}, 1280, 720), (A{640, 360, 640, 360}));
    EXPECT_EQ(viewportPixels({0.75f, 0.75f, 0.5f, 0.5f}, 100, 100), (A{75, 0, 25, 25}));
}

}  // namespace
}  // namespace cc::render
