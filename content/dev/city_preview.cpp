/*
 * Registers a scene that puts the whole city on view under fixed lighting. The builder calls
 * buildCity early because the returned layout gives access to the traffic spawner, whose radii it
 * then widens. The parked cars and the camera follow at fixed world positions.
 */
#include "content/dev/city_preview.h"

#include "content/prefabs/car_prefab.h"
#include "content/world/city.h"
#include "platform/rendering.h"
#include "platform/traffic.h"

namespace cc {

namespace {

void buildCityPreview(World& w) {
    GameObject& sun = w.createObject("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<Light>().shadows = LightShadows::Soft;

    CityLayout city = buildCity(w);
    // The camera stands off the city: keep traffic on all of it.
    city.trafficSpawner->spawnRadius = 700;
    // Kept 100 above the spawn radius, so a car spawned near the edge is not at once out of range.
    city.trafficSpawner->despawnRadius = 800;

    // One options object serves both cars: the first is spawned before paint is set and keeps the
    // default, the second comes out blue.
    prefabs::CarOptions parked;
    parked.parked = true;
    prefabs::spawnCar(w, "ParkedCar", {-8, 0, 38}, eulerDegrees({0, 20, 0}), nullptr, parked);
    parked.paint = {0.1f, 0.35f, 0.8f, 1};
    prefabs::spawnCar(w, "ParkedCar2", {-2, 0, 42}, eulerDegrees({0, -10, 0}), nullptr, parked);

    GameObject& eye = w.createObject("PreviewCamera");
    eye.tag = "MainCamera";
    eye.transform().setPosition({-40, 45, -20});
    eye.transform().lookAt({40, 0, 300});
    eye.addComponent<Camera>();
}

}  // namespace

void registerCityPreview(World& world) {
    world.registerScene("CityPreview", [](World& w, Scene&) { buildCityPreview(w); });
}

}  // namespace cc
