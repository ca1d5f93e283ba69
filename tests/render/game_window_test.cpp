// The window draws the scene's renderers, cameras and lights; skipped without a display.
#include <gtest/gtest.h>

#include <stb_image.h>

#include "platform/rendering.h"
#include "render/gl/gl.h"
#include "render/gl/scene_renderer.h"
#include "render/window/game_window.h"
#include "tests/platform/temp_dir.h"
#include "tests/render/hidden_window.h"

namespace cc::render {
namespace {

// Opens a hidden window on a small world, draws single frames and reads pixels back from OpenGL to
// judge the picture. The fixture holds the world, the window and the main camera; tests add
// meshes, lights or more cameras, call frame() and then sample the result. Pixels come from the
// frame last drawn, so a change to the scene needs another frame() before it shows. Lit colours
// are mostly compared with loose limits, since shading alters them, while the plain background is
// matched exactly.
constexpr int kW = 320, kH = 240;

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

class GameWindowTest : public ::testing::Test {
  protected:
    // GTEST_SKIP returns from here at once and keeps the test body from running, so no test meets
    // the camera while it is still null.
    void SetUp() override {
        WindowOptions o = cc::testing::hiddenWindowOptions(kW, kH, dir.path());
        window = std::make_unique<GameWindow>(world, o);
        if (!window->ok()) GTEST_SKIP() << window->error();
        camera = &addCamera("Main Camera", {0, 2, -10}, {0, 1, 0});
        camera->gameObject().tag = "MainCamera";
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = {0, 0, 1, 1};
    }
    void TearDown() override { window.reset(); }

