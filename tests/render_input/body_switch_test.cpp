// The window's keys in the gameplay scene: F gets in and out of the car, onto
// and off the bike, into and out of the helicopter; whatever is held when the
// body changes (a key, the mouse on a driving button) lets go, and a key
// still down acts again only once pressed again.
#include <gtest/gtest.h>

#include "content/game_scenes.h"
#include "gameplay/GameController.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "render/input/input_layer.h"
#include "tests/platform/temp_dir.h"
#include "tests/render_input/sdl_harness.h"
#include "tests/render_input/ui_scene.h"

namespace cc {
namespace {

using testing::SdlHarness;

constexpr Vec2 kWindow{float(SdlHarness::kWidth), float(SdlHarness::kHeight)};

struct GameWindow {
    SdlHarness sdl;
    World world;
    testing::TempDir config;
    std::unique_ptr<render::InputLayer> input;
    std::unique_ptr<render::UiLayer> ui;
    GameController* gc = nullptr;

    GameWindow() {
        if (!sdl.ready()) return;
        std::string error;
        EXPECT_TRUE(registerGameScenes(world, &error)) << error;
        world.loadSceneNow("Gameplay");
        input = render::makeInputLayer(render::InputOptions{config.path(), false});
        ui = render::makeUiLayer();
        frames(5);
        gc = GameController::instance;
    }
    void frames(int n) { sdl.frames(world, *input, *ui, n); }
    void tapF() {
        sdl.key(SDLK_f, true);
        frames(1);
        sdl.key(SDLK_f, false);
        frames(2);
    }
    std::string body() const {
        return gc->inCar ? "car" : gc->InBike ? "bike" : gc->InHeli ? "heli" : "foot";
    }
    void walkTo(Vec3 p) {
        GameObject& c = *gc->CharPlayer;
        if (auto* rb = c.getComponent<Rigidbody>()) rb->setPosition(p);
        c.transform().setPosition(p);
        frames(5);
    }
    Button& button(const char* name) {
        GameObject* o = world.resolve(name);
        EXPECT_TRUE(o) << name;
        return *o->getComponent<Button>();
    }
    Vec2 at(const char* name) { return testing::UiScene::centre(*world.resolve(name), kWindow); }
};

#define SKIP_WITHOUT_DISPLAY(f) \
    if (!(f).sdl.ready()) GTEST_SKIP() << (f).sdl.skipReason()

TEST(BodySwitch, FTakesThePlayerInAndOutOfEveryBody) {
    GameWindow f;
    SKIP_WITHOUT_DISPLAY(f);
    ASSERT_TRUE(f.gc);
    f.tapF();
    EXPECT_EQ(f.body(), "car");
    f.tapF();
    EXPECT_EQ(f.body(), "foot");

    f.walkTo({-34.3f, 0, 40});
    f.tapF();
    EXPECT_EQ(f.body(), "bike");
    f.tapF();
    EXPECT_EQ(f.body(), "foot");

    f.walkTo({-53.6f, 0, 35});
    f.tapF();
    EXPECT_EQ(f.body(), "heli");
    f.tapF();
    EXPECT_EQ(f.body(), "foot");
}

TEST(BodySwitch, NothingHeldCarriesIntoTheNextBody) {
    GameWindow f;
    SKIP_WITHOUT_DISPLAY(f);
    ASSERT_TRUE(f.gc);
    Input& in = f.world.input();

    // Walking forward with W, F gets in: the car's gas is not held by it.
    f.sdl.key(SDLK_w, true);
    f.frames(2);
    ASSERT_FLOAT_EQ(in.getAxis("Vertical"), 1.0f);
    f.tapF();
    ASSERT_EQ(f.body(), "car");
    Button& gas = f.button("RaceBtn");
    EXPECT_FALSE(gas.isPressed());
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 0.0f);
    EXPECT_FALSE(in.getKey(KeyCode::W));
    // Pressed again, it drives.
    f.sdl.key(SDLK_w, false);
    f.sdl.key(SDLK_w, true);
    f.frames(2);
    EXPECT_TRUE(gas.isPressed());

    // Gas held by the key and the brake by the mouse, F gets out: both let
    // go, and the character does not walk off by the key still down.
    Button& brake = f.button("BrakeBtn");
    f.sdl.mouseButton(f.at("BrakeBtn"), true);
    f.frames(2);
    ASSERT_TRUE(brake.isPressed());
    f.tapF();
    ASSERT_EQ(f.body(), "foot");
    EXPECT_FALSE(gas.isPressed() || brake.isPressed());
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 0.0f);
    EXPECT_FALSE(in.getMouseButton(0));
    // The late ups click nothing and leave nothing behind.
    f.sdl.key(SDLK_w, false);
    f.sdl.mouseButton(f.at("BrakeBtn"), false);
    f.frames(2);
    EXPECT_EQ(f.body(), "foot");

    // Onto the bike with the handbrake key down: the bike's stays up.
    f.walkTo({-34.3f, 0, 40});
    f.sdl.key(SDLK_SPACE, true);
    f.frames(1);
    f.tapF();
    ASSERT_EQ(f.body(), "bike");
    EXPECT_FALSE(f.button("BikeHandbrake").isPressed());
    f.sdl.key(SDLK_SPACE, false);
    f.frames(1);
    f.sdl.key(SDLK_SPACE, true);
    f.frames(2);
    EXPECT_TRUE(f.button("BikeHandbrake").isPressed());
    f.sdl.key(SDLK_SPACE, false);
    f.frames(1);
    f.tapF();
    EXPECT_EQ(f.body(), "foot");
}

// The desktop's steering keys steer under each scheme: they hold the arrows,
// turn the on-screen wheel, or lean the device for the tilt.
TEST(BodySwitch, SteeringKeysSteerTheCarUnderEveryScheme) {
    GameWindow f;
    SKIP_WITHOUT_DISPLAY(f);
    ASSERT_TRUE(f.gc);
    f.tapF();
    ASSERT_EQ(f.body(), "car");
    CarController* car = VehicleSceneManager::of(f.world).activePlayerVehicle();
    ASSERT_TRUE(car);
    for (int scheme : {0, 1, 2}) {
        SCOPED_TRACE(scheme);
        f.gc->control_Change(scheme);
        f.frames(2);
        f.sdl.key(SDLK_d, true);
        f.frames(20);
        EXPECT_GT(car->input().steer, 0.9f);
        f.sdl.key(SDLK_d, false);
        f.frames(20);
        EXPECT_NEAR(car->input().steer, 0.0f, 0.01f);
    }
}

// A restart puts the player back on foot: a key held through it lets go too.
TEST(BodySwitch, ASceneLoadLetsGoOfWhatWasHeld) {
    GameWindow f;
    SKIP_WITHOUT_DISPLAY(f);
    f.sdl.key(SDLK_w, true);
    f.frames(2);
    ASSERT_FLOAT_EQ(f.world.input().getAxis("Vertical"), 1.0f);
    f.world.loadSceneNow("Gameplay");
    f.frames(2);
    EXPECT_FLOAT_EQ(f.world.input().getAxis("Vertical"), 0.0f);
    EXPECT_FALSE(f.world.input().getKey(KeyCode::W));
}

}  // namespace
}  // namespace cc
