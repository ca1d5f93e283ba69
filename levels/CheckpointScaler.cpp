/*
 * Every frame picks the object to measure from, turns the distance to it into one fraction from 0
 * to 1, and drives both size and height with that fraction. With neither a car nor a camera the
 * marker keeps its last size and height.
 */
#include "levels/CheckpointScaler.h"

#include <algorithm>

#include "gameplay/GameController.h"
#include "levels/current_car.h"
#include "platform/vehicle.h"

namespace cc {

namespace {

// Limits set either way round still clamp.
float clampBetween(float v, float a, float b) {
    // std::clamp is undefined when its lower bound exceeds the upper one, hence the sorting.
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

}  // namespace

void CheckpointScaler::Update() {
    const GameController* gc = GameController::instance;
    Transform* found = nullptr;
    if (gc && gc->inCar) {
        if (CarController* car = levels::activePlayerCar(world())) found = &car->transform();
    } else if (gc) {
        if (GameObject* cam = gc->TpsCam.get()) found = &cam->transform();
    }
    // Stored even when null, so the field does not keep pointing at an earlier car or camera.
    target = Ref<Transform>(found);
    if (!found) return;

    Transform& self = transform();
    const Vec3 here = self.position();
    // A full 3D distance, so the height set in the last frame counts too.
    const float d = glm::length(here - found->position());
    const float span = maxDistance - minDistance;
    // Equal limits: a step at the distance instead of a division by zero.
    const float t = span != 0 ? std::clamp((d - minDistance) / span, 0.0f, 1.0f)
                              : (d >= maxDistance ? 1.0f : 0.0f);
    // With the default limits a distance of 5.5 gives t = 4.5 / 9 = 0.5, so scale 1.25 and height
    // 2.5.
    const float s = clampBetween(minScale + (maxScale - minScale) * t, minScale, maxScale);
    self.setLocalScale(Vec3(s));
    const float y =
        clampBetween(minYPosition + (maxYPosition - minYPosition) * t, minYPosition, maxYPosition);
    self.setPosition({here.x, y, here.z});
}

void CheckpointScaler::fields(FieldVisitor& f) {
    f("target", target);
    f("minDistance", minDistance);
    f("maxDistance", maxDistance);
    f("minScale", minScale);
    f("maxScale", maxScale);
    f("minYPosition", minYPosition);
    f("maxYPosition", maxYPosition);
}

}  // namespace cc
