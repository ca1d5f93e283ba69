// The phone's vehicle list drawn over the gameplay world: each tile shows its
// vehicle's paint. Skipped without a display. With CITYCRUISE_PHONE_SHOT set
// to a file name, the frame is also saved there as a PNG, for a look at it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "character/PhoneManager.h"
#include "content/game_scenes.h"
#include "content/gameplay/catalogue.h"
#include "platform/ui.h"
#include "render/gl/gl.h"
#include "render/window/game_window.h"
#include "tests/platform/temp_dir.h"
#include "tests/render/hidden_window.h"

namespace cc::render {
namespace {

constexpr int kW = 1280, kH = 720;

TEST(PhoneScreen, TheVehicleListShowsEachVehiclesPaint) {
    cc::testing::TempDir dir;
    World world;
    WindowOptions o = cc::testing::hiddenWindowOptions(kW, kH, dir.path());
    GameWindow window(world, o);
    if (!window.ok()) GTEST_SKIP() << window.error();
    ASSERT_TRUE(registerGameScenes(world));
    world.loadSceneNow("Gameplay");
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(window.frame(1.0f / 60));
    PhoneManager* phone = PhoneManager::instance;
    ASSERT_NE(phone, nullptr);
    phone->OpenPhone();
    phone->ShowCarPanel();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window.frame(1.0f / 60));

    std::string error;
    const auto catalogue = loadGameplayCatalogue(defaultCatalogueDir(), error);
    ASSERT_TRUE(catalogue) << error;
    // Tile i's paint strip, on the 1920 x 1080 canvas drawn at the window's size.
    const float scale = float(window.drawableWidth()) / 1920.0f;
    for (int i : {0, 7, 20, 42, 45, 47}) {
        GameObject* strip =
            world.resolve("Phone/mainScreen/CarPanel/Vehicle_" + std::to_string(i) + "/Paint");
        ASSERT_NE(strip, nullptr) << i;
        const Rect r = screenRect(*strip);
        const float x = r.x + r.width / 2, y = r.y + r.height / 2;
        unsigned char p[4] = {};
        glReadPixels(int(x * scale), window.drawableHeight() - 1 - int(y * scale), 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, p);
        const PhoneVehicles& v = catalogue->phone;
        Color paint = v.helicopter.helicopter.paint;
        if (i < PhoneManager::kCars)
            paint = v.cars[size_t(i)].car.paint;
        else if (i < PhoneManager::kHelicopter)
            paint = v.bikes[size_t(i - PhoneManager::kCars)].bike.paint;
        EXPECT_NEAR(p[0], paint.r * 255, 12) << "tile " << i;
        EXPECT_NEAR(p[1], paint.g * 255, 12) << "tile " << i;
        EXPECT_NEAR(p[2], paint.b * 255, 12) << "tile " << i;
    }
    if (const char* shot = std::getenv("CITYCRUISE_PHONE_SHOT")) {
        EXPECT_TRUE(window.screenshot(shot));
    }
}

}  // namespace
}  // namespace cc::render
