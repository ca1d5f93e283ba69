// Instanced batches draw what one call per item draws, camera textures are
// redrawn every few frames, and the still shadow casters' depth is kept
// between frames; skipped without a display.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/rendering.h"
#include "render/gl/gl.h"
#include "render/gl/scene_renderer.h"
#include "render/window/game_window.h"
#include "tests/platform/temp_dir.h"
#include "tests/render/hidden_window.h"

namespace cc::render {
namespace {

// A whole frame is read back as 320 x 240 x 4 = 307200 bytes, and the pixel at (column, row)
// starts at byte (row * 320 + column) * 4.
constexpr int kW = 320, kH = 240;

// Gives each test its own world with one camera and a hard-shadowed sun, then judges the result by
// pixels read back from GL and by the renderer's statistics. The window draws the world it was
// made with, so the world is declared first and outlives it.
class SceneBatching : public ::testing::Test {
  protected:
    // GTEST_SKIP returns from here and keeps the test body from running, so `camera` is not used
    // while it is still null.
    void SetUp() override {
        WindowOptions o = cc::testing::hiddenWindowOptions(kW, kH, dir.path());
        window = std::make_unique<GameWindow>(world, o);
        if (!window->ok()) GTEST_SKIP() << window->error();
        GameObject& cam = world.createObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().setPosition({0, 6, -18});
        cam.transform().lookAt({0, 1, 10});
        camera = &cam.addComponent<Camera>();
        GameObject& sun = world.createObject("Sun");
        // Pitched 50 degrees down, so the light's direction has a y of about -0.77; the shadow
        // test divides by that y and needs it to be non-zero.
        sun.transform().setEulerAngles({50, -30, 0});
        sun.addComponent<Light>().shadows = LightShadows::Hard;
    }
    void TearDown() override { window.reset(); }

    // Every item gets a material of its own, even when the texture name is shared, so a test can
    // recolour or shift one item without touching the others.
    MeshRenderer& add(const std::string& name, MeshKind kind, Vec3 at, Vec3 size, Color color,
                      const std::string& texture = "", const std::string& model = "") {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.mesh = kind;
        r.size = size;
        r.customMesh = model;
        auto m = std::make_shared<Material>(name);
        m->setColor(color);
        if (!texture.empty()) m->setMainTexture(texture);
        r.setSharedMaterial(m);
        return r;
    }
    // Steps the world by 1/60 s as well as drawing it, so two calls compare equal only if nothing
    // in the scene moves by itself. GL returns the bottom row first, which is why callers turn a
    // screen y into row kH - 1 - y.
    std::vector<unsigned char> frame() {
        EXPECT_TRUE(window->frame(1.0f / 60));
        std::vector<unsigned char> rgba(std::size_t(kW * kH * 4));
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    // Pixels whose colour differs by more than one step in a channel.
    static int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        // The break counts a pixel once however many channels differ, and alpha is left out. A
        // channel going from 100 to 101 passes as rounding; 100 to 102 counts.
        int n = 0;
        for (std::size_t i = 0; i < a.size(); i += 4)
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(int(a[i + c]) - int(b[i + c])) > 1) {
                    ++n;
                    break;
                }
        return n;
    }
    SceneRenderer& renderer() { return window->renderer(); }

