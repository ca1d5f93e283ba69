/*
 * Assembles a car under a root object: the rigid body first, then two boxes with one drawn shell,
 * four wheels, lamps and an exit point, and last the components that drive them. spawnCar and
 * carTemplate both go through buildCar, so the same options give the same car in a scene and as a
 * template. The wheels have to exist before the controller and the aerodynamics, which hold
 * references to them.
 */
#include "content/prefabs/car_prefab.h"

#include <memory>

#include "content/prefabs/prefab_parts.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace cc::prefabs {

namespace {

constexpr float kWheelRadius = 0.34f;
constexpr float kWheelX = 0.8f;
constexpr float kFrontZ = 1.35f, kRearZ = -1.3f;
// Mounts sit where a resting car's wheels hang a little below full droop:
// the wheel centres end up at their radius above the ground.
constexpr float kMountY = 0.5f;

// Makes a new material on each call, so recolouring one car's paint leaves the next car alone.
// Black, the default emission, means that emission is not switched on.
MaterialPtr material(const std::string& name, Color color, Color emission = Color::black()) {
    auto m = std::make_shared<Material>(name);
    m->setColor(color);
    if (emission != Color::black()) {
        m->setEmissionEnabled(true);
        m->setEmissionColor(emission);
    }
    return m;
}

GameObject& part(World& world, GameObject& parent, const std::string& name, Vec3 position) {
    GameObject& o = world.createObject(name, &parent.transform());
    o.transform().setLocalPosition(position);
    return o;
}

MeshRenderer& mesh(GameObject& o, MeshKind kind, Vec3 size, MaterialPtr m) {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    r.setSharedMaterial(std::move(m));
    return r;
}

MeshRenderer& model(GameObject& o, const std::string& name, Vec3 size, MaterialPtr m) {
    MeshRenderer& r = mesh(o, MeshKind::Custom, size, std::move(m));
    r.customMesh = name;
    return r;
}

// Tags the collider's own object, not just the root, so code that looks at the object it hit finds
// "Player" there.
BoxCollider& solid(GameObject& o, Vec3 size) {
    o.tag = "Player";
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    return c;
}

WheelCollider& wheel(World& world, GameObject& root, const std::string& name, Vec3 mount,
                     const MaterialPtr& tyre) {
    GameObject& o = part(world, root, name, mount);
    o.tag = "Player";
    // Hangs 0.16 m below the mount: 0.5 - 0.16 = 0.34 m, the wheel's radius, so the drawn tyre
    // just reaches the root's ground level.
    GameObject& visual = part(world, o, "Mesh", {0, -0.16f, 0});
    // Cylinders stand along Y; the wheel's axle is X.
    visual.transform().setLocalEulerAngles({0, 0, 90});
    // The size is in the child's own axes, before its turn: 0.68 m across in X and Z, and 0.24 m
    // along Y, which the 90 degrees lay along the axle.
    model(visual, "car_wheel", {kWheelRadius * 2, 0.24f, kWheelRadius * 2}, tyre);
    auto& w = o.addComponent<WheelCollider>();
    w.radius = kWheelRadius;
    w.visual = &visual.transform();
    return w;
}

}  // namespace

