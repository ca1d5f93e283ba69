// The HUD in the window over the gameplay scene: keys fade the driving buttons
// (still clickable), the mouse brings them back, the setting keeps them; a
// running level's finish is the goal, at the distance the car stands from it.
// Skipped without a display (run under xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "content/game_scenes.h"
#include "gameplay/GameController.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "render/ui/hud_rules.h"
#include "render/ui/ui_layout.h"
#include "render/window/game_window.h"
#include "tests/platform/temp_dir.h"
#include "tests/render/hidden_window.h"

namespace cc::render {
namespace {

constexpr int kW = 1280, kH = 720;

struct HudWindow {
    cc::testing::TempDir dir;
    World world;
    std::unique_ptr<GameWindow> window;
    GameController* gc = nullptr;

    explicit HudWindow(bool alwaysShowControls = false) {
        std::string error;
        EXPECT_TRUE(registerGameScenes(world, &error)) << error;
        WindowOptions o = cc::testing::hiddenWindowOptions(kW, kH, dir.path());
        o.settings.alwaysShowControls = alwaysShowControls;
        window = std::make_unique<GameWindow>(world, o);
        if (!window->ok()) return;
        world.loadSceneNow("Gameplay");
        frames(5);
        gc = GameController::instance;
    }
    bool ok() const { return window && window->ok(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(window->frame(1.0f / 60));
    }
    void push(SDL_Event e) {
        e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&e);
    }
    void key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        push(e);
    }
    void mouseMove(int x, int y, int dx) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        push(e);
    }
    // A key tapped: held one frame, then let go.
    void tap(SDL_Keycode sym) {
        key(sym, true);
        frames(1);
        key(sym, false);
        frames(1);
    }
    void enterCar() {
        GameObject* enter = world.resolve("EnterBtn");
        ASSERT_TRUE(enter);
        ASSERT_TRUE(enter->getComponent<Button>()->click());
        frames(2);
        ASSERT_TRUE(gc->inCar);
    }
    // The control a click at the centre of `path` would reach.
    Selectable* clickTarget(const char* path) {
        GameObject* o = world.resolve(path);
        EXPECT_TRUE(o) << path;
        const Vec2 size(kW, kH);
        const Rect r = windowRect(*o, size);
        return hitTest(world, size, {r.x + r.width / 2, r.y + r.height / 2}).control;
    }
    void shot(const char* name) {
        // Screenshots for looking at by eye: HUD_SHOTS=folder.
        if (const char* folder = std::getenv("HUD_SHOTS"))
            window->screenshot(std::filesystem::path(folder) / name);
    }
};

#define SKIP_WITHOUT_DISPLAY(f) \
    if (!(f).ok()) GTEST_SKIP() << (f).window->error()

TEST(HudWindow, KeysFadeTheDrivingButtonsStillClickableAndTheMouseBringsThemBack) {
    HudWindow f;
    SKIP_WITHOUT_DISPLAY(f);
    ASSERT_TRUE(f.gc);
    f.enterCar();
    EXPECT_EQ(f.window->hud().controlAlpha(), 1.0f);

    f.tap(SDLK_w);
    f.frames(60);
    EXPECT_EQ(f.window->hud().controlAlpha(), ControlFade::kHiddenAlpha);
    f.shot("keys_faded.png");
    // Faded, a click still lands on them.
    Selectable* gas = f.clickTarget("RaceBtn");
    ASSERT_TRUE(gas);
    EXPECT_EQ(&gas->gameObject(), f.world.resolve("RaceBtn"));

    f.mouseMove(640, 360, 40);
    f.frames(30);
    EXPECT_EQ(f.window->hud().controlAlpha(), 1.0f);

    // F3 shows and hides the frame rate, and says nothing about the hands.
    EXPECT_FALSE(f.window->hud().frameRateShown());
    f.tap(SDLK_F3);
    EXPECT_TRUE(f.window->hud().frameRateShown());
    f.frames(60);
    EXPECT_EQ(f.window->hud().controlAlpha(), 1.0f);
    f.tap(SDLK_F3);
    EXPECT_FALSE(f.window->hud().frameRateShown());
}

TEST(HudWindow, TheDrivingButtonsAreTheCarsBikesAndHelicoptersPadsOnly) {
    HudWindow f;
    SKIP_WITHOUT_DISPLAY(f);
    ASSERT_TRUE(f.gc);
    DrivingButtons driving;
    driving.refresh(f.gc);
    const struct {
        const char* path;
        bool driving;
    } cases[] = {
        {"RaceBtn", true},      {"LeftBtn", true},      {"NosFill", true},  // the nitro's gauge
        {"BikeThrottle", true}, {"BikeLeft", true},     {"HeliForward", true},
        {"HeliUp", true},       {"JumpBtn", false},     {"BikeExitBtn", false},
        {"PauseBtn", false},    {"HeliExitBtn", false}, {"SteeringWheel", true},
    };
    for (const auto& c : cases) {
        const GameObject* o = f.world.resolve(c.path);
        ASSERT_TRUE(o) << c.path;
        EXPECT_EQ(driving.contains(*o), c.driving) << c.path;
    }
}

TEST(HudWindow, TheSettingKeepsTheDrivingButtonsOn) {
    HudWindow f(/*alwaysShowControls=*/true);
    SKIP_WITHOUT_DISPLAY(f);
    ASSERT_TRUE(f.gc);
    f.enterCar();
    f.tap(SDLK_w);
    f.frames(60);
    EXPECT_EQ(f.window->hud().controlAlpha(), 1.0f);
}

TEST(HudWindow, TheRunningLevelsFinishIsTheGoalAtTheCarsDistance) {
    HudWindow f;
    SKIP_WITHOUT_DISPLAY(f);
    ASSERT_TRUE(f.gc);
    f.frames(1);
    EXPECT_FALSE(f.window->hud().goal());  // free roaming: nothing to point at
    f.enterCar();
    f.gc->ActiveLevel(1);
    f.frames(3);
    const auto& goal = f.window->hud().goal();
    ASSERT_TRUE(goal);
    GameObject* bay = f.world.resolve("Levels/Level_1/ParkingBay_0");
    ASSERT_TRUE(bay);
    EXPECT_EQ(goal->kind, GoalKind::ParkingBay);
    EXPECT_EQ(goal->target.get(), &bay->transform());
    const CarController* car = VehicleSceneManager::find(f.world)->activePlayerVehicle();
    ASSERT_TRUE(car);
    const Vec3 a = car->transform().position(), b = bay->transform().position();
    EXPECT_NEAR(goal->distance, std::hypot(a.x - b.x, a.z - b.z), 0.5f);
    f.shot("level_goal.png");
    if (std::getenv("HUD_SHOTS")) {
        // Under way, by keys: the dial reads, the buttons have faded.
        f.key(SDLK_w, true);
        f.frames(150);
        f.shot("level_driving.png");
        f.key(SDLK_w, false);
        f.frames(1);
    }
}

}  // namespace
}  // namespace cc::render
