// The gameplay scene's car HUD: driving buttons the input reader reads, the
// nitro wired to the throttle and its gauge, the brake lighting the driven
// car's brake lights, the car-condition panels reaching HealthManager, and
// the minimap with a camera per body, only the driven car's drawing.
#include <gtest/gtest.h>

#include "character/HealthManager.h"
#include "character/PlayerStats.h"
#include "content/game_scenes.h"
#include "gameplay/GameController.h"
#include "platform/engine.h"
#include "platform/minimap.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "vehicle_hud/TouchButtonController.h"

namespace cc {
namespace {

class VehicleHudSceneTest : public ::testing::Test {
  protected:
    VehicleHudSceneTest() {
        std::string error;
        EXPECT_TRUE(registerGameScenes(world, &error)) << error;
        world.loadSceneNow("Gameplay");
        frames(3);
        // The player starts on foot beside the chosen car: get in, so its HUD is up.
        if (GameController::instance) GameController::instance->EnterCar();
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(1.0f / 50);
    }
    TouchButtonController* control(const char* name) {
        GameObject* o = world.resolve(std::string("Hud/MyCanvas/") + name);
        return o ? o->getComponent<TouchButtonController>() : nullptr;
    }
    World world;
};

TEST_F(VehicleHudSceneTest, DrivingButtonsAreTouchControlsTheReaderReads) {
    GameObject* canvas = world.resolve("Hud/MyCanvas");
    ASSERT_TRUE(canvas);
    auto* reader = canvas->getComponent<MobileInputReader>();
    ASSERT_TRUE(reader);
    // Named as the desktop key map finds them.
    EXPECT_EQ(reader->throttle.get(), control("RaceBtn"));
    EXPECT_EQ(reader->brake.get(), control("BrakeBtn"));
    // The arrows are the touch steering set, hidden under the other two schemes.
    EXPECT_EQ(reader->left.get(), control("controls_0/LeftBtn"));
    EXPECT_EQ(reader->right.get(), control("controls_0/RightBtn"));
    EXPECT_EQ(reader->handbrake.get(), control("HandBrakeBtn"));
    TouchButtonController* nitro = control("NosBtn");
    ASSERT_TRUE(nitro);
    EXPECT_EQ(reader->nitro.get(), nitro);
    EXPECT_TRUE(nitro->NosBtn);
    EXPECT_EQ(nitro->RaceBtn.get(), &control("RaceBtn")->gameObject());
    EXPECT_EQ(nitro->NosButtn.get(), &nitro->gameObject());
    ASSERT_TRUE(nitro->NosFill);
    EXPECT_TRUE(nitro->NosFill->gameObject().getComponent<NitroGauge>());
    EXPECT_EQ(nitro->NosFill->type, ImageType::Filled);

    // A held throttle reaches the reader as a pedal.
    Button* gas = control("RaceBtn")->button.get();
    ASSERT_TRUE(gas);
    gas->pointerDown();
    frames(15);
    EXPECT_GT(reader->throttle->pedal(), 0.9f);
    gas->pointerUp();
    frames(15);
    EXPECT_LT(reader->throttle->pedal(), 0.1f);
}

TEST_F(VehicleHudSceneTest, ThrottleLetGoDuringANitroStaysDownUntilTheNitroEnds) {
    world.prefs().setInt("NOS", 1);
    TouchButtonController* gas = control("RaceBtn");
    TouchButtonController* nitro = control("NosBtn");
    ASSERT_TRUE(gas && nitro && gas->button && nitro->button);
    gas->button->pointerDown();
    ASSERT_TRUE(nitro->button->click());
    ASSERT_TRUE(nitro->isPressing);
    gas->button->pointerUp();
    EXPECT_TRUE(gas->isPressing) << "the running nitro keeps the throttle down";
    // Drained, the nitro lets go of both; a finger lifted then lets go at once.
    nitro->NosFill->setFillAmount(0.1f);
    nitro->NosFill->gameObject().getComponent<NitroGauge>()->setEnabled(false);
    frames(1);
    EXPECT_FALSE(nitro->isPressing);
    EXPECT_FALSE(gas->isPressing);
    gas->button->pointerDown();
    gas->button->pointerUp();
    EXPECT_FALSE(gas->isPressing);
}

TEST_F(VehicleHudSceneTest, BrakeButtonLightsTheDrivenCarsBrakeLights) {
    GameController* gc = GameController::instance;
    ASSERT_TRUE(gc && gc->players[0]);
    auto* stats = gc->players[0]->getComponent<PlayerStats>();
    ASSERT_TRUE(stats && stats->myBody);
    // The window draws a mesh with its first material: the light must be that one.
    ASSERT_EQ(stats->BrakLightIndex, 0);
    EXPECT_EQ(stats->myBody->gameObject().name, "TailLights");
    Button* brake = control("BrakeBtn")->button.get();
    ASSERT_TRUE(brake);
    brake->pointerDown();
    const MaterialPtr light = stats->myBody->material(0);
    EXPECT_TRUE(light->emissionEnabled());
    EXPECT_EQ(light->emissionColor(), Color::white());
    brake->pointerUp();
    EXPECT_EQ(light->emissionColor(), Color::black());
}

TEST_F(VehicleHudSceneTest, CarConditionPanelsReachTheHealthManager) {
    HealthManager* health = HealthManager::Instance;
    ASSERT_TRUE(health);
    ASSERT_TRUE(health->HealthBarFiller && health->RepairPanel && health->failPanel);
    EXPECT_EQ(health->HealthBarFiller->type, ImageType::Filled);
    // On the car HUD: a car's health means nothing to the player on foot.
    EXPECT_EQ(health->HealthBarFiller->gameObject().path(),
              "Hud/MyCanvas/HealthBar/HealthBarFiller");
    EXPECT_EQ(health->RepairPanel->name, "RepairPanel");
    EXPECT_EQ(health->failPanel->name, "failPanel");
    EXPECT_FALSE(health->RepairPanel->activeSelf() || health->failPanel->activeSelf());

    health->RepairPanel->setActive(true);
    for (const char* name : {"RepairOnCash", "RepairOnAdd", "fail"})
        EXPECT_TRUE(health->RepairPanel->transform().find(name)) << name;
    ASSERT_TRUE(health->RepairPanel->transform()
                    .find("fail")
                    ->gameObject()
                    .getComponent<Button>()
                    ->click());
    EXPECT_FALSE(health->RepairPanel->activeSelf());
    EXPECT_TRUE(health->failPanel->activeSelf());
}

TEST_F(VehicleHudSceneTest, MinimapHasACameraPerBodyAndShowsTheDrivenCars) {
    GameController* gc = GameController::instance;
    ASSERT_TRUE(gc && gc->players[0] && gc->CharPlayer);
    GameObject* frame = world.find("Hud/MiniMap");
    ASSERT_TRUE(frame);
    auto* renderer = frame->getComponent<MiniMapRenderer>();
    ASSERT_TRUE(renderer && renderer->mapImage);
    EXPECT_EQ(renderer->mapImage->sprite, "minimap");

    struct Body {
        std::string map;
        GameObject* body;
    };
    int drawing = 0;
    for (const Body& b :
         {Body{"CarMiniMap", gc->players[0].get()}, Body{"Bike/BikeMiniMap", world.find("Bike")},
          Body{"Helicopter/HeliMiniMap", world.find("Helicopter")},
          Body{"TpsMinimap", gc->CharPlayer.get()}}) {
        SCOPED_TRACE(b.map);
        ASSERT_TRUE(b.body);
        // The character is off while the player drives: look below it.
        GameObject* anchor = b.map == "TpsMinimap" ? &b.body->transform().find(b.map)->gameObject()
                                                   : world.find(b.map);
        ASSERT_TRUE(anchor);
        auto* map = anchor->getComponent<MiniMapCamera>();
        ASSERT_TRUE(map);
        if (b.map == "CarMiniMap") {
            EXPECT_EQ(renderer->shownMap(), map);
            EXPECT_EQ(map->target.get(), &b.body->transform());
        }
        if (map->camera() && map->camera()->enabled()) ++drawing;
    }
    EXPECT_EQ(drawing, 1) << "only the shown map's camera draws";

    // The car's map follows the car.
    Transform& driven = gc->players[0]->transform();
    gc->players[0]->getComponent<CarController>()->transport(driven.position() + Vec3(30, 0, -10),
                                                             driven.rotation(), false);
    frames(5);
    const Vec3 car = gc->players[0]->transform().position();
    const Vec3 anchor = world.find("CarMiniMap")->transform().position();
    EXPECT_NEAR(anchor.x, car.x, 0.01f);
    EXPECT_NEAR(anchor.z, car.z, 0.01f);
}

}  // namespace
}  // namespace cc
