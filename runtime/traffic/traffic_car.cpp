// A traffic car: follows its lane at the intelligent driver model's speed.
//
// Each physics step the car finds what it follows (the nearest car ahead on
// its lane, or on the lane it turns into, from the lanes' ordered occupants,
// and the nearest other obstacle hit by rays laid along the lane ahead, which
// a clear look spares for a few steps), sets its acceleration from the model and
// moves its kinematic body to the new spot. The model
//   a = A (1 - (v / v0)^4) - A (s* / s)^2,  s* = s0 + v T + v dv / (2 sqrt(A B))
// keeps at least s0 bumper to bumper and about T seconds of travel, and brakes
// harder the faster it closes in. As a last guard a step never moves the car
// past the gap it has.
#include <algorithm>
#include <cmath>

#include "platform/car_styles.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/traffic.h"
#include "runtime/traffic/heading.h"
#include "runtime/traffic/kinematic_body.h"

namespace cc {

namespace {

constexpr float kLeaderRange = 150.0f;  // m; farther cars barely change the model's answer
constexpr float kChord = 12.0f;         // m of lane per obstacle ray at most; its sag in a
                                        // 30 m bend is half a metre, inside the lane
constexpr float kGroundNormal = 0.7f;   // hits facing up more than this are road, not obstacles
// Steps a clear look along the lane is trusted for. The look reaches as far
// beyond the needed range as the car can drive meanwhile, so a still obstacle
// is seen as early as by a look every step; one that moves into the lane is
// seen up to this many steps (0.06 s) late. After a hit it looks every step.
constexpr int kClearLookSteps = 4;

}  // namespace

TrafficCar::TrafficCar(const TrafficCar& o)
    : Behaviour(o),
      cruiseSpeed(o.cruiseSpeed),
      acceleration(o.acceleration),
      comfortBraking(o.comfortBraking),
      maxBraking(o.maxBraking),
      minGap(o.minGap),
      timeHeadway(o.timeHeadway),
      length(o.length),
      wheelBase(o.wheelBase),
      rideHeight(o.rideHeight),
      sensorHeight(o.sensorHeight),
      sensorRange(o.sensorRange),
      obstacleMask(o.obstacleMask) {}

void TrafficCar::Awake() {
    body_ = Ref<Rigidbody>(kinematicCarBody(gameObject()));
}

void TrafficCar::OnEnable() {
    if (TrafficLane* l = lane_.get(); l && !joined_) {
        l->join(*this);
        joined_ = true;
    }
}

void TrafficCar::OnDisable() {
    // Keeps its place so that it carries on where it was when enabled again.
    if (TrafficLane* l = lane_.get(); l && joined_) l->leave(*this);
    joined_ = false;
}

void TrafficCar::placeOnLane(TrafficLane& lane, float s, float speed) {
    leaveLane();
    lane_ = Ref<TrafficLane>(lane);
    s_ = lane.path().wrap(s);
    speed_ = std::max(0.0f, speed);
    atEnd_ = false;
    lookWait_ = 0;
    looked_ = false;
    nextLane_.reset();
    if (!lane.next.empty()) nextLane_ = lane.next[size_t(randomRange(0, int(lane.next.size())))];
    if (isActiveAndEnabled()) {
        lane.join(*this);
        joined_ = true;
    }
    pose(true);
}

void TrafficCar::leaveLane() {
    if (TrafficLane* l = lane_.get(); l && joined_) l->leave(*this);
    joined_ = false;
    lane_.reset();
    nextLane_.reset();
    gap_ = -1;
    blocked_ = false;
}

Vec3 TrafficCar::pathPoint(float s) const {
    const LanePath& p = lane_->path();
    if (p.loop() || (s >= 0 && s <= p.length())) return p.pointAt(s);
    if (s < 0) return p.pointAt(0) + p.directionAt(0) * s;
    if (TrafficLane* n = nextLane_.get(); n && !n->path().empty())
        return n->path().pointAt(std::min(s - p.length(), n->path().length()));
    return p.pointAt(p.length()) + p.directionAt(p.length()) * (s - p.length());
}

void TrafficCar::pose(bool teleport) {
    if (!lane_ || lane_->path().empty()) return;
    const Vec3 front = pathPoint(s_ + wheelBase * 0.5f);
    const Vec3 rear = pathPoint(s_ - wheelBase * 0.5f);
    const Vec3 axis = front - rear;
    const float len = glm::length(axis);
    const Vec3 dir = len > 1e-4f ? axis / len : lane_->path().directionAt(s_);
    const Vec3 position = pathPoint(s_) + kUp * rideHeight;
    const Quat rotation = traffic::headingRotation(dir);
    Rigidbody* rb = body_.get();
    if (teleport || !rb) {
        if (rb) {
            rb->setPosition(position);
            rb->setRotation(rotation);
        } else {
            transform().setPositionAndRotation(position, rotation);
        }
        return;
    }
    rb->movePosition(position);
    rb->moveRotation(rotation);
}

float TrafficCar::obstacleGap(float range, float* obstacleSpeed) {
    // Equal chords along the lane from the front bumper, each short enough to
    // stay inside the lane through bends.
    Physics& physics = world().physics();
    const float front = length * 0.5f;
    const int chords = std::max(1, int(std::ceil(range / kChord)));
    const float step = range / float(chords);
    Vec3 a = pathPoint(s_ + front) + kUp * sensorHeight;
    for (int i = 0; i < chords; ++i) {
        const float along = float(i) * step;
        const Vec3 b = pathPoint(s_ + front + along + step) + kUp * sensorHeight;
        const Vec3 d = b - a;
        const float len = glm::length(d);
        if (len > 1e-3f) {
            if (auto hit = physics.raycast(a, d / len, len, obstacleMask)) {
                const bool traffic =
                    hit->rigidbody && hit->rigidbody->gameObject().getComponent<TrafficCar>();
                if (!traffic && hit->normal.y < kGroundNormal) {
                    blocked_ = true;
                    // A moving body ahead (the player pulling away) is followed, not stopped for.
                    *obstacleSpeed =
                        hit->rigidbody
                            ? std::max(0.0f, glm::dot(hit->rigidbody->velocity(), d / len))
                            : 0.0f;
                    return along + hit->distance;
                }
            }
        }
        a = b;
    }
    return -1;
}

// Obstacles that are not traffic (the player, parked cars, walls) need ray
// casts; cars on lanes come from the lanes. A clear look is reused while the
// stretch it saw clear still covers the range; after a hit within the range it
// looks every step, as close to an obstacle the gap must be exact.
float TrafficCar::lookAhead(float range, float* obstacleSpeed) {
    const float dt = world().time().deltaTime;
    if (lookWait_ > 0) {
        --lookWait_;
        clearAhead_ -= speed_ * dt;  // what it drove last step
        if (clearAhead_ >= range) return -1;
    }
    // Far enough to still cover the range when it next looks.
    const float coming = (speed_ + acceleration * dt * kClearLookSteps) * dt * kClearLookSteps;
    const float hit = obstacleGap(range + coming, obstacleSpeed);
    if (blocked_ && hit <= range) {
        lookWait_ = 0;
        return hit;
    }
    blocked_ = false;
    clearAhead_ = hit >= 0 ? hit : range + coming;
    // The first look after placing is staggered by join order, so that the
    // cars spawned together do not all look on the same steps.
    lookWait_ = looked_ ? kClearLookSteps - 1 : int(joinSerial_ % kClearLookSteps);
    looked_ = true;
    return -1;
}

void TrafficCar::FixedUpdate() {
    TrafficLane* lane = lane_.get();
    if (!lane || lane->path().empty() || atEnd_) return;
    const float dt = world().time().deltaTime;
    const LanePath& path = lane->path();
    const float v = speed_;
    const float v0 = std::min(cruiseSpeed, lane->speedLimit);

    // What it follows: a car on this lane or the next, then any other obstacle.
    float gap = -1;
    float leadSpeed = 0;
    float centre = 0;
    TrafficCar* leader = lane->carAhead(s_, kLeaderRange, this, &centre);
    if (!leader && !path.loop())
        if (TrafficLane* n = nextLane_.get())
            leader = n->carAhead(s_ - path.length(), kLeaderRange, this, &centre);
    if (leader) {
        gap = centre - (length + leader->length) * 0.5f;
        leadSpeed = leader->speed();
    }
    blocked_ = false;
    // Past the car ahead, that car is what matters.
    float range = sensorRange;
    if (leader) range = std::min(range, std::max(gap, 0.5f));
    float obstacleSpeed = 0;
    const float obstacle = lookAhead(range, &obstacleSpeed);  // sets blocked_ on a hit
    if (blocked_) {
        if (!leader || obstacle < gap) {
            gap = obstacle;
            leadSpeed = obstacleSpeed;
        } else {
            blocked_ = false;
        }
    }
    gap_ = gap;

    float a = v0 > 0 ? acceleration * (1.0f - std::pow(v / v0, 4.0f)) : -comfortBraking;
    if (leader || blocked_) {
        if (gap <= 0.01f) {
            a = -maxBraking;
        } else {
            const float wanted =
                minGap + std::max(0.0f, v * timeHeadway +
                                            v * (v - leadSpeed) /
                                                (2.0f * std::sqrt(acceleration * comfortBraking)));
            a -= acceleration * (wanted / gap) * (wanted / gap);
        }
    }
    a = std::max(a, -maxBraking);
    float nv = std::max(0.0f, v + a * dt);
    if (gap >= 0 && (leader || blocked_)) nv = std::min(nv, std::max(0.0f, gap - 0.05f) / dt);
    speed_ = nv;

    s_ += speed_ * dt;
    if (path.loop()) {
        s_ = path.wrap(s_);
        if (joined_) lane->reorder(*this);
    } else if (s_ >= path.length()) {
        TrafficLane* n = nextLane_.get();
        if (n && !n->path().empty()) {
            const float over = s_ - path.length();
            const float keep = speed_;
            // Not a teleport: the new lane starts where this one ends.
            leaveLane();
            lane_ = Ref<TrafficLane>(*n);
            s_ = n->path().wrap(over);
            speed_ = keep;
            if (!n->next.empty()) nextLane_ = n->next[size_t(randomRange(0, int(n->next.size())))];
            n->join(*this);
            joined_ = true;
        } else {
            s_ = path.length();
            speed_ = 0;
            atEnd_ = true;
            if (joined_) lane->reorder(*this);
        }
    } else if (joined_) {
        lane->reorder(*this);
    }
    pose(false);
}

void TrafficCar::fields(FieldVisitor& f) {
    f("lane", lane_);  // placed at run time
    f("nextLane", nextLane_);
    f.shown("distance", s_);
    f.shown("speedKmh", speedKmh());
    f.shown("gapAhead", gap_);
    f.shown("blocked", blocked_);
    f.shown("atLaneEnd", atEnd_);
}

GameObject& createTrafficCar(World& world, std::string name, Color paint, Transform* parent,
                             bool inactive) {
    GameObject& car = world.createObject(std::move(name), parent);
    if (inactive) car.setActive(false);
    auto& rb = car.addComponent<Rigidbody>();
    rb.setMass(1200.0f);
    rb.setIsKinematic(true);
    auto& box = car.addComponent<BoxCollider>();
    box.setSize({1.8f, 1.4f, 4.4f});
    auto& mesh = car.addComponent<MeshRenderer>();
    mesh.mesh = MeshKind::Custom;
    mesh.customMesh = carModelName(streetCarStyle(car.name));
    mesh.size = {1.8f, 1.4f, 4.4f};
    auto material = std::make_shared<Material>("TrafficPaint");
    material->setColor(paint);
    mesh.setSharedMaterial(material);
    // The model and the box are centred on the origin, which rides this high.
    car.addComponent<TrafficCar>().rideHeight = 0.7f;
    return car;
}

}  // namespace cc