CarController& buildCar(GameObject& root, const CarOptions& options) {
    World& world = root.world();
    root.tag = "Player";
    auto& rb = root.addComponent<Rigidbody>();
    rb.setMass(options.mass);
    rb.setAngularDrag(0.1f);
    rb.setContinuousCollision(true);
    // Low and a little forward, as with an engine in front: hard to roll.
    rb.setCenterOfMass({0, 0.45f, 0.1f});

    // Positions are the default car's plus what a shape changes, so the default
    // car keeps its exact numbers.
    const CarShape& shape = options.shape;
    // The default shape gives zero growth and ratios of 1. Parts that keep a fixed gap to a face
    // move by half the growth; parts that keep their proportion use a ratio.
    const Vec3 grow = shape.body - CarShape{}.body;
    const float widthRatio = shape.body.x / CarShape{}.body.x;
    const float lengthRatio = shape.body.z / CarShape{}.body.z;
    // Half the extra height keeps the floor at 0.3 m. A body 0.8 m tall has its centre at 0.6 +
    // 0.1 = 0.7 and spans 0.3 to 1.1.
    GameObject& body = part(world, root, "Body", {0, 0.6f + grow.y / 2, 0});
    solid(body, shape.body);
    // The style's shell, cabin and all: its box reaches as far below the
    // body's centre as the roof rises above it.
    MeshRenderer& paint = model(body, carModelName(shape.style, true),
                                {shape.body.x, shape.body.y + 2 * shape.cabin.y, shape.body.z},
                                material("Paint", options.paint));
    // Replaces slot 1 only, so the paint that model() has set stays in place.
    paint.setSharedMaterial(material("BrakeLight", Color{0.5f, 0.02f, 0.02f, 1}), 1);
    // The cabin rises by the body's whole growth and by half of its own, so it keeps standing on
    // the body. With a 0.8 m body and a 0.7 m cabin the centre is 1.15 + 0.2 + 0.1 = 1.45, and its
    // underside 1.1, the body's top.
    GameObject& cabin =
        part(world, root, "Cabin",
             {0, 1.15f + grow.y + (shape.cabin.y - CarShape{}.cabin.y) / 2, shape.cabinZ});
    solid(cabin, shape.cabin);  // drawn by the body's shell

    // One tyre material serves all four wheels, so a change to it shows on each of them.
    const MaterialPtr tyre = material("Tyre", {0.06f, 0.06f, 0.07f, 1});
    const float wheelX = kWheelX + grow.x / 2;
    // The axles scale with the length: a 4.62 m body has a ratio of 1.1, which puts them at 1.485
    // and -1.43.
    const float frontZ = kFrontZ * lengthRatio, rearZ = kRearZ * lengthRatio;
    WheelCollider& fl = wheel(world, root, "WheelFL", {-wheelX, kMountY, frontZ}, tyre);
    WheelCollider& fr = wheel(world, root, "WheelFR", {wheelX, kMountY, frontZ}, tyre);
    WheelCollider& rl = wheel(world, root, "WheelRL", {-wheelX, kMountY, rearZ}, tyre);
    WheelCollider& rr = wheel(world, root, "WheelRR", {wheelX, kMountY, rearZ}, tyre);

    const float lampY = 0.7f + grow.y / 2;
    for (float x : {-0.6f, 0.6f}) {
        // The lamps stay 0.05 m ahead of the body's front face, which is at 2.1 m on the default
        // car and moves by the same half growth.
        GameObject& lamp = part(world, root, x < 0 ? "HeadlightL" : "HeadlightR",
                                {x * widthRatio, lampY, 2.15f + grow.z / 2});
        auto& light = lamp.addComponent<Light>();
        light.type = LightType::Spot;
        light.range = 30;
        light.spotAngle = 50;
        light.color = {1.0f, 0.95f, 0.8f, 1};
    }
    GameObject& tail = part(world, root, "TailLights", {0, lampY, -2.12f - grow.z / 2});
    // The brake turns the emission white; the red map keeps the glow red.
    MaterialPtr tailLight = material("TailLight", {0.85f, 0.1f, 0.1f, 1}, {0.6f, 0.05f, 0.05f, 1});
    tailLight->setMainTexture("white");
    tailLight->setTexture(Material::kEmissionMap, "redglow");
    model(tail, "car_tail_lamps", {1.5f * widthRatio, 0.12f, 0.05f}, tailLight);
    // Stays 0.7 m clear of the body's side at any width, since the side is at 0.9 m plus the same
    // half growth.
    part(world, root, "ExitPoint", {-1.6f - grow.x / 2, 0, 0.2f});

    auto& car = root.addComponent<CarController>();
    car.tuning.enginePower = options.enginePower;
    car.handlingPreset = options.handlingPreset;
    // The second flag is steering and the last number the axle's share of the braking; the two
    // shares add up to 1. Left comes before right in each axle.
    car.axles = {
        {Ref<WheelCollider>(fl), Ref<WheelCollider>(fr), false, true, false, 0.6f},
        {Ref<WheelCollider>(rl), Ref<WheelCollider>(rr), true, false, true, 0.4f},
    };
    auto& aero = root.addComponent<Aerodynamics>();
    aero.wheels = {Ref<WheelCollider>(fl), Ref<WheelCollider>(fr), Ref<WheelCollider>(rl),
                   Ref<WheelCollider>(rr)};
    auto& tank = root.addComponent<FuelTank>();
    tank.fuel = options.fuel;
    auto& customizer = root.addComponent<VehicleCustomizer>();
    // The customizer gets the shell's renderer and the colour it already wears, so both start out
    // in agreement.
    customizer.body = &paint;
    customizer.paintColor = options.paint;
    customizer.saveKey = options.paintKey;

    // Only the controller is disabled; the rigid body and the colliders stay as they are, so a
    // parked car is still solid.
    if (options.parked) {
        car.canControl = false;
        car.engineRunning = false;
        car.setEnabled(false);
    }
    return car;
}

CarController& spawnCar(World& world, const std::string& name, Vec3 position, Quat rotation,
                        Transform* parent, const CarOptions& options) {
    // Capturing options by reference is enough, because spawnBuilt calls the lambda before it
    // returns.
    return spawnBuilt(world, name, position, rotation, parent,
                      [&](GameObject& root) -> CarController& { return buildCar(root, options); });
}

GameObject& carTemplate(World& world, const std::string& name, const CarOptions& options) {
    GameObject& root = world.createTemplate(name);
    buildCar(root, options);
    return root;
}

VehicleCamera& buildCarCamera(World& world, const std::string& name, CarController* target) {
    GameObject& o = world.createObject(name);
    o.addComponent<Camera>();
    auto& cam = o.addComponent<VehicleCamera>();
    cam.setTarget(target);
    return cam;
}

}  // namespace cc::prefabs
