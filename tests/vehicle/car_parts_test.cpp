// The package around the car: input reader, registry, chase camera, gauges,
// customiser and the engine's numbers.
#include <cmath>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "runtime/fields/field_json.h"
#include "runtime/vehicle/drivetrain.h"
#include "tests/vehicle/car_fixture.h"

namespace cc::testing {
namespace {

// A touch button standing in for the game's: holds whatever value it is given.
class FakePedal : public PedalSource {
    CC_COMPONENT(FakePedal)
  public:
    // Handed out as is, with no clamping, so a test can feed the reader a value outside 0 to 1.
    float value = 0;
    float pedal() const override { return value; }
};

// Puts the reader on a Hud object and six named child buttons under it, each wired to one of the
// reader's references. Tests set a pedal's value and read the result back through the reader, or
// let the world's ticks carry it to a car.
class InputReaderTest : public CarTest {
  protected:
    InputReaderTest() {
        GameObject& hud = world.createObject("Hud");
        reader = &hud.addComponent<MobileInputReader>();
        // The first entry spells out std::pair so that the element type can be deduced; the braced
        // entries after it convert to that type.
        for (auto [name, ref] : {std::pair{"Gas", &reader->throttle},
                                 {"Brake", &reader->brake},
                                 {"Left", &reader->left},
                                 {"Right", &reader->right},
                                 {"Handbrake", &reader->handbrake},
                                 {"Nitro", &reader->nitro}}) {
            FakePedal& p = world.createObject(name, &hud.transform()).addComponent<FakePedal>();
            *ref = Ref<PedalSource>(static_cast<PedalSource&>(p));
            pedals[name] = &p;
        }
    }
    // Keyed by object name and non-owning: the world keeps the components. A misspelt key inserts
    // a null pointer, which the test then dereferences.
    std::map<std::string, FakePedal*> pedals;
    MobileInputReader* reader;
};

// Steer is right minus left: 1.0 - 0.25 = 0.75. Throttle is the larger of gas and nitro, 0.8 here;
// a clamped sum of 0.3 and 0.8 would read 1.
TEST_F(InputReaderTest, TouchButtonsSteerRightMinusLeftAndNitroCountsAsThrottle) {
    pedals["Left"]->value = 0.25f;
    pedals["Right"]->value = 1.0f;
    pedals["Nitro"]->value = 0.8f;
    pedals["Gas"]->value = 0.3f;
    pedals["Brake"]->value = 0.5f;
    pedals["Handbrake"]->value = 2.0f;  // out of range reads as 1
    DriveInput in = reader->read();
    EXPECT_FLOAT_EQ(in.steer, 0.75f);
    EXPECT_FLOAT_EQ(in.throttle, 0.8f);
    EXPECT_FLOAT_EQ(in.nitro, 0.8f);
    EXPECT_FLOAT_EQ(in.brake, 0.5f);
    EXPECT_FLOAT_EQ(in.handbrake, 1.0f);
    // A button on a hidden panel reads nothing.
    pedals["Right"]->gameObject().setActive(false);
    // The hidden pedal's value is still 1, but it counts as 0, leaving 0 - 0.25.
    EXPECT_FLOAT_EQ(reader->read().steer, -0.25f);
}

TEST_F(InputReaderTest, GyroAndSteeringWheelSchemesSteerFromTheirInputs) {
    pedals["Right"]->value = 1.0f;  // ignored off the touch scheme
    world.input().setAcceleration({0.2f, 0, -1});
    world.input().setAxis("SteeringWheel", -0.6f);
    manager().mobileController = MobileController::Gyro;
    // The two gyro checks hold for a sensitivity between about 1.12 and 5. Above that, 0.2 would
    // be clamped as well; below it, -0.9 would not reach the clamp at -1.
    EXPECT_FLOAT_EQ(reader->read().steer, 0.2f * reader->gyroSensitivity);
    world.input().setAcceleration({-0.9f, 0, -1});
    EXPECT_FLOAT_EQ(reader->read().steer, -1.0f);
    manager().mobileController = MobileController::SteeringWheel;
    EXPECT_FLOAT_EQ(reader->read().steer, -0.6f);
}

// The on-screen wheel writes the axis the SteeringWheel scheme reads: where the
// finger holds it, else turning back toward the keys' axis; hidden, centred.
TEST_F(InputReaderTest, SteeringWheelHoldsItsTurnAndSpringsBackWhenLetGo) {
    GameObject& o = world.createObject("Wheel");
    Slider& slider = o.addComponent<Slider>();
    // The axis runs from -1 to 1, so the slider's lower end has to reach full left as well.
    slider.setMinValue(-1);
    auto& wheel = o.addComponent<SteeringWheelInput>();
    manager().mobileController = MobileController::SteeringWheel;
    Input& in = world.input();

    wheel.grab(-0.8f);
    run(0.5f);
    EXPECT_FLOAT_EQ(reader->read().steer, -0.8f);
    wheel.letGo();
    run(0.1f);  // back at 4 a second: 0.4 of the way
    EXPECT_NEAR(in.getAxis("SteeringWheel"), -0.4f, 0.03f);
    // At 4 a second this stretch could cover 0.8 with only 0.4 left to go, so the check for 0 also
    // shows that the wheel stops at its target and does not swing past it.
    run(0.2f);
    EXPECT_FLOAT_EQ(in.getAxis("SteeringWheel"), 0.0f);

    // A finger dragging the slider holds it like a grab; the keys' axis pulls it when free.
    slider.beginDrag();
    slider.setValue(0.5f);
    // Set while the finger still holds the slider, so it must have no effect until endDrag.
    in.setAxis("Horizontal", -1);
    run(0.5f);
    EXPECT_FLOAT_EQ(in.getAxis("SteeringWheel"), 0.5f);
    slider.endDrag();
    // From 0.5 to -1 is 1.5 of travel, or 0.375 s at 4 a second, so half a second is enough to
    // arrive.
    run(0.5f);
    EXPECT_FLOAT_EQ(in.getAxis("SteeringWheel"), -1.0f);

    // No tick runs between hiding the wheel and the checks: the deactivation itself centres the
    // axis and the slider and ends the drag. Otherwise the car would keep the last turn after the
    // HUD is gone.
    o.setActive(false);
    EXPECT_FLOAT_EQ(in.getAxis("SteeringWheel"), 0.0f);
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
    EXPECT_FALSE(slider.isDragged());
}

// One car is taken through each source of input in turn: unregistered, driven by the reader, held
// by code, HUD hidden, and control taken away. The order matters, since each step starts from the
// state the last one left, with the Gas pedal at 1 throughout.
TEST_F(InputReaderTest, FeedsTheRegisteredCarForOneFrameAndHeldInputsOverride) {
    CarController& car = spawn();
    pedals["Gas"]->value = 1;
    run(0.5f);
    EXPECT_EQ(car.throttleInput(), 0.0f) << "a car the player is not in takes nothing";
    manager().registerPlayer(car);
    run(0.5f);
    EXPECT_EQ(car.throttleInput(), 1.0f);
    EXPECT_GT(car.speed(), 5.0f);

    // The third value is the brake, as the checks below show. Gas is still at 1, so a throttle of
    // 0 means the held input replaces the reader's and is not mixed with it.
    car.holdInput({0, 0, 1, 0, 0});
    run(0.1f);
    EXPECT_EQ(car.throttleInput(), 0.0f);
    EXPECT_EQ(car.brakeInput(), 1.0f);
    car.releaseInput();

    // Hidden HUD: the last frame's input runs out at once.
    reader->gameObject().setActive(false);
    run(0.1f);
    EXPECT_EQ(car.throttleInput(), 0.0f);
    // Without control the pedals do nothing and the parking brake holds.
    reader->gameObject().setActive(true);
    car.canControl = false;
    run(0.1f);
    EXPECT_EQ(car.throttleInput(), 0.0f);
    EXPECT_GT(car.axles[0].leftWheel->brakeForce, 0.0f);
}

TEST_F(CarTest, RegistryTracksThePlayersCarAndForgetsADestroyedOne) {
    VehicleSceneManager& m = manager();
    EXPECT_EQ(&VehicleSceneManager::of(world), &m) << "one per world";
    CarController& a = spawn("A");
    CarController& b = spawn("B", {10, 0, 0});
    // Setting the active vehicle alone does not count as registering the player; registerPlayer
    // does both, and deRegisterPlayer undoes both.
    m.setActivePlayerVehicle(&a);
    EXPECT_EQ(m.activePlayerVehicle(), &a);
    EXPECT_FALSE(m.playerRegistered());
    m.registerPlayer(b);
    EXPECT_EQ(m.activePlayerVehicle(), &b);
    EXPECT_TRUE(m.playerRegistered());
    m.deRegisterPlayer();
    EXPECT_EQ(m.activePlayerVehicle(), nullptr);
    m.registerPlayer(a);
    world.destroy(a.gameObject());
    run(0.1f);
    EXPECT_EQ(m.activePlayerVehicle(), nullptr);
    EXPECT_FALSE(m.playerRegistered());

    // Another world has its own.
    World other;
    EXPECT_NE(&VehicleSceneManager::of(other), &m);
}

TEST_F(CarTest, ManagerSurvivesSceneLoadsAndKeepsItsSettings) {
    // The next scene holds a bare root and no car, so anything the manager still knows about a
    // vehicle afterwards would be left over from the old scene.
    world.registerScene("Next", [](World& w, Scene&) { w.createObject("Root"); });
    manager().mobileController = MobileController::SteeringWheel;
    manager().setHandlingPreset(3);
    manager().registerPlayer(spawn());
    // Kept to compare addresses: the same manager must live on, not a new one with copied
    // settings.
    VehicleSceneManager* before = &manager();
    world.loadScene("Next");
    run(0.1f);
    EXPECT_EQ(&manager(), before);
    EXPECT_EQ(manager().mobileController, MobileController::SteeringWheel);
    EXPECT_EQ(manager().handlingPreset(), 3);
    EXPECT_EQ(manager().activePlayerVehicle(), nullptr);
    nlohmann::json out;
    // Reads the count of cars in the physics through the manager's listed fields, as the test has
    // no direct access to it here.
    fieldsToJson(manager(), out);
    EXPECT_EQ(out["rigs"], 0) << "the old scene's cars left the physics";
}

TEST_F(CarTest, ChaseCameraSitsBehindAndAboveAndTurnsWithTheCar) {
    CarController& car = spawn();
    VehicleCamera& cam = prefabs::buildCarCamera(world);
    run(0.1f);
    EXPECT_EQ(cam.followed(), nullptr) << "follows the registered car only";
    manager().registerPlayer(car);
    cam.distance = 7;
    cam.height = 2.5f;
    cam.pitch = 10;
    run(0.1f);
    const Vec3 p = cam.transform().position();
    EXPECT_NEAR(p.z, car.transform().position().z - 7, 0.05f);
    EXPECT_NEAR(p.y, car.transform().position().y + 2.5f, 0.05f);
    // A positive pitch looks down: at 10 degrees the forward vector's y is -sin(10), about -0.17.
    EXPECT_NEAR(cam.transform().forward().y, -std::sin(glm::radians(10.0f)), 1e-3f);

    // Turned round, the car is seen from behind again once the camera caught up.
    car.transport({0, 0, 0}, eulerDegrees({0, 180, 0}), false);
    run(0.1f);
    // The car now faces -Z, so behind it is +Z. A camera still on the -Z side after 0.1 s shows
    // that it follows with a lag and does not jump; after 3 s more it has settled at z = 7.
    EXPECT_LT(cam.transform().position().z, 0.0f) << "still swinging round";
    run(3);
    EXPECT_NEAR(cam.transform().position().z, 7, 0.2f);

    cam.setMode(VehicleCameraMode::Cinematic);
    run(0.1f);
    const Vec3 spot = cam.transform().position();
    EXPECT_GT(glm::distance(spot, car.transform().position()), 5.0f);
    // The camera aims at a point 0.8 above the car's origin. A dot product over 0.999 allows an
    // error of about 2.5 degrees.
    const Vec3 look = glm::normalize(car.transform().position() + kUp * 0.8f - spot);
    EXPECT_GT(glm::dot(cam.transform().forward(), look), 0.999f) << "watches the car";
    // The switch by method name takes effect at once; no tick is needed before the mode is read.
    EXPECT_EQ(cam.call("ThirdPersonView"), "");
    EXPECT_EQ(cam.mode, VehicleCameraMode::ThirdPerson);
}

TEST_F(CarTest, NitroGaugeShowsTheActiveCarsFill) {
    CarController& car = spawn();
    manager().registerPlayer(car);
    GameObject& o = world.createObject("NosFill");
    Image& image = o.addComponent<Image>();
    o.addComponent<NitroGauge>();
    car.setNitroFill(0.35f);
    // Exactly one tick, so the fill gains one step of refill: 0.35 + nitroRefill * 0.02. A longer
    // run would break the last check.
    run(0.02f);
    EXPECT_NEAR(image.fillAmount(), car.nitroFill(), 1e-6f);
    EXPECT_NEAR(image.fillAmount(), 0.35f + car.tuning.nitroRefill * kStep, 1e-4f);
}

TEST_F(CarTest, CustomizerPaintsTheBodyAndRemembersTheColour) {
    prefabs::CarOptions options;
    options.paintKey = "CarPaint_1";
    CarController& car = spawn("Car", {0, 0, 0}, options);
    auto& customizer = *car.gameObject().getComponent<VehicleCustomizer>();
    run(0.1f);
    const Color blue{0.1f, 0.2f, 0.9f, 1};
    customizer.paint(blue);
    MeshRenderer& body = *car.transform().find("Body")->gameObject().getComponent<MeshRenderer>();
    EXPECT_EQ(body.material(0)->color(), blue);
    EXPECT_TRUE(world.prefs().hasKey("CarPaint_1"));

    // Shares the first car's paint key, so it should start in the saved blue without being
    // painted. Its blue is compared with a tolerance, whereas the first car's colour must match
    // exactly.
    CarController& again = spawn("Again", {10, 0, 0}, options);
    run(0.1f);
    MeshRenderer& other =
        *again.transform().find("Body")->gameObject().getComponent<MeshRenderer>();
    EXPECT_NEAR(other.material(0)->color().b, 0.9f, 1e-3f) << "the saved colour comes back";
    // Compares the material objects, not their colours: a shared material would let painting one
    // car repaint the other.
    EXPECT_NE(body.material(0), other.material(0)) << "each car its own paint";
}

TEST(Drivetrain, MakesItsPowerAtThePeakAndShiftsWithTheRevs) {
    const CarTuning t;
    // Revs a minute to radians a second: 6000 rpm would be about 628. Power is torque times this
    // speed, so the product at the peak must give back enginePower.
    const float omega = t.peakPowerRpm * 2 * 3.14159265f / 60;
    EXPECT_NEAR(detail::engineTorque(t, t.peakPowerRpm) * omega, t.enginePower, 1.0f);
    EXPECT_GT(detail::engineTorque(t, t.peakTorqueRpm), detail::engineTorque(t, t.peakPowerRpm));
    EXPECT_EQ(detail::engineTorque(t, t.maxRpm + 1), 0.0f) << "the limiter";
    // Wheel speed at which first gear reaches the upshift revs, and a little more.
    const float upshiftRps = t.upshiftRpm / detail::wheelRpm(t, 1, 1.0f);
    // The shift speed comes from dividing by the revs at a wheel speed of 1, which holds because
    // revs grow in proportion to wheel speed. One percent on either side tells holding first from
    // taking second.
    EXPECT_EQ(detail::shiftGear(t, 1, upshiftRps * 0.99f), 1);
    EXPECT_EQ(detail::shiftGear(t, 1, upshiftRps * 1.01f), 2);
    EXPECT_EQ(detail::shiftGear(t, 3, 0.0f), 2) << "down one gear at a time";
    // Gears count from 1, so the number of ratios is also the top gear; even an absurd wheel speed
    // must not shift past it.
    EXPECT_EQ(detail::shiftGear(t, int(t.gearRatios.size()), 1e4f), int(t.gearRatios.size()));
}

}  // namespace
}  // namespace cc::testing