    cc::testing::TempDir dir;
    World world;
    std::unique_ptr<GameWindow> window;
    Camera* camera = nullptr;
};

// Draws one still scene twice, first with one call per item and then batched, and asks for equal
// pixels from far fewer calls.
TEST_F(SceneBatching, BatchesDrawTheSamePixelsAsOneCallPerItem) {
    // What the batches keep apart: textures with their own scale and offset,
    // colours, mirrored transforms, emission, cut-outs, far stand-ins of
    // models; the shadow casters batch too.
    world.createObject("Quality").addComponent<QualitySettings>().setLevel("High");
    add("Ground", MeshKind::Plane, {0, 0, 20}, {60, 1, 80}, Color::white(), "grass")
        .sharedMaterial()
        ->setMainTextureScale({6, 8});
    // Four columns by three rows, at x -10, -3, 4 and 11 and z 4, 13 and 22. All share the brick
    // texture but differ in colour, height and offset, so a batch that took these from its first
    // item would show.
    for (int i = 0; i < 12; ++i) {
        MeshRenderer& b =
            add("Building" + std::to_string(i), MeshKind::Box,
                {float(i % 4) * 7 - 10, 3, float(i / 4) * 9 + 4}, {4, 6 + float(i % 3), 4},
                {0.4f + 0.05f * float(i), 0.6f, 0.7f, 1}, "brick");
        b.sharedMaterial()->setMainTextureOffset({0.1f * float(i), 0});
        // Buildings 0, 5 and 10 are mirrored. A negative scale reverses the winding of the faces,
        // so drawing them like the rest would cull the wrong sides.
        if (i % 5 == 0) b.gameObject().transform().setLocalScale({-1, 1, 1});
    }
    // The base colour is black, so what makes the lamp bright is its emission.
    MeshRenderer& lamp = add("Lamp", MeshKind::Sphere, {6, 1, -4}, Vec3(1.5f), Color::black());
    lamp.sharedMaterial()->setEmissionColor({1, 0.8f, 0, 1});
    lamp.sharedMaterial()->setEmissionEnabled(true);
    add("Arrow", MeshKind::Box, {-5, 1, -6}, {2, 2, 0.1f}, Color::white(), "arrow");
    add("Glass", MeshKind::Box, {0, 1, -8}, {2, 2, 2}, {0.3f, 0.5f, 1, 0.5f});
    for (int i = 0; i < 20; ++i)
        add("Tree" + std::to_string(i), MeshKind::Custom, {float(i) * 3 - 30, 3, 70}, {3, 6, 3},
            Color::white(), "", "tree");
    add("Car", MeshKind::Custom, {-2, 0.7f, -10}, {1.8f, 1.4f, 4.2f}, {0.8f, 0.1f, 0.1f, 1}, "",
        "car");

    // The statistics are copied by value after each frame, so the batched frame cannot overwrite
    // the numbers of the single one.
    renderer().batching = false;
    const auto single = frame();
    const SceneRenderer::Stats one = renderer().stats();
    renderer().batching = true;
    const auto batched = frame();
    const SceneRenderer::Stats many = renderer().stats();

    // Without a shadow pass the equal caster counts below would prove nothing.
    ASSERT_TRUE(many.shadows);
    EXPECT_EQ(many.shadowCasters, one.shadowCasters);
    EXPECT_EQ(differing(single, batched), 0);
    EXPECT_EQ(many.items, one.items);
    EXPECT_EQ(one.drawn, one.items);
    // The scene has 37 objects; if each gives one item, at most 12 calls pass, as 12 * 3 = 36 is
    // below 37 and 13 * 3 = 39 is not.
    EXPECT_LT(many.drawn * 3, one.drawn) << many.drawn << " calls for " << one.drawn << " items";
}

TEST_F(SceneBatching, AMovedOrRepaintedItemIsDrawnAsItIsNow) {
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 6; ++i)
        boxes.push_back(&add("Box" + std::to_string(i), MeshKind::Box, {float(i) * 3 - 7.5f, 1, 0},
                             Vec3(2), {0.2f, 0.8f, 0.2f, 1}));
    // This frame's pixels are dropped. It is drawn so that anything the batches keep from it is
    // out of date once the boxes change.
    frame();
    // One of the batch's items moves away and another turns red.
    boxes[1]->gameObject().transform().setPosition({-4.5f, 1, 30});
    boxes[4]->sharedMaterial()->setColor({1, 0, 0, 1});
    const auto batched = frame();
    renderer().batching = false;
    // The unbatched frame serves as the reference: a stale matrix or colour in the batch would
    // make the two differ.
    EXPECT_EQ(differing(frame(), batched), 0);
}

