#pragma once
namespace cc {
class World;
// "CityPreview": a developer scene for looking at the open world: the city
// with its traffic under a sun, seen from a camera 45 m above the open ground
// south of it, and two parked cars below the camera for scale.
// Traffic lives within reach of the whole city here, not just around the camera.
void registerCityPreview(World& world);
}  // namespace cc
