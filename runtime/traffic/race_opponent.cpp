// Race opponents: a kinematic car on a smoothed route with a speed profile.
//
// The route runs from where the opponent stands through every waypoint
// (a Catmull-Rom curve, sampled about every 2 m) and on for `runOut` metres.
// Each point's speed is capped by the bend there (v = sqrt(grip / curvature)),
// then a backward pass lowers it so the car can brake in time for every later
// cap, including a stop at the end. Driving takes the lower of accelerating
// and the profile a step ahead.
#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/traffic.h"
#include "runtime/traffic/heading.h"
#include "runtime/traffic/kinematic_body.h"

namespace cc {

namespace {

constexpr float kSample = 2.0f;  // m between route points
constexpr float kWheelBase = 2.6f;
constexpr float kCreep = 0.5f;  // m/s

Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

RaceOpponent::RaceOpponent(const RaceOpponent& o)
    : Behaviour(o),
      path(o.path),
      topSpeed(o.topSpeed),
      acceleration(o.acceleration),
      braking(o.braking),
      cornerGrip(o.cornerGrip),
      rideHeight(o.rideHeight),
      runOut(o.runOut),
      driveOnStart(o.driveOnStart),
      onFinished(o.onFinished) {}

const OperationTable& RaceOpponent::operations() const {
    static const OperationTable table{op("Go", &RaceOpponent::Go), op("Stop", &RaceOpponent::Stop)};
    return table;
}

void RaceOpponent::Awake() {
    gameObject().tag = "AI";
    body_ = Ref<Rigidbody>(kinematicCarBody(gameObject()));
}

void RaceOpponent::Start() {
    if (driveOnStart) Go();
}

void RaceOpponent::buildRoute() {
    built_ = true;
    std::vector<Vec3> keys{transform().position() - kUp * rideHeight};
    for (auto& w : path)
        if (Transform* t = w.get()) keys.push_back(t->position());
    route_ = {};
    profile_.clear();
    if (keys.size() < 2) return;

    std::vector<Vec3> pts{keys[0]};
    std::vector<size_t> keyIndex{0};  // route point of each key
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const Vec3 p0 = i > 0 ? keys[i - 1] : keys[i] * 2.0f - keys[i + 1];
        const Vec3 p3 = i + 2 < keys.size() ? keys[i + 2] : keys[i + 1] * 2.0f - keys[i];
        const int n = std::max(1, int(std::ceil(glm::distance(keys[i], keys[i + 1]) / kSample)));
        for (int k = 1; k <= n; ++k)
            pts.push_back(catmullRom(p0, keys[i], keys[i + 1], p3, float(k) / float(n)));
        keyIndex.push_back(pts.size() - 1);
    }
    const size_t finishIndex = pts.size() - 1;
    Vec3 exit = pts.back() - pts[pts.size() - 2];
    exit = glm::length(exit) > 1e-4f ? glm::normalize(exit) : kForward;
    const int tail = std::max(1, int(std::ceil(runOut / kSample)));
    for (int k = 1; k <= tail; ++k)
        pts.push_back(pts[finishIndex] + exit * (runOut * float(k) / float(tail)));

    route_ = LanePath(std::move(pts), false);
    const auto& arc = route_.arcLengths();
    const auto& p = route_.points();
    finishS_ = arc[finishIndex];
    profile_.assign(p.size(), topSpeed);
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        const Vec3 a = p[i] - p[i - 1], b = p[i + 1] - p[i];
        const float la = glm::length(a), lb = glm::length(b);
        if (la < 1e-4f || lb < 1e-4f) continue;
        const float turn = std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
        const float curvature = turn / (0.5f * (la + lb));
        if (curvature > 1e-6f) profile_[i] = std::min(topSpeed, std::sqrt(cornerGrip / curvature));
    }
    profile_.back() = 0;
    for (size_t i = p.size() - 1; i-- > 0;) {
        const float ds = arc[i + 1] - arc[i];
        profile_[i] = std::min(profile_[i],
                               std::sqrt(profile_[i + 1] * profile_[i + 1] + 2.0f * braking * ds));
    }
}

float RaceOpponent::profileAt(float s) const {
    const auto& arc = route_.arcLengths();
    if (profile_.empty()) return 0;
    if (s >= arc.back()) return 0;
    auto it = std::upper_bound(arc.begin(), arc.end(), std::max(s, 0.0f));
    const size_t i = size_t(std::max<std::ptrdiff_t>(it - arc.begin() - 1, 0));
    const float span = arc[i + 1] - arc[i];
    const float t = span > 0 ? (s - arc[i]) / span : 0.0f;
    return profile_[i] + (profile_[i + 1] - profile_[i]) * std::clamp(t, 0.0f, 1.0f);
}

void RaceOpponent::Go() {
    if (!built_) buildRoute();
    if (route_.empty() || s_ >= route_.length()) return;
    driving_ = true;
}

void RaceOpponent::Stop() {
    driving_ = false;
    speed_ = 0;
}

void RaceOpponent::FixedUpdate() {
    if (!driving_ || route_.empty()) return;
    const float dt = world().time().deltaTime;
    // The profile falls to 0 at the end; a creep speed covers the last
    // centimetres instead of approaching them forever.
    const float allowed = std::max(profileAt(s_ + speed_ * dt), kCreep);
    speed_ = std::min({speed_ + acceleration * dt, allowed, (route_.length() - s_) / dt});
    s_ = std::min(s_ + speed_ * dt, route_.length());

    const Vec3 front = route_.pointAt(std::min(s_ + kWheelBase * 0.5f, route_.length()));
    const Vec3 rear = route_.pointAt(std::max(s_ - kWheelBase * 0.5f, 0.0f));
    const Vec3 axis = front - rear;
    const Vec3 dir = glm::length(axis) > 1e-4f ? glm::normalize(axis) : route_.directionAt(s_);
    const Vec3 at = route_.pointAt(s_) + kUp * rideHeight;
    if (Rigidbody* rb = body_.get()) {
        rb->movePosition(at);
        rb->moveRotation(traffic::headingRotation(dir));
    } else {
        transform().setPositionAndRotation(at, traffic::headingRotation(dir));
    }

    if (!finished_ && s_ >= finishS_) {
        finished_ = true;
        onFinished.invoke();
    }
    if (s_ >= route_.length()) {
        driving_ = false;
        speed_ = 0;
    }
}

void RaceOpponent::fields(FieldVisitor& f) {
    f("path", path, required);
    f("onFinished", onFinished);
    f.shown("driving", driving_);
    f.shown("finished", finished_);
    f.shown("speedKmh", speedKmh());
    f.shown("distance", s_);
    f.shown("finishDistance", finishS_);
}

}  // namespace cc