TEST_F(SceneBatching, StillCastersShadowsAreKeptUntilTheWindowOrACasterMoves) {
    add("Ground", MeshKind::Plane, {0, 0, 10}, {60, 1, 60}, Color::white());
    MeshRenderer& tower = add("Tower", MeshKind::Box, {-4, 2, 4}, {1, 4, 1}, Color::white());
    MeshRenderer& car = add("Car", MeshKind::Box, {4, 1, 4}, {1, 2, 1}, Color::white());
    // The direction the light travels, so its y is negative.
    const Vec3 sun = world.find("Sun")->transform().forward();
    // Where the sun's ray through the top of a box meets the ground.
    auto shadowOfTop = [&](MeshRenderer& r) {
        const Vec3 top = r.gameObject().transform().position() + Vec3(0, r.size.y / 2, 0);
        // Follows the light until y is 0: for the tower the top is at y = 4, and 4 - sun.y * (4 /
        // sun.y) = 0. Starting from the middle of the top face puts the point inside the shadow,
        // not on its edge.
        return top - sun * (top.y / sun.y);
    };
    std::vector<unsigned char> rgba;
    // Reads the frame last stored by `next`, and projects with the camera as it is now. Calling it
    // after moving the camera but before a new frame would look at the wrong pixel.
    auto brightness = [&](Vec3 at) {
        const ViewSetup v = makeView(*camera, nullptr, kW, kH);
        ScreenPoint p;
        EXPECT_TRUE(worldToScreen(v.viewProjection, v.view, at, Vec2(kW, kH), p));
        const std::size_t i = std::size_t(((kH - 1 - int(p.pixels.y)) * kW + int(p.pixels.x)) * 4);
        return rgba[i] + rgba[i + 1] + rgba[i + 2];
    };
    // An ASSERT in a lambda leaves only the lambda, so the test goes on after a failure here. The
    // three casters are the ground, the tower and the car, counted whether or not the kept depth
    // is used.
    auto next = [&](const char* what, bool cached) {
        rgba = frame();
        ASSERT_TRUE(renderer().stats().shadows) << what;
        EXPECT_EQ(renderer().stats().shadowsCached, cached) << what;
        EXPECT_EQ(renderer().stats().shadowCasters, 3) << what;
    };
    // Compared with open ground in the same frame, so the test does not depend on the absolute
    // light level.
    auto shadowed = [&](Vec3 at) { return brightness(at) < brightness({0, 0, -6}) * 0.8; };


    next("first frame", false);
    next("nothing moved", true);
    // Worked out before anything moves; later these points show whether the old shadows are gone.
    const Vec3 towerWas = shadowOfTop(tower), carWas = shadowOfTop(car);
    EXPECT_TRUE(shadowed(towerWas));
    EXPECT_TRUE(shadowed(carWas));

    // The car drives: it leaves the still casters once, then moves over their copy.
    for (int i = 1; i <= 3; ++i) {
        // The car goes to z 6, 8 and 10, and the kept depth is expected to be unused, used, used.
        car.gameObject().transform().setPosition({4, 1, 4.0f + 2.0f * float(i)});
        next("the car moves", i > 1);
    }
    EXPECT_TRUE(shadowed(shadowOfTop(car)));
    EXPECT_FALSE(shadowed(carWas));
    EXPECT_TRUE(shadowed(towerWas));

    // The old spot must be lit again afterwards, which shows that the kept depth was drawn anew
    // and not just added to.
    tower.gameObject().transform().setPosition({-4, 2, 10});
    next("a still caster moved", false);
    EXPECT_TRUE(shadowed(shadowOfTop(tower)));
    EXPECT_FALSE(shadowed(towerWas));

    // A centimetre must not cost a redraw, while the 12 m step below must.
    camera->transform().setPosition({0.01f, 6, -18});
    next("the camera moved a centimetre", true);
    camera->transform().setPosition({12, 6, -18});
    next("the camera moved along the road", false);
}

