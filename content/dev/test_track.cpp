/*
 * Builds a flat proving ground where every vehicle type and the walking character stand side by
 * side, with obstacles and a traffic loop around them. The ground and props come first, then the
 * road loop, the vehicles and their cameras. One camera is left enabled, the one following the
 * car. The probe is created last because it needs a reference to that car.
 */
#include "content/dev/test_track.h"

#include "content/dev/track_probe.h"

#include "content/prefabs/bike_prefab.h"
#include "content/prefabs/car_prefab.h"
#include "content/prefabs/character_prefab.h"
#include "content/prefabs/helicopter_prefab.h"
#include "content/prefabs/road_network.h"
#include "content/world/world_props.h"
#include "platform/navigation.h"
#include "platform/rendering.h"

namespace cc {

namespace {

// Switches off just the Camera component; the object and its follow behaviour stay, ready to be
// enabled later. An object without a camera is left as it is.
void disableCamera(GameObject& cameraObject) {
    if (auto* cam = cameraObject.getComponent<Camera>()) cam->setEnabled(false);
}

void buildTestTrack(World& w) {
    GameObject& sun = w.createObject("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    auto& light = sun.addComponent<Light>();
    light.shadows = LightShadows::Soft;

    // 80 repeats over 800 m give grass tiles of 10 m.
    props::ground(w, "Ground", {0, 0, 0}, {800, 800},
                  props::makeMaterial("Grass", {0.35f, 0.6f, 0.3f, 1}, "grass", {80, 80}));
    // A wall 3 m high needs its centre at 1.5 to stand on the ground.
    props::solidBox(w, "Wall", {0, 1.5f, -80}, {30, 3, 1},
                    props::makeMaterial("Brick", {0.7f, 0.35f, 0.25f, 1}));
    props::ramp(w, "Ramp", {-60, 0, 0}, {8, 2.5f, 14},
                props::makeMaterial("Wood", {0.65f, 0.5f, 0.3f, 1}));
    // Raised 2 cm so that the surface does not flicker against the ground at the same height.
    props::water(w, "Water", {60, 0.02f, 40}, {40, 40});

    RoadLoopSettings road;
    road.centre = {0, 0, 250};
    RoadLoop loop = buildRoadLoop(w, road);
    // The loop lies far from where the car starts; keep its traffic alive anyway.
    loop.spawner->spawnRadius = 600;
    loop.spawner->despawnRadius = 700;

    CarController& car = prefabs::spawnCar(w, "Car", {0, 0, -60});
    prefabs::spawnBike(w, "Bike", {8, 0, -60});
    prefabs::spawnHelicopter(w, "Helicopter", {25, 0, -60});
    ThirdPersonCharacter& character = prefabs::spawnCharacter(w, "Character", {-8, 0, -60});

    VehicleCamera& chase = prefabs::buildCarCamera(w, "CarCamera", &car);
    // The tag marks this as the main camera; the other rigs keep their cameras disabled so that
    // they do not draw over it.
    chase.gameObject().tag = "MainCamera";
    disableCamera(prefabs::buildBikeCamera(w, "BikeCamera").gameObject());
    disableCamera(prefabs::buildHeliCamera(w, "HeliCamera").gameObject());
    disableCamera(prefabs::buildCharacterCamera(w, character, "TpsCam").gameObject());

    w.createObject("NavMesh").addComponent<NavMeshSurface>();
    w.createObject("TrackProbe").addComponent<TrackProbe>().car = Ref<CarController>(car);
}

}  // namespace

void registerTestTrack(World& world) {
    world.registerScene("TestTrack", [](World& w, Scene&) { buildTestTrack(w); });
}

}  // namespace cc