    Camera& addCamera(const char* name, Vec3 at, Vec3 lookAt) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.transform().lookAt(lookAt);
        return o.addComponent<Camera>();
    }
    // Gives each mesh a material of its own, so a test can change one object's emission or texture
    // without affecting another.
    MeshRenderer& add(const char* name, MeshKind kind, Vec3 at, Vec3 size, Color color) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.mesh = kind;
        r.size = size;
        auto m = std::make_shared<Material>(name);
        m->setColor(color);
        r.setSharedMaterial(m);
        return r;
    }
    Light& sun(Vec3 euler, LightShadows shadows) {
        GameObject& o = world.createObject("Sun");
        o.transform().setEulerAngles(euler);
        Light& l = o.addComponent<Light>();
        l.shadows = shadows;
        return l;
    }
    // ASSERT_TRUE needs a function returning void, and its failure leaves only this helper: the
    // calling test carries on.
    void frame() { ASSERT_TRUE(window->frame(1.0f / 60)); }
    // A pixel of the frame just drawn, from the top left.
    Rgb pixel(int x, int y) {
        // OpenGL counts rows from the bottom, so y is flipped: in a drawable 240 high, y 0 reads
        // row 239.
        unsigned char p[4] = {};
        glReadPixels(x, window->drawableHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    // Projects the point through the main camera as it stands now, so moving the camera after
    // frame() would sample the wrong place. The colour is that of whatever surface is nearest at
    // that pixel.
    Rgb pixelAt(Vec3 world) {
        const ViewSetup v = makeView(*camera, nullptr, kW, kH);
        ScreenPoint p;
        EXPECT_TRUE(worldToScreen(v.viewProjection, v.view, world, Vec2(kW, kH), p));
        return pixel(int(p.pixels.x), int(p.pixels.y));
    }

    cc::testing::TempDir dir;
    World world;
    std::unique_ptr<GameWindow> window;
    Camera* camera = nullptr;
};

TEST_F(GameWindowTest, TheWorldsRightIsTheScreensRight) {
    // Both shapes stand at the height and depth the camera looks at, so they cross the middle row
    // scanned below.
    add("Red", MeshKind::Box, {3, 1, 0}, Vec3(1.5f), {1, 0, 0, 1});
    add("Green", MeshKind::Sphere, {-3, 1, 0}, Vec3(1.5f), {0, 1, 0, 1});
    sun({30, 0, 0}, LightShadows::None);  // from behind the camera
    frame();
    int redX = -1, greenX = -1;
    // redX ends on the last red column and greenX keeps the first green one, the outer edges of
    // the two shapes. A missing green would leave -1, which is also left of the middle, hence the
    // ASSERT_GE before that comparison.
    for (int x = 0; x < kW; ++x) {
        const Rgb p = pixel(x, kH / 2);
        if (p.r > 100 && p.g < 60 && p.b < 60) redX = x;
        if (p.g > 100 && p.r < 60 && p.b < 60 && greenX < 0) greenX = x;
    }
    EXPECT_GT(redX, kW / 2);
    ASSERT_GE(greenX, 0);
    EXPECT_LT(greenX, kW / 2);
    const Rgb sky = pixel(5, 5);
    EXPECT_EQ(sky.b, 255);  // the camera's solid background
    EXPECT_EQ(sky.r + sky.g, 0);
}

TEST_F(GameWindowTest, TheSunCastsShadowsOnMediumAndAboveWhenAsked) {
    add("Ground", MeshKind::Plane, {0, 0, 0}, {40, 1, 40}, Color::white());
    add("Block", MeshKind::Box, {0, 2, 0}, Vec3(1.5f), Color::white());
    Light& light = sun({60, 0, 0}, LightShadows::Soft);  // down and toward +Z
    camera->transform().setPosition({0, 12, 12});  // from beyond, so the block hides none of it
    // The light falls at 60 degrees, so the shadow of the block's centre, at height 2, lands 2 /
    // tan 60, about 1.15 units, further along +Z.
    const Vec3 shadowed{0, 0, 2.0f / std::tan(glm::radians(60.0f))};
    camera->transform().lookAt(shadowed);
    QualitySettings& quality = world.createObject("Quality").addComponent<QualitySettings>();

    Rgb seen{};
    auto brightness = [&] {
        frame();
        seen = pixelAt(shadowed);
        return seen.sum();
    };
    ASSERT_TRUE(quality.setLevel("Low"));
    // The same ground point without shadows is the reference for the darker readings.
    const int lit = brightness();
    EXPECT_FALSE(window->renderer().stats().shadows);
    for (const char* level : {"Medium", "High"}) {
        ASSERT_TRUE(quality.setLevel(level));
        const int dark = brightness();
        EXPECT_TRUE(window->renderer().stats().shadows) << level;
        EXPECT_LT(dark, lit * 0.8) << level << ": lit " << lit << ", shadowed " << dark;
        // The white ground in shade, the sky's ambient keeping it from black.
        EXPECT_GT(dark, lit * 0.3) << level;
        EXPECT_NEAR(seen.r, seen.b, 60) << level << ": not the blue background";
    }
    // The level is still High here, so the exact match with the Low reading shows that the light's
    // own setting is enough to remove the shadow.
    light.shadows = LightShadows::None;
    EXPECT_EQ(brightness(), lit);
}

TEST_F(GameWindowTest, AMinimapCameraDrawsIntoItsNamedTexture) {
    add("Car", MeshKind::Box, {0, 0, 0}, {4, 1, 4}, {1, 0, 0, 1});
    add("North", MeshKind::Box, {0, 0, 8}, {2, 1, 2}, {0, 0, 1, 1});  // ahead: the map's top
    Camera& map = addCamera("MinimapCamera", {0, 50, 0}, {0, 0, 1});
    map.transform().setEulerAngles({90, 0, 0});  // straight down, +Z at the top
    map.orthographic = true;
    // Half the height of the view, so the map spans z from -10 to 10. The blue box at z 8 is then
    // a tenth of the way down from the top, the row n / 10 sampled below.
    map.orthographicSize = 10;
    map.clearFlags = CameraClear::SolidColor;
    map.backgroundColor = {0, 1, 0, 1};
    map.targetTexture = "minimap";
    camera->gameObject().setActive(false);  // the screen shows nothing of it
    frame();
    const GLuint tex = window->renderer().glTexture("minimap");
    ASSERT_NE(tex, 0u);
    const int n = SceneRenderer::kTargetSize;
    std::vector<unsigned char> rgba(std::size_t(n * n * 4));
    glBindTexture(GL_TEXTURE_2D, tex);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Four bytes a texel, row after row, so index 0 of the result is red, 1 green and 2 blue.
    auto at = [&](int x, int y) { return &rgba[std::size_t((y * n + x) * 4)]; };
    EXPECT_GT(at(n / 2, n / 2)[0], 100);  // the car, seen from above
    EXPECT_LT(at(n / 2, n / 2)[1], 60);
    EXPECT_EQ(at(2, 2)[1], 255);  // the map's background around it
    // The first rows are the top of the view, as UI images draw a texture.
    EXPECT_GT(at(n / 2, n / 10)[2], 100);
    // The matching row at the other end must not be blue, which catches a map stored upside down.
    EXPECT_LT(at(n / 2, n - n / 10)[2], 60);
    // With the main camera off, red here would mean the car had been drawn to the screen as well
    // as to the texture.
    EXPECT_LT(pixel(kW / 2, kH / 2).r, 40);
    // Names the renderer makes are looked up the same way.
    EXPECT_NE(window->renderer().glTexture("Road_Main"), 0u);
    EXPECT_EQ(window->renderer().glTexture("no such texture"), 0u);
}

TEST_F(GameWindowTest, LayerCullDistancesHideFarObjects) {
    MeshRenderer& far = add("Far", MeshKind::Box, {0, 2, 40}, Vec3(4.0f), {1, 1, 1, 1});
    far.gameObject().layer = 3;
    frame();
    EXPECT_GT(pixelAt({0, 2, 38}).r, 50);
    // The box's near face is at z 38, about 48 units from the camera at z -10. A limit of 30 for
    // its layer drops it, and the blue background, with no red, shows instead.
    camera->layerCullDistances[3] = 30;
    frame();
    EXPECT_EQ(pixelAt({0, 2, 38}).r, 0);
}

TEST_F(GameWindowTest, EmissionGlowsAndTextureOffsetsScroll) {
    // Unlit by any light, a black box shows only its emission.
    MeshRenderer& lamp = add("Lamp", MeshKind::Box, {-3, 2, 0}, Vec3(1.5f), Color::black());
    lamp.sharedMaterial()->setEmissionColor({1, 1, 0, 1});
    lamp.sharedMaterial()->setEmissionEnabled(true);
    // A checker board facing the camera; a shift of one square swaps light and dark.
    MeshRenderer& board = add("Board", MeshKind::Box, {2.5f, 2, 0}, {4, 4, 0.1f}, Color::white());
    board.sharedMaterial()->setMainTexture("checker");
    frame();
    // The lamp is 1.5 deep around z 0, so this is the middle of its face toward the camera.
    const Rgb glow = pixelAt({-3, 2, -0.75f});
    EXPECT_GT(glow.r, 200);
    EXPECT_GT(glow.g, 200);
    EXPECT_LT(glow.b, 60);
    const Vec3 spot{2.75f, 2.25f, -0.05f};  // the middle of one square
    const int before = pixelAt(spot).sum();
    // An eighth of the texture is 0.5 units on a board 4 wide, the width of one square.
    board.sharedMaterial()->setMainTextureOffset({0.125f, 0});
    frame();
    const int after = pixelAt(spot).sum();
    EXPECT_GT(std::abs(after - before), 60) << before << " then " << after;
}

TEST_F(GameWindowTest, ScreenshotsAreTopDownPngsAndF12SavesOneInTheDataFolder) {
    add("Ground", MeshKind::Plane, {0, 0, 0}, {200, 1, 200}, {1, 0, 0, 1});
    frame();
    const auto file = dir / "shot.png";
    ASSERT_TRUE(window->screenshot(file));
    int w = 0, h = 0, channels = 0;
    // Asking for 3 channels fixes the layout at three bytes a pixel, which the offsets below rely
    // on.
    unsigned char* png = stbi_load(file.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    EXPECT_EQ(png[2], 255) << "the top row is the sky";
    const unsigned char* bottom = png + std::size_t((h - 1) * w * 3);
    EXPECT_GT(bottom[0], 50) << "the bottom row is the red ground";
    EXPECT_EQ(bottom[2], 0);
    stbi_image_free(png);

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F12;
    // The key press only waits in SDL's queue until the next frame() handles it, so the folder is
    // checked after that call.
    SDL_PushEvent(&e);
    frame();
    const auto folder = dir / "data" / "screenshots";
    ASSERT_TRUE(std::filesystem::exists(folder));
    // The earlier shot.png went to the scratch folder itself, so the single entry here is the one
    // F12 saved.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(GameWindowTest, QuittingEndsTheLoopWithoutAnotherTick) {
    frame();
    const auto frames = world.time().frameCount;
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(window->frame(1.0f / 60));
    EXPECT_EQ(world.time().frameCount, frames);
    // No new event is queued, so this checks that the window remembers it was told to quit.
    EXPECT_FALSE(window->frame(1.0f / 60));
}

}  // namespace
}  // namespace cc::render