TEST_F(SceneBatching, FogStillReachesTheFarPartOfAnItemThatStartsNear) {
    // Fog from 60 % of the far plane on; the strip's centre lies short of it.
    camera->farClipPlane = 100;
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = Color::black();
    camera->transform().setPosition({0, 3, 0});
    camera->transform().lookAt({0, 0, 40});
    // Spans z 10 to 90 around a centre at 50, while the fog starts at 60. Choosing fog by the
    // centre alone would leave the far end white.
    add("Strip", MeshKind::Box, {0, 0, 50}, {6, 1, 80}, Color::white());
    frame();
    auto brightness = [&](Vec3 at) {
        const ViewSetup v = makeView(*camera, nullptr, kW, kH);
        ScreenPoint p;
        EXPECT_TRUE(worldToScreen(v.viewProjection, v.view, at, Vec2(kW, kH), p));
        unsigned char px[4] = {};
        glReadPixels(int(p.pixels.x), kH - 1 - int(p.pixels.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     px);
        return px[0] + px[1] + px[2];
    };
    const int near = brightness({0, 0.5f, 20}), far = brightness({0, 0.5f, 85});
    // The near point must be bright, out of a possible 765, or two dark readings could pass for
    // fog.
    EXPECT_GT(near, 300);
    EXPECT_LT(far, near / 2) << "near " << near << ", far " << far;
}

TEST_F(SceneBatching, FogEndsInTheSkysColourAtTheFarPlane) {
    camera->farClipPlane = 100;
    camera->transform().setPosition({0, 2, 0});
    camera->transform().lookAt({0, 2, 10});
    add("Near", MeshKind::Box, {-8, 2, 40}, {8, 4, 1}, Color::white());
    // The front face is at z 98.75, just inside the far plane, and the box lies right of centre so
    // that the near one does not cover it.
    add("Far", MeshKind::Box, {8, 2, 99}, {16, 4, 0.5f}, Color::white());
    const auto rgba = frame();
    const ViewSetup v = makeView(*camera, nullptr, kW, kH);
    auto colour = [&](Vec3 at) {
        ScreenPoint p;
        EXPECT_TRUE(worldToScreen(v.viewProjection, v.view, at, Vec2(kW, kH), p));
        const std::size_t i = std::size_t(((kH - 1 - int(p.pixels.y)) * kW + int(p.pixels.x)) * 4);
        return std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    // The box tops are at y = 4, so the point at 5.5 sees the sky above the far box. The other two
    // lie just in front of the front faces.
    const auto sky = colour({8, 5.5f, 99}), far = colour({8, 2, 98.7f}), near = colour({-8, 2, 39});
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(far[c], sky[c], 3) << "channel " << c;
        EXPECT_GT(std::abs(near[c] - sky[c]), 10) << "channel " << c << ": short of the fog";
    }
}

TEST_F(SceneBatching, PropsThinOutNearTheirCullDistance) {
    camera->layerCullDistances[3] = 50;
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = Color::black();
    camera->transform().setPosition({0, 2, 0});
    camera->transform().lookAt({0, 2, 10});
    // Half way into the last tenth of its cull distance: about half its pixels.
    MeshRenderer& wall = add("Wall", MeshKind::Box, {0, 2, 0}, {6, 3, 0.2f}, Color::white());
    wall.gameObject().layer = 3;
    // Counts the wall's pixels with its centre at `z`. White on a black background, it can be told
    // by the red channel alone.
    auto lit = [&](float z) {
        wall.gameObject().transform().setPosition({0, 2, z});
        int n = 0;
        const auto rgba = frame();
        for (std::size_t i = 0; i < rgba.size(); i += 4) n += rgba[i] > 40;
        return n;
    };
    // Half the wall's diagonal, about 3.36. Added to z, it puts the near side of the bounding
    // sphere at exactly 44 or 47.5 from the camera.
    const float radius = 0.5f * glm::length(wall.size);
    const int whole = lit(44 + radius), half = lit(47.5f + radius);
    EXPECT_GT(whole, 200);
    // At 44 the wall is whole, as thinning starts at 45; at 47.5 it keeps (50 - 47.5) / 5 = 0.5.
    // The squared ratio allows for the wall looking smaller from farther off, giving about 0.43 of
    // the whole count.
    EXPECT_NEAR(half, whole * 0.5 * (44 / 47.5) * (44 / 47.5), whole * 0.1) << whole;
    renderer().batching = false;
    EXPECT_EQ(lit(47.5f + radius), half) << "the same pixels one call per item";
}

TEST_F(SceneBatching, CameraTexturesAreRedrawnEveryFewFramesAndAtOnceWhenNew) {
    add("Car", MeshKind::Box, {0, 0, 0}, {4, 1, 4}, {1, 0, 0, 1});
    auto mapCamera = [&](const char* name, const char* texture) -> Camera& {
        GameObject& o = world.createObject(name);
        o.transform().setPosition({0, 50, 0});
        o.transform().setEulerAngles({90, 0, 0});
        Camera& c = o.addComponent<Camera>();
        // A size of 10 is half the view's height, so the map reaches 10 m from its centre and the
        // 4 m car covers the middle. The green background has no red, so the red channel tells
        // whether the car is there.
        c.orthographic = true;
        c.orthographicSize = 10;
        c.clearFlags = CameraClear::SolidColor;
        c.backgroundColor = {0, 1, 0, 1};
        c.targetTexture = texture;
        return c;
    };
    mapCamera("MapCamera", "minimap");
    auto centre = [&] {
        const int n = SceneRenderer::kTargetSize;
        std::vector<unsigned char> rgba(std::size_t(n * n * 4));
        glBindTexture(GL_TEXTURE_2D, renderer().glTexture("minimap"));
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return int(rgba[std::size_t((n / 2 * n + n / 2) * 4)]);  // red
    };
    constexpr int kInterval = SceneRenderer::kTargetInterval;
    // With an interval of 1 the map would be redrawn in the second frame, where the test expects
    // the old picture.
    static_assert(kInterval >= 2);
    frame();
    EXPECT_EQ(renderer().stats().cameras, 2);
    EXPECT_GT(centre(), 100);
    world.find("Car")->transform().setPosition({0, 0, 40});  // off the map
    // A camera drawing into a new texture does not wait for its turn.
    mapCamera("RadarCamera", "radar");
    frame();
    EXPECT_EQ(renderer().stats().cameras, 2) << "the screen and the new radar";
    EXPECT_GT(centre(), 100) << "the map kept from the frame before";
    // The map was drawn in frame 1 and is due again in frame 1 + kInterval. With an interval of 3,
    // this loop covers frame 3 and the call after it is frame 4.
    for (int i = 2; i < kInterval; ++i) {
        frame();
        EXPECT_EQ(renderer().stats().cameras, 1) << "frame " << i + 1 << ": the screen alone";
        EXPECT_GT(centre(), 100);
    }
    frame();
    // The radar was first drawn one frame after the map, so its own turn has not come yet.
    EXPECT_EQ(renderer().stats().cameras, 2) << "the screen and the map";
    EXPECT_LT(centre(), 60);
}

}  // namespace
}  // namespace cc::render
