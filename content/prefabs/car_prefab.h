#pragma once
// A drivable car as an object tree, for scenes, the phone's templates and tests.
#include <string>

#include "platform/car_styles.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace cc::prefabs {

// The car's two boxes in metres (width, height, length). The wheels, lights
// and exit point follow the body; the wheels' size and the mass centre stay.
struct CarShape {
    Vec3 body{1.8f, 0.6f, 4.2f};        // its floor 0.3 m above the ground
    Vec3 cabin{1.6f, 0.5f, 2.1f};       // standing on the body
    float cabinZ = -0.25f;              // cabin centre along the car, + toward the front
    CarStyle style = CarStyle::Saloon;  // the look only: drawn over the two boxes
};

struct CarOptions {
    CarShape shape;
    float mass = 1200;           // kg
    float enginePower = 150000;  // W
    int handlingPreset = 0;      // index of handlingPresets()
    Color paint{0.75f, 0.08f, 0.08f, 1.0f};
    float fuel = 60;  // litres at the start
    // A car waiting in the world: controller disabled, no control, engine
    // off, parking brake on. Otherwise ready to drive.
    bool parked = false;
    std::string paintKey;  // VehicleCustomizer::saveKey; empty keeps no colour
};

// Fills an empty `root` with a car standing on its wheels at the root's
// origin, facing its +Z. The root carries a Rigidbody (options.mass), a
// CarController, an Aerodynamics, a FuelTank and a VehicleCustomizer; its
// children are
//   "Body"     BoxCollider, MeshRenderer (materials: 0 paint, 1 brake lights)
//              drawing the whole shell of the shape's style, cabin included
//   "Cabin"    BoxCollider
//   "WheelFL", "WheelFR", "WheelRL", "WheelRR"
//              WheelCollider, each with a child "Mesh" (its visual)
//   "HeadlightL", "HeadlightR"   spot Lights
//   "TailLights"                 MeshRenderer (the lamp pair)
//   "ExitPoint"                  1.6 m to the car's left, on the ground
// Axles: 0 front (steered, 60% of the brakes), 1 rear (powered, handbrake).
// The root and every collider's object are tagged "Player".
CarController& buildCar(GameObject& root, const CarOptions& options = {});
// A car at a pose, in the scene being built or else the active scene.
CarController& spawnCar(World& world, const std::string& name, Vec3 position,
                        Quat rotation = Quat(1, 0, 0, 0), Transform* parent = nullptr,
                        const CarOptions& options = {});
// The same car as a template, for World::instantiate.
GameObject& carTemplate(World& world, const std::string& name = "Car",
                        const CarOptions& options = {});
// A camera object with a VehicleCamera chasing `target` (null: the
// registered player vehicle).
VehicleCamera& buildCarCamera(World& world, const std::string& name = "CarCamera",
                              CarController* target = nullptr);

}  // namespace cc::prefabs
