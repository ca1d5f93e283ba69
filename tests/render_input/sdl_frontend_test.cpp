// The desktop front end with real SDL events in a hidden window: mouse and
// keys reach UI buttons and held driving controls, text reaches fields, focus
// loss lets go, and the UI draws where its rectangles say.
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "platform/input.h"
#include "render/input/input_layer.h"
#include "tests/platform/temp_dir.h"
#include "tests/render_input/sdl_harness.h"
#include "tests/render_input/ui_scene.h"

namespace cc {
namespace {

using testing::SdlHarness;
using testing::UiScene;

// Taken from the harness, so button centres are worked out for the same size that frame() draws
// at.
constexpr Vec2 kWindow{float(SdlHarness::kWidth), float(SdlHarness::kHeight)};

// Keeps each pause call in order, so a test can check how many came as well as which: {true,
// false} is one pause and one resume.
class PauseProbe : public Behaviour {
    CC_COMPONENT(PauseProbe)
  public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// The scene, the layers and the window, with an empty config folder unless a test writes one.
struct Frontend {
    // The harness comes first so that it is built first and destroyed last. The layers below go
    // while the GL and ImGui contexts still exist.
    SdlHarness sdl;
    UiScene scene;
    testing::TempDir config;
    std::unique_ptr<render::InputLayer> input;
    std::unique_ptr<render::UiLayer> ui;

    // Without a display the constructor stops early and leaves input and ui null. frame()
    // dereferences both, so a test has to run SKIP_WITHOUT_DISPLAY before its first frame.
    explicit Frontend(render::InputOptions options = {}) {
        if (!sdl.ready()) return;
        // Replaces whatever folder the caller passed, so a test's key map comes from its own
        // temporary folder.
        options.configDir = config.path();
        input = render::makeInputLayer(options);
        ui = render::makeUiLayer();
    }
    void frame(std::vector<unsigned char>* pixels = nullptr) {
        sdl.frame(scene.world, *input, *ui, pixels);
    }
    void frames(int n) { sdl.frames(scene.world, *input, *ui, n); }
    Vec2 at(const Component& c) const { return UiScene::centre(c.gameObject(), kWindow); }
};

// A macro and not a function because GTEST_SKIP returns from the function it stands in, which has
// to be the test body itself.
#define SKIP_WITHOUT_DISPLAY(f) \
    if (!(f).sdl.ready()) GTEST_SKIP() << (f).sdl.skipReason()

TEST(SdlFrontend, MouseClicksAButtonAndHoldsTheThrottle) {
    Frontend f;
    SKIP_WITHOUT_DISPLAY(f);
    f.frame();
    // Press and release are queued together and reach the input layer in one pump, so a click
    // shorter than a frame has to count.
    f.sdl.mouseButton(f.at(f.scene.ok), true);
    f.sdl.mouseButton(f.at(f.scene.ok), false);
    f.frame();
    EXPECT_EQ(f.scene.counter.hits, 1);
    // The harness cuts event coordinates to int, which for positive positions is the same as
    // floor.
    EXPECT_EQ(f.scene.world.input().mousePosition(), glm::floor(f.at(f.scene.ok)));  // whole pixels

    f.sdl.mouseButton(f.at(f.scene.throttle), true);
    f.frame();
    // One step above and five here make 6/60 = 0.1 s of holding. The pedal climbs gradually, so
    // the check only asks for a clear rise; ten more steps are enough to reach the full 1.0.
    f.frames(5);
    EXPECT_TRUE(f.scene.throttle.isPressed());
    const float risen = f.scene.pedal.input;
    EXPECT_GT(risen, 0.3f);
    f.frames(10);
    EXPECT_FLOAT_EQ(f.scene.pedal.input, 1.0f);
    f.sdl.mouseButton(f.at(f.scene.throttle), false);
    f.frames(15);
    EXPECT_FALSE(f.scene.throttle.isPressed());
    EXPECT_FLOAT_EQ(f.scene.pedal.input, 0.0f);
    EXPECT_EQ(f.scene.counter.hits, 1);  // the throttle's release clicked only the throttle
}

TEST(SdlFrontend, KeysHoldAndTapControlsThroughTheKeyMap) {
    Frontend f;
    SKIP_WITHOUT_DISPLAY(f);
    testing::writeAll(f.config / "keymap.json",
                      R"({"pause": {"keys": ["P"], "controls": ["OkBtn"]}})");
    // Frontend has already made a layer over the empty folder, so it is made again now that the
    // file exists. The file names only "pause", yet W still drives below: the default bindings
    // stay beside those from the file.
    f.input = render::makeInputLayer(render::InputOptions{f.config.path(), {}});
    f.frame();

    f.sdl.key(SDLK_w, true);
    f.frames(6);
    Input& in = f.scene.world.input();
    EXPECT_TRUE(f.scene.throttle.isPressed());
    EXPECT_TRUE(in.getKey(KeyCode::W));
    // One held key shows up in three places: the throttle button, the raw key state and the axis.
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 1.0f);
    EXPECT_GT(f.scene.pedal.input, 0.3f);
    f.sdl.key(SDLK_w, false);
    f.frames(15);
    EXPECT_FALSE(f.scene.throttle.isPressed());
    EXPECT_FLOAT_EQ(f.scene.pedal.input, 0.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 0.0f);

