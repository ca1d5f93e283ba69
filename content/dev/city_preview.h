#pragma once
namespace cc {
class World;
// "CityPreview": a developer scene for looking at the open world: the city
// with its traffic under a sun, seen from a camera above its south-west
// corner, and two parked cars on the open ground south of it for scale.
// Traffic lives within reach of the whole city here, not just around the camera.
void registerCityPreview(World& world);
}  // namespace cc
