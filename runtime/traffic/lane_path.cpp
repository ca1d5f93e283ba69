// Polylines by arc length, and the lanes built on them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/traffic.h"

namespace cc {

// Positions on a lane are one number, the distance travelled from its first point, backed by a
// table of running segment lengths. Lookups bring that number into range, find its segment by
// binary search and interpolate there; projection goes the other way, from a point in space to a
// distance. A lane keeps its cars sorted by distance and each car stores its index in that list,
// so its leader is found without a search. This relies on a car having its distance set before it
// joins and being reordered after it moves.
LanePath::LanePath(std::vector<Vec3> points, bool loop) : points_(std::move(points)), loop_(loop) {
    // One point has no length or direction, so it becomes an empty path with no table.
    if (points_.size() < 2) {
        points_.clear();
        return;
    }
    cumulative_.reserve(points_.size() + 1);
    cumulative_.push_back(0.0f);
    for (size_t i = 1; i < points_.size(); ++i)
        cumulative_.push_back(cumulative_.back() + glm::distance(points_[i - 1], points_[i]));
    // The extra entry closes the last point back to the first, so a loop has as many segments as
    // points and an open path one fewer.
    if (loop_)
        cumulative_.push_back(cumulative_.back() + glm::distance(points_.back(), points_[0]));
}

// On a loop of 100, 250 gives 50 and -5 gives 95; an open path clamps to its ends instead.
float LanePath::wrap(float s) const {
    const float len = length();
    if (len <= 0) return 0;
    if (!loop_) return std::clamp(s, 0.0f, len);
    s = std::fmod(s, len);
    if (s < 0) s += len;
    // Adding len to a tiny negative remainder can round to len itself, which must read as the
    // start.
    return s >= len ? 0.0f : s;
}

// Needs at least one segment, so callers test for an empty path first. With a table of 0, 10, 25,
// s = 10 gives segment 1; s = 25 would give 2 and is clamped to 1.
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
    // The modulo leads a loop's closing segment back to point 0.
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
        // Clamping keeps the nearest point within the segment; a zero-length one counts as its
        // start point.
        const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::distance(p, a + ab * t);
        // On a tie the smaller distance along the path wins, as only a strictly nearer segment
        // replaces the best.
        if (d < best) {
            best = d;
            bestS =
                cumulative_[size_t(i)] + t * (cumulative_[size_t(i) + 1] - cumulative_[size_t(i)]);
        }
    }
    // An empty path reports distance 0 and position 0.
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

namespace {

// Order along the lane: by distance, and at one spot the car that joined
// earlier ahead (later in the list).
bool comesBefore(const TrafficCar& a, const TrafficCar& b, std::uint64_t serialA,
                 std::uint64_t serialB) {
    const float sa = a.laneDistance(), sb = b.laneDistance();
    return sa < sb || (sa == sb && serialA > serialB);
}

}  // namespace

// Must follow any shift in the list, since carAhead and reorder look a car up by its stored index.
void TrafficLane::renumber(std::size_t from) {
    for (std::size_t i = from; i < cars_.size(); ++i)
        if (TrafficCar* c = cars_[i].get()) c->laneIndex_ = i;
}

// Scans from the back for the car's place. Its serial is the newest, so it goes before those at
// the same distance: joining at 20 among 10, 20, 20, 30 gives index 1.
void TrafficLane::join(TrafficCar& car) {
    car.joinSerial_ = ++joins_;
    std::size_t at = cars_.size();
    while (at > 0) {
        const TrafficCar* before = cars_[at - 1].get();
        if (before && !comesBefore(car, *before, car.joinSerial_, before->joinSerial_)) break;
        --at;
    }
    cars_.insert(cars_.begin() + std::ptrdiff_t(at), Ref<TrafficCar>(car));
    renumber(at);
}

void TrafficLane::leave(TrafficCar& car) {
    // Empty references are dropped too, so entries anywhere may shift and all are renumbered.
    std::erase_if(cars_, [&](const Ref<TrafficCar>& r) { return !r || r.get() == &car; });
    renumber(0);
}

void TrafficLane::reorder(TrafficCar& car) {
    std::size_t i = car.laneIndex_;
    // A stored index may be stale or belong to another lane, so it counts only if this car is
    // found there.
    if (i >= cars_.size() || cars_[i].get() != &car) return;
    auto swapWith = [&](std::size_t j) {
        std::swap(cars_[i], cars_[j]);
        if (TrafficCar* o = cars_[i].get()) o->laneIndex_ = i;
        car.laneIndex_ = j;
        i = j;
    };
    while (i + 1 < cars_.size()) {
        const TrafficCar* next = cars_[i + 1].get();
        if (!next || !comesBefore(*next, car, next->joinSerial_, car.joinSerial_)) break;
        swapWith(i + 1);
    }
    // Moves the car back to the front of the list when it passes a loop's start, say from 99 to 1.
    while (i > 0) {
        const TrafficCar* prev = cars_[i - 1].get();
        if (!prev || !comesBefore(car, *prev, car.joinSerial_, prev->joinSerial_)) break;
        swapWith(i - 1);
    }
}

// The distance runs from s to the other car's centre, not its bumper. s may be negative to look in
// from the lane before: 5 short of this lane's start, s = -5, and a car at 8 is 13 away.
TrafficCar* TrafficLane::carAhead(float s, float range, const TrafficCar* self,
                                  float* distance) const {
    const std::size_t n = cars_.size();
    if (n == 0) return nullptr;
    const bool loop = path_.loop();
    const bool member = self && self->laneIndex_ < n && cars_[self->laneIndex_].get() == self;
    // The first car at or beyond `s`: for a member the one after it (cars on
    // its spot that joined earlier come after it), otherwise the first at or past s.
    std::size_t j;
    if (member) {
        j = self->laneIndex_ + 1;
    } else {
        // The binary search depends on the order that join and reorder keep.
        j = std::size_t(
            std::partition_point(cars_.begin(), cars_.end(),
                                 [s](const Ref<TrafficCar>& c) { return c->laneDistance() < s; }) -
            cars_.begin());
    }
    bool wrapped = false;
    if (j >= n) {
        if (!loop) return nullptr;
        j = 0;
        wrapped = true;
    }
    if (member && j == self->laneIndex_) return nullptr;  // alone on the loop
    const TrafficCar* first = cars_[j].get();
    float d = first->laneDistance() - s;
    // Across the start of a loop of 100, from 95 to a car at 5, -90 becomes 10.
    if (loop && d < 0) d += path_.length();
    // Round the loop to its own spot: those joined later, which wait for it.
    if (member && wrapped && d == 0) return nullptr;
    if (d < 0 || d > range) return nullptr;
    // Of several at that spot, the one that joined first.
    while (j + 1 < n && (!member || j + 1 != self->laneIndex_) &&
           cars_[j + 1]->laneDistance() == first->laneDistance())
        ++j;
    if (distance) *distance = d;
    return cars_[j].get();
}

// s is the centre of the space asked about. Two cars of length 4 with a clearance of 2 need their
// centres at least 6 apart.
bool TrafficLane::isClear(float s, float length, float clearance) const {
    const float len = path_.length();
    for (const Ref<TrafficCar>& r : cars_) {
        const TrafficCar* c = r.get();
        if (!c) continue;
        float d = std::abs(c->laneDistance() - s);
        // Takes the shorter way round: on a loop of 100, 2 and 97 are 5 apart, not 95. This needs
        // s within the lane's length.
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
    // References can outlive their cars until the next leave, so the list's size could overcount.
    for (auto& r : cars_) live += r ? 1 : 0;
    f.shown("cars", live);
}

}  // namespace cc
