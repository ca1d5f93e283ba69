// Polylines by arc length, and the lanes built on them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/traffic.h"

namespace cc {

LanePath::LanePath(std::vector<Vec3> points, bool loop) : points_(std::move(points)), loop_(loop) {
    if (points_.size() < 2) {
        points_.clear();
        return;
    }
    cumulative_.reserve(points_.size() + 1);
    cumulative_.push_back(0.0f);
    for (size_t i = 1; i < points_.size(); ++i)
        cumulative_.push_back(cumulative_.back() + glm::distance(points_[i - 1], points_[i]));
    if (loop_)
        cumulative_.push_back(cumulative_.back() + glm::distance(points_.back(), points_[0]));
}

float LanePath::wrap(float s) const {
    const float len = length();
    if (len <= 0) return 0;
    if (!loop_) return std::clamp(s, 0.0f, len);
    s = std::fmod(s, len);
    if (s < 0) s += len;
    return s >= len ? 0.0f : s;
}

int LanePath::segmentAt(float s) const {
    // Segment i runs from cumulative_[i] to cumulative_[i + 1].
    const int segments = int(cumulative_.size()) - 1;
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), s);
    const int i = int(it - cumulative_.begin()) - 1;
    return std::clamp(i, 0, segments - 1);
}

Vec3 LanePath::pointAt(float s) const {
    if (empty()) return Vec3(0.0f);
    s = wrap(s);
    const int i = segmentAt(s);
    const Vec3& a = points_[size_t(i)];
    const Vec3& b = points_[(size_t(i) + 1) % points_.size()];
    const float span = cumulative_[size_t(i) + 1] - cumulative_[size_t(i)];
    if (span <= 0) return a;
    return a + (b - a) * ((s - cumulative_[size_t(i)]) / span);
}

Vec3 LanePath::directionAt(float s) const {
    if (empty()) return kForward;
    const int i = segmentAt(wrap(s));
    const Vec3 d = points_[(size_t(i) + 1) % points_.size()] - points_[size_t(i)];
    const float len = glm::length(d);
    return len > 0 ? d / len : kForward;
}

float LanePath::project(Vec3 p, float* distance) const {
    float best = std::numeric_limits<float>::max();
    float bestS = 0;
    const int segments = int(cumulative_.size()) - 1;
    for (int i = 0; i < segments; ++i) {
        const Vec3& a = points_[size_t(i)];
        const Vec3 ab = points_[(size_t(i) + 1) % points_.size()] - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::distance(p, a + ab * t);
        if (d < best) {
            best = d;
            bestS =
                cumulative_[size_t(i)] + t * (cumulative_[size_t(i) + 1] - cumulative_[size_t(i)]);
        }
    }
    if (distance) *distance = segments > 0 ? best : 0.0f;
    return bestS;
}

float LanePath::distanceTo(Vec3 p) const {
    float d = 0;
    project(p, &d);
    return d;
}

// ---- lanes --------------------------------------------------------------------

TrafficLane::TrafficLane(const TrafficLane& o)
    : Component(o), width(o.width), speedLimit(o.speedLimit), next(o.next), path_(o.path_) {}

void TrafficLane::setPoints(std::vector<Vec3> worldPoints, bool loop) {
    path_ = LanePath(std::move(worldPoints), loop);
}

void TrafficLane::join(TrafficCar& car) {
    cars_.emplace_back(car);
}

void TrafficLane::leave(TrafficCar& car) {
    std::erase_if(cars_, [&](const Ref<TrafficCar>& r) { return !r || r.get() == &car; });
}

TrafficCar* TrafficLane::carAhead(float s, float range, const TrafficCar* self,
                                  float* distance) const {
    const float len = path_.length();
    TrafficCar* best = nullptr;
    float bestD = range;
    bool selfSeen = false;
    for (const Ref<TrafficCar>& r : cars_) {
        TrafficCar* c = r.get();
        if (!c) continue;
        if (c == self) {
            selfSeen = true;
            continue;
        }
        float d = c->laneDistance() - s;
        if (path_.loop() && d < 0) d += len;
        // Two cars at one spot: the one that joined later waits for the other,
        // so they never both wait.
        if (d == 0 && selfSeen) continue;
        if (d >= 0 && (d < bestD || (!best && d <= bestD))) {
            best = c;
            bestD = d;
        }
    }
    if (best && distance) *distance = bestD;
    return best;
}

bool TrafficLane::isClear(float s, float length, float clearance) const {
    const float len = path_.length();
    for (const Ref<TrafficCar>& r : cars_) {
        const TrafficCar* c = r.get();
        if (!c) continue;
        float d = std::abs(c->laneDistance() - s);
        if (path_.loop()) d = std::min(d, len - d);
        if (d < (length + c->length) * 0.5f + clearance) return false;
    }
    return true;
}

void TrafficLane::fields(FieldVisitor& f) {
    f("next", next);
    f("width", width);
    f("speedLimit", speedLimit);
    f.shown("points", path_.points().size());
    f.shown("loop", path_.loop());
    f.shown("length", path_.length());
    int live = 0;
    for (auto& r : cars_) live += r ? 1 : 0;
    f.shown("cars", live);
}

}  // namespace cc
