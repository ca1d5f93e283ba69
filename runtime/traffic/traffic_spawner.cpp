// The traffic spawner: keeps a number of cars alive around the camera.
//
// Candidates are spots every `spawnSpacing` metres along every lane. A spot
// qualifies when it lies between `minSpawnDistance` and `spawnRadius` from the
// camera, out of sight (outside the view cone or beyond `sightDistance`), with
// room on its lane and no body in the way. Spots ahead of the camera are drawn
// first, so traffic appears where the player is heading. Cars are drawn from
// the world's random source, and candidates are listed in lane and arc order,
// so a seed gives the same traffic every run.
#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/traffic.h"

namespace cc {

namespace {
constexpr float kAspect = 16.0f / 9.0f;  // the phone held sideways; wider views see less
constexpr float kSightMargin = 10.0f;    // degrees beyond the view cone still counted as seen
constexpr int kSpawnEveryNSteps = 5;     // spawn checks 10 times a second
constexpr int kCameraLookupSteps = 50;   // looking up the main camera scans the scene
}  // namespace

TrafficSpawner::TrafficSpawner(const TrafficSpawner& o)
    : Behaviour(o),
      mainCamera(o.mainCamera),
      trafficRoot(o.trafficRoot),
      lanes(o.lanes),
      carModels(o.carModels),
      density(o.density),
      minSpawnDistance(o.minSpawnDistance),
      spawnRadius(o.spawnRadius),
      despawnRadius(o.despawnRadius),
      sightDistance(o.sightDistance),
      spawnSpacing(o.spawnSpacing),
      spawnClearance(o.spawnClearance),
      spawnsPerStep(o.spawnsPerStep),
      fillOnStart(o.fillOnStart) {}

void TrafficSpawner::Start() {
    gatherLanes();
}

void TrafficSpawner::gatherLanes() {
    std::erase_if(lanes, [](const Ref<TrafficLane>& l) { return !l; });
    if (!lanes.empty()) return;
    for (TrafficLane* l : world().findObjectsOfType<TrafficLane>()) lanes.emplace_back(*l);
}

Vec3 TrafficSpawner::viewPoint(Vec3* forward, float* halfAngle) const {
    Camera* cam = mainCamera.get();
    if (!cam) cam = cameraCache_.get();
    const Transform& t = cam ? cam->transform() : transform();
    if (forward) *forward = t.forward();
    if (halfAngle) {
        const float fov = cam ? cam->fieldOfView : 60.0f;
        *halfAngle =
            std::atan(std::tan(glm::radians(fov) * 0.5f) * kAspect) + glm::radians(kSightMargin);
    }
    return t.position();
}

int TrafficSpawner::carCount() const {
    int n = 0;
    for (auto& r : live_) n += r ? 1 : 0;
    return n;
}

std::vector<TrafficCar*> TrafficSpawner::cars() const {
    std::vector<TrafficCar*> out;
    for (auto& r : live_)
        if (r) out.push_back(r.get());
    return out;
}

GameObject& TrafficSpawner::model() {
    std::vector<GameObject*> usable;
    for (auto& m : carModels)
        if (GameObject* o = m.get(); o && o->getComponentInChildren<TrafficCar>(true))
            usable.push_back(o);
    if (!usable.empty()) return *usable[size_t(randomRange(0, int(usable.size())))];
    if (!defaultModel_)
        defaultModel_ = Ref<GameObject>(createTrafficCar(
            world(), "TrafficCarModel", Color{0.8f, 0.1f, 0.1f, 1.0f}, &transform(), true));
    return *defaultModel_;
}

float TrafficSpawner::carLength() {
    float longest = 0;
    for (auto& m : carModels)
        if (GameObject* o = m.get())
            if (auto* c = o->getComponentInChildren<TrafficCar>(true))
                longest = std::max(longest, c->length);
    if (longest > 0) return longest;
    return model().getComponentInChildren<TrafficCar>(true)->length;
}

bool TrafficSpawner::spawnAt(const Candidate& c) {
    const LanePath& path = c.lane->path();
    const Vec3 at = path.pointAt(c.s);
    // Bodies in the way (the player's car) block the spot; the road and other
    // static colliders do not.
    for (Collider* col : world().physics().overlapSphere(at + kUp * 1.0f, 3.0f))
        if (col->attachedRigidbody()) return false;

    TrafficCar* car = nullptr;
    while (!pool_.empty() && !car) {
        car = pool_.back().get();
        pool_.pop_back();
    }
    Transform* root = trafficRoot ? trafficRoot.get() : &transform();
    const Quat facing = eulerDegrees(
        {0.0f, glm::degrees(std::atan2(path.directionAt(c.s).x, path.directionAt(c.s).z)), 0.0f});
    if (car) {
        car->transform().setPositionAndRotation(at, facing);
    } else {
        GameObject& copy = world().instantiate(model(), at, facing, root);
        copy.name = "TrafficCar_" + std::to_string(serial_++);
        car = copy.getComponentInChildren<TrafficCar>(true);
        if (!car) {
            world().destroy(copy);
            return false;
        }
    }
    car->gameObject().setActive(true);
    float speed = std::min(car->cruiseSpeed, c.lane->speedLimit);
    float centre = 0;
    if (TrafficCar* lead = c.lane->carAhead(c.s, spawnClearance * 3, nullptr, &centre))
        speed = std::min(speed, lead->speed());
    car->placeOnLane(*c.lane, c.s, speed);
    live_.emplace_back(*car);
    return true;
}

int TrafficSpawner::spawn(int count, bool ignoreSight) {
    if (count <= 0 || lanes.empty()) return 0;
    Vec3 forward;
    float halfAngle = 0;
    const Vec3 eye = viewPoint(&forward, &halfAngle);
    const float cosHalf = std::cos(halfAngle);
    std::vector<Candidate> ahead, other;
    const float spacing = std::max(1.0f, spawnSpacing);
    for (auto& ref : lanes) {
        TrafficLane* lane = ref.get();
        if (!lane || lane->path().empty()) continue;
        const float len = lane->path().length();
        for (float s = spacing * 0.5f; s < len; s += spacing) {
            const Vec3 to = lane->path().pointAt(s) - eye;
            const float d = glm::length(to);
            if (d < minSpawnDistance || d > spawnRadius) continue;
            const float along = d > 0 ? glm::dot(to, forward) / d : 1.0f;
            if (!ignoreSight && d <= sightDistance && along >= cosHalf) continue;
            (along > 0 ? ahead : other).push_back({lane, s});
        }
    }
    int made = 0;
    for (auto* list : {&ahead, &other}) {
        while (made < count && !list->empty()) {
            const size_t i = size_t(randomRange(0, int(list->size())));
            const Candidate c = (*list)[i];
            list->erase(list->begin() + std::ptrdiff_t(i));
            if (!c.lane->isClear(c.s, carLength(), spawnClearance)) continue;
            if (spawnAt(c)) ++made;
        }
    }
    return made;
}

int TrafficSpawner::fill() {
    gatherLanes();
    return spawn(density - carCount(), true);
}

void TrafficSpawner::despawn(TrafficCar& car) {
    car.leaveLane();
    car.gameObject().setActive(false);
    if (int(pool_.size()) < density)
        pool_.emplace_back(car);
    else
        world().destroy(car.gameObject());
}

void TrafficSpawner::despawnAll() {
    for (auto& r : live_)
        if (TrafficCar* c = r.get()) despawn(*c);
    live_.clear();
}

void TrafficSpawner::FixedUpdate() {
    if (!mainCamera && (!cameraCache_ || steps_ % kCameraLookupSteps == 0))
        cameraCache_ = Ref<Camera>(Camera::main(world()));
    ++steps_;
    if (!filled_) {
        filled_ = true;
        if (fillOnStart) fill();
    }
    const Vec3 eye = viewPoint(nullptr, nullptr);
    const float far2 = despawnRadius * despawnRadius;
    std::erase_if(live_, [&](const Ref<TrafficCar>& r) {
        TrafficCar* c = r.get();
        if (!c) return true;
        if (!c->gameObject().activeInHierarchy()) return false;  // the root is hidden
        const Vec3 d = c->transform().position() - eye;
        if (!c->atLaneEnd() && glm::dot(d, d) <= far2) return false;
        despawn(*c);
        return true;
    });
    if (steps_ % kSpawnEveryNSteps == 0 && carCount() < density)
        spawn(std::min(spawnsPerStep, density - carCount()), false);
}

void TrafficSpawner::fields(FieldVisitor& f) {
    f("mainCamera", mainCamera);
    f("trafficRoot", trafficRoot);
    f("laneRefs", lanes);  // "lanes" is their count
    f("carModels", carModels, required);
    f("density", density);
    f.shown("cars", carCount());
    f.shown("pooled", pool_.size());
    f.shown("lanes", lanes.size());
    Camera* cam = mainCamera ? mainCamera.get() : cameraCache_.get();
    f.shown("camera", cam ? cam->gameObject().path() : std::string());
}

}  // namespace cc
