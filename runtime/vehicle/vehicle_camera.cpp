// The chase camera.
#include <cmath>

#include "platform/physics.h"
#include "platform/vehicle.h"

namespace cc {

namespace {

// Degrees from +Z toward +X, so (1, 0, 0) gives 90. A direction that is nearly vertical has no
// heading, and the fallback is returned.
float headingOf(Vec3 dir, float fallback) {
    if (std::abs(dir.x) < 1e-4f && std::abs(dir.z) < 1e-4f) return fallback;
    return glm::degrees(std::atan2(dir.x, dir.z));
}

// The shorter way round from `from` toward `to`, by `t` of the way.
float lerpAngle(float from, float to, float t) {
    // From 350 to 10: 200 - 180 = 20, so it turns 20 degrees forward instead of 340 back. The
    // result is not wrapped; at t = 1 it is 370.
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return from + d * t;
}

}  // namespace

void VehicleCamera::setTarget(CarController* car) {
    target = Ref<CarController>(car);
    // Forgetting the followed car makes the next LateUpdate() treat it as new and cut to it
    // instead of swinging round.
    followed_ = nullptr;
}

void VehicleCamera::setMode(VehicleCameraMode m) {
    mode = m;
    followed_ = nullptr;
}

CarController* VehicleCamera::followed() const {
    if (CarController* t = target.get()) return t;
    const VehicleSceneManager* m = VehicleSceneManager::find(world());
    return m && m->playerRegistered() ? m->activePlayerVehicle() : nullptr;
}

// Cuts to the car at once, for callers that cannot wait for the frame's own LateUpdate().
void VehicleCamera::snap() {
    followed_ = nullptr;
    LateUpdate();
}

void VehicleCamera::LateUpdate() {
    const CarController* car = followed();
    if (!car) return;
    const bool fresh = car != followed_;
    followed_ = car;
    if (mode == VehicleCameraMode::Cinematic) {
        if (fresh) spot_ = 0;
        cinematic(*car, fresh);
        return;
    }
    // A new car starts with the yaw already on its heading; the zero time step then leaves it
    // unsmoothed.
    if (fresh) yaw_ = headingOf(car->transform().forward(), yaw_);
    thirdPerson(*car, fresh ? 0.0f : world().time().deltaTime);
}

void VehicleCamera::thirdPerson(const CarController& car, float dt) {
    const Transform& t = car.transform();
    // Follows the heading, never the car's roll or pitch.
    const float heading = headingOf(t.forward(), yaw_);
    // The exponential makes the swing independent of frame rate: followRate 5 covers about 9.5% of
    // the remaining angle in 0.02 s.
    yaw_ = lerpAngle(yaw_, heading, 1.0f - std::exp(-followRate * dt));
    const Quat yaw = glm::angleAxis(glm::radians(yaw_), kUp);
    // Only the yaw lags. The offset is applied to the car's current position, so the distance
    // stays constant at any speed.
    transform().setPositionAndRotation(t.position() + yaw * Vec3(0.0f, height, -distance),
                                       yaw * glm::angleAxis(glm::radians(pitch), kRight));
}

void VehicleCamera::cinematic(const CarController& car, bool fresh) {
    const Vec3 p = car.transform().position();
    // The camera stays put until the car is out of range. cinematicRange has to be above about 9.3
    // m, or a new spot, with its fixed 7 m and 2.5 m offsets, is already out of range and the
    // camera jumps every frame.
    if (fresh || glm::distance(transform().position(), p) > cinematicRange) {
        // A spot ahead along the car's way, off to alternate sides, to watch it pass.
        Vec3 way = car.rigidbody() ? car.rigidbody()->velocity() : Vec3(0.0f);
        way.y = 0;
        // Below 1 m/s the velocity gives no reliable direction, so the car's facing is used.
        if (glm::length(way) < 1) way = car.transform().forward();
        way.y = 0;
        way = glm::length(way) > 1e-4f ? glm::normalize(way) : kForward;
        const Vec3 side = glm::cross(kUp, way) * (spot_ % 2 ? -1.0f : 1.0f);
        ++spot_;
        // With a range of 40 the spot lies 24 m ahead, 7 m aside and 2.5 m up.
        transform().setPosition(p + way * (cinematicRange * 0.6f) + side * 7.0f + kUp * 2.5f);
    }
    transform().lookAt(p + kUp * 0.8f);
}

const OperationTable& VehicleCamera::operations() const {
    static const OperationTable table{
        op("ThirdPersonView", &VehicleCamera::ThirdPersonView),
        op("CinematicView", &VehicleCamera::CinematicView),
    };
    return table;
}

void VehicleCamera::fields(FieldVisitor& f) {
    // "target" shows the car it follows, the registered one when none is set.
    f("targetRef", target);
    const CarController* car = followed();
    f.shown("target", car ? car->gameObject().path() : std::string());
    f.shown("mode", mode == VehicleCameraMode::Cinematic ? "Cinematic" : "ThirdPerson");
    f("distance", distance);
    f("height", height);
    f("pitch", pitch);
    f("followRate", followRate);
    f("cinematicRange", cinematicRange);
}

}  // namespace cc
