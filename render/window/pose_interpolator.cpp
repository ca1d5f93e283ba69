/*
 * Keeps two poses per body across frames and works out from them, once per record(), where each
 * moving body is drawn. record() rebuilds the drawn poses and the correction matrices from
 * scratch, so drawPose() and correction() are plain lookups into the latest result. A body absent
 * from those two maps is drawn at its own transform.
 */
#include "render/window/pose_interpolator.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics.h"

namespace cc::render {

namespace {

using Pose = PoseInterpolator::Pose;

Pose blend(const Pose& a, const Pose& b, float t) {
    return {a.position + (b.position - a.position) * t, glm::slerp(a.rotation, b.rotation, t)};
}

bool same(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

Mat4 matrix(const Pose& p) {
    return glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(p.rotation);
}

// Turns of more than a quarter in one step are not motion either.
bool jumped(const Pose& from, const Pose& to, int steps, float stepSeconds) {
    // At a 0.02 s step, one step allows 200 * 1 * 0.02 = 4 m and three steps allow 12 m.
    const float reach = PoseInterpolator::kJumpSpeed * float(steps) * stepSeconds;
    if (glm::length(to.position - from.position) > reach) return true;
    // The dot product of two unit quaternions is the cosine of half the angle between them, so 45
    // degrees here means a 90 degree turn. The absolute value is needed because q and -q are the
    // same rotation.
    return std::abs(glm::dot(from.rotation, to.rotation)) < std::cos(glm::radians(45.0f));
}

}  // namespace

void PoseInterpolator::record(const World& world) {
    const Time& time = world.time();
    const double stepLength = time.fixedDeltaTime;
    int steps = 0;
    if (lastFixedTime_ >= 0 && stepLength > 0)
        steps = int(std::lround((time.fixedTime - lastFixedTime_) / stepLength));
    lastFixedTime_ = time.fixedTime;
    const float alpha = glm::clamp(world.fixedStepAlpha(), 0.0f, 1.0f);

    for (auto& [key, entry] : bodies_) entry.seen = false;
    corrections_.clear();
    drawn_.clear();

    for (Component* c : world.registered(Registry::Rigidbodies)) {
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        auto* body = static_cast<Rigidbody*>(c);
        if (!body->enabled()) continue;
        GameObject& object = body->gameObject();
        const Pose now{object.transform().position(), object.transform().rotation()};
        auto [it, fresh] = bodies_.try_emplace(&object);
        Entry& e = it->second;
        if (fresh || !e.object) {
            e = Entry{Ref<GameObject>(object), now, now, true};
            continue;
        }
        e.seen = true;
        if (steps > 0) {
            // Reads e.current before it is overwritten below. With 3 steps, the older pose lies
            // 2/3 of the way from the last recorded pose to the present one.
            e.previous = steps == 1 ? e.current : blend(e.current, now, float(steps - 1) / steps);
            if (jumped(e.current, now, steps, time.fixedDeltaTime)) e.previous = now;
            e.current = now;
        } else if (!same(now, e.current)) {
            e.previous = e.current = now;  // moved outside the physics step
        }
        if (same(e.previous, e.current)) continue;
        const Pose drawn = blend(e.previous, e.current, alpha);
        drawn_[&object] = drawn;
        // Undoes the current pose, then applies the drawn one: without rotation, a body at x = 10
        // drawn at x = 9.5 gets a shift of -0.5.
        corrections_[&object] = matrix(drawn) * glm::inverse(matrix(e.current));
    }
    // Bodies not met in this pass are forgotten, so one that is enabled again later starts fresh
    // instead of blending from a stale pose.
    std::erase_if(bodies_, [](const auto& kv) { return !kv.second.seen; });
}

PoseInterpolator::Pose PoseInterpolator::drawPose(const GameObject& body) const {
    if (auto it = drawn_.find(&body); it != drawn_.end()) return it->second;
    return {body.transform().position(), body.transform().rotation()};
}

const Mat4* PoseInterpolator::correction(const GameObject& body) const {
    auto it = corrections_.find(&body);
    return it == corrections_.end() ? nullptr : &it->second;
}

void PoseInterpolator::clear() {
    bodies_.clear();
    corrections_.clear();
    drawn_.clear();
    lastFixedTime_ = -1.0;
}

}  // namespace cc::render