    // A tap on the file's key clicks the file's control.
    f.sdl.key(SDLK_p, true);
    // Down and up wait in the same queue, so the tap starts and ends within one frame and must
    // still click once.
    f.sdl.key(SDLK_p, false);
    f.frame();
    EXPECT_EQ(f.scene.counter.hits, 1);
    f.sdl.key(SDLK_LEFT, true);
    f.frame();
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -1.0f);
}

TEST(SdlFrontend, FocusLossLetsGoOfEverythingAndPausesWhenAsked) {
    // Frontend fills in the empty first field. The second, true, asks for the pause; the next test
    // leaves it at its default.
    Frontend f(render::InputOptions{{}, true});
    SKIP_WITHOUT_DISPLAY(f);
    PauseProbe& probe = f.scene.world.createObject("Probe").addComponent<PauseProbe>();
    f.frame();
    f.sdl.key(SDLK_w, true);
    f.sdl.mouseButton(f.at(f.scene.ok), true);
    f.frames(3);
    // Asserted, because the checks after the focus loss would prove nothing if neither control had
    // been held.
    ASSERT_TRUE(f.scene.throttle.isPressed());
    ASSERT_TRUE(f.scene.ok.isPressed());

    f.sdl.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // No key or button release has been sent at this point, so the focus event alone must free the
    // controls. The 15 steps give the pedal time to fall back to zero.
    f.frames(15);
    EXPECT_FALSE(f.scene.throttle.isPressed());
    EXPECT_FALSE(f.scene.ok.isPressed());
    EXPECT_FALSE(f.scene.world.input().getKey(KeyCode::W));
    EXPECT_FALSE(f.scene.world.input().getMouseButton(0));
    EXPECT_FLOAT_EQ(f.scene.pedal.input, 0.0f);
    // One call over fifteen frames: the pause is reported on the change and not once per frame.
    EXPECT_THAT(probe.calls, ::testing::ElementsAre(true));

    // The ups arriving late, after the focus is back, click nothing.
    f.sdl.windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    f.sdl.key(SDLK_w, false);
    f.sdl.mouseButton(f.at(f.scene.ok), false);
    f.frame();
    EXPECT_THAT(probe.calls, ::testing::ElementsAre(true, false));
    // This release lands on the same button that took the press, which would be a click if the
    // hold had outlived the focus loss.
    EXPECT_EQ(f.scene.counter.hits, 0);
}

TEST(SdlFrontend, FocusLossDoesNotPauseByDefault) {
    Frontend f;
    SKIP_WITHOUT_DISPLAY(f);
    PauseProbe& probe = f.scene.world.createObject("Probe").addComponent<PauseProbe>();
    f.frame();
    f.sdl.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    f.sdl.windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    f.frame();
    EXPECT_TRUE(probe.calls.empty());
}

TEST(SdlFrontend, TypedTextGoesToTheFocusedFieldAndNotToTheCar) {
    Frontend f;
    SKIP_WITHOUT_DISPLAY(f);
    GameObject& o = f.scene.world.createObject("Name", &f.scene.canvasObject.transform());
    // Canvas units on a 1920 wide layout. At 1280 the scale is 2/3, so x runs from about 66.7 to
    // 466.7 in the window.
    o.addComponent<RectTransform>().rect = {100, 800, 600, 80};
    InputField& field = o.addComponent<InputField>();
    field.onEndEdit.addListener(f.scene.counter, "TakeText");
    f.frame();
    f.sdl.mouseButton(f.at(field), true);
    f.sdl.mouseButton(f.at(field), false);
    f.frame();
    // The rest depends on the field having focus; without it W would go to the throttle.
    ASSERT_TRUE(field.isFocused());

    f.sdl.key(SDLK_w, true);  // the key event and its text both arrive
    f.sdl.text("Wé");
    f.sdl.key(SDLK_w, false);
    // Backspace must remove the whole é, which is two bytes in UTF-8. That leaves "W", and "in"
    // then makes "Win"; dropping a single byte would leave a broken character and fail the
    // comparison.
    f.sdl.key(SDLK_BACKSPACE, true);
    f.sdl.key(SDLK_BACKSPACE, false);
    f.sdl.text("in");
    f.frames(3);
    EXPECT_EQ(field.text(), "Win");
    EXPECT_FALSE(f.scene.throttle.isPressed());
    EXPECT_FLOAT_EQ(f.scene.pedal.input, 0.0f);

    // Return ends the edit, and that fires onEndEdit, which hands the text to the counter.
    f.sdl.key(SDLK_RETURN, true);
    f.frame();
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(f.scene.counter.lastText, "Win");
}

// ---- drawing ------------------------------------------------------------------------------------

struct Pixel {
    int r, g, b;
};

// Takes a point in window pixels with y counted down from the top, the same space as Frontend::at.
// The point must lie inside the window, as the index is not clamped.
Pixel pixelAt(const std::vector<unsigned char>& px, Vec2 p) {
    // GL rows run bottom up.
    const std::size_t row = std::size_t(SdlHarness::kHeight - 1 - int(p.y));
    // Four bytes per pixel, with alpha left out of the result. For (166, 366) the row is 719 - 366
    // = 353 and the index (353 * 1280 + 166) * 4 = 1808024.
    const std::size_t i = (row * SdlHarness::kWidth + std::size_t(p.x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

// Compares channel by channel; the tolerance takes up rounding in blending and in the conversion
// to bytes.
bool near(Pixel a, Pixel b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST(SdlFrontend, DrawsImagesFillsTextsAndGroupsWhereTheyBelong) {
    Frontend f;
    SKIP_WITHOUT_DISPLAY(f);
    UiScene& s = f.scene;
    Transform& canvas = s.canvasObject.transform();
    auto object = [&](const char* name, Rect r) -> GameObject& {
        GameObject& o = s.world.createObject(name, &canvas);
        o.addComponent<RectTransform>().rect = r;
        return o;
    };
    // A gauge half full from the left, a faded panel, and a label with a coloured word.
    Image& gauge = object("Gauge", {100, 500, 600, 100}).addComponent<Image>();
    gauge.color = {1, 0, 0, 1};
    gauge.type = ImageType::Filled;
    gauge.fillMethod = FillMethod::Horizontal;
    // The gauge spans x 100 to 700, so the fill ends at 400. The samples at 250 and 550 sit well
    // inside either half.
    gauge.setFillAmount(0.5f);
    GameObject& faded = object("Faded", {800, 500, 300, 100});
    faded.addComponent<Image>().color = {1, 1, 1, 1};
    faded.addComponent<CanvasGroup>().alpha = 0.5f;
    Image& ring = object("Ring", {1200, 100, 300, 300}).addComponent<Image>();
    ring.color = {0, 1, 0, 1};
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.setFillAmount(0.25f);  // from the bottom, clockwise: the lower left quarter
    Text& label = object("Label", {100, 700, 1000, 120}).addComponent<Text>();
    label.text = "Coins <color=yellow>500</color>";
    label.fontSize = 80;
    // Switched off so that the background can be checked where it would be drawn.
    s.throttle.gameObject().setActive(false);
    // Only created here. play() is called after the pixel checks, which keeps them apart from the
    // burst.
    s.world.createObject("Burst", &canvas).addComponent<UIParticleBurst>();

    std::vector<unsigned char> px;
    f.frame(&px);
    // The harness's clear colour in bytes: 0.1 * 255 rounds to 26 and 0.12 * 255 to 31.
    const Pixel background{26, 26, 31};
    // 1280 / 1920 = 2/3 turns canvas units into window pixels. One factor serves both axes because
    // 720 / 1080 is the same, so (250, 550) lands near (166.7, 366.7).
    const float k = kWindow.x / 1920.0f;
    auto at = [k](float x, float y) { return Vec2(x * k, y * k); };
    EXPECT_TRUE(near(pixelAt(px, f.at(s.ok)), {51, 153, 230})) << "OK button";
    EXPECT_TRUE(near(pixelAt(px, at(250, 550)), {255, 0, 0})) << "filled half of the gauge";
    EXPECT_TRUE(near(pixelAt(px, at(550, 550)), background)) << "empty half of the gauge";
    // White at half alpha over the background: (255 + 26) / 2 is about 140 and (255 + 31) / 2 =
    // 143.
    EXPECT_TRUE(near(pixelAt(px, at(950, 550)), {140, 140, 143})) << "panel at half alpha";
    // The ring's centre is (1350, 250), so this point is 90 left and 90 below it, and the next one
    // mirrors it to the right.
    EXPECT_TRUE(near(pixelAt(px, at(1260, 340)), {0, 255, 0})) << "ring's filled quarter";
    EXPECT_TRUE(near(pixelAt(px, at(1440, 340)), background)) << "ring's empty part";
    EXPECT_TRUE(near(pixelAt(px, f.at(s.throttle)), background)) << "inactive throttle";

    // The coloured word shows yellow somewhere in the label, the rest white.
    int yellow = 0, white = 0;
    for (int y = int(700 * k); y < int(820 * k); ++y)
        for (int x = int(100 * k); x < int(1100 * k); ++x) {
            const Pixel p = pixelAt(px, {float(x), float(y)});
            // Each test adds 0 or 1. Blue tells the two colours apart, so no pixel counts twice,
            // and darker edge pixels count for neither.
            yellow += p.r > 200 && p.g > 200 && p.b < 60;
            white += p.r > 200 && p.g > 200 && p.b > 200;
        }
    // Counting over the label's box avoids relying on where the font puts each glyph.
    EXPECT_GT(yellow, 200);
    EXPECT_GT(white, 200);

    // For the screenshot: a labelled button, a slider, a focused field and a
    // burst in flight over a dimmed panel.
    GameObject& okLabel = s.world.createObject("Label", &s.ok.transform());
    Text& okText = okLabel.addComponent<Text>();
    okText.text = "<b>OK</b>";
    okText.fontSize = 60;
    okText.alignment = TextAnchor::MiddleCenter;
    object("Volume", {1200, 500, 600, 60}).addComponent<Slider>().setValue(0.7f);
    InputField& field = object("Name", {1200, 650, 600, 90}).addComponent<InputField>();
    field.placeholder = "Your name";
    field.focus();
    field.type("Ace");
    s.world.resolve("Burst")->getComponent<UIParticleBurst>()->play();
    // Ten steps carry the burst about 1/6 s on. They read nothing back; the extra frame after them
    // refills px for the picture.
    f.frames(10);
    f.frame(&px);
    // The file is written only when the variable is set; otherwise these last frames are just
    // drawn.
    if (const char* path = std::getenv("CITYCRUISE_UI_SCREENSHOT")) {
        // The pixels start with the bottom row while a PNG starts with the top one. The setting is
        // global to stb and stays on for later writes.
        stbi_flip_vertically_on_write(1);
        EXPECT_TRUE(stbi_write_png(path, SdlHarness::kWidth, SdlHarness::kHeight, 4, px.data(),
                                   SdlHarness::kWidth * 4));
    }
}

}  // namespace
}  // namespace cc
