#pragma once
// Draws rigid bodies between their last two physics poses, so motion stays
// smooth when the display rate and the 50 Hz physics step disagree.
//
// After every tick, record() notes each active body's pose. A tick in which
// World::time().fixedTime moved ran k >= 1 steps: the pose now is the newest
// step's, and the one before is taken k-1 k-ths of the way from the last
// recorded pose (exact for steady motion; k > 1 happens at display rates
// below 50 Hz). The body is then drawn fixedStepAlpha() of the way from the
// older pose to the newer, one step behind the simulation.
//
// Bodies that game code moves between steps, or that jump farther than any
// vehicle moves in a step (a respawn, a teleport), are drawn where they are.
#include <unordered_map>

#include "platform/engine.h"

namespace cc::render {

class PoseInterpolator {
  public:
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // Faster than this between two steps counts as a jump (metres per second).
    static constexpr float kJumpSpeed = 200.0f;

    void record(const World& world);
    // Where `body` (an object carrying a Rigidbody) is drawn this frame; its
    // transform's pose for an object not recorded.
    Pose drawPose(const GameObject& body) const;
    // The rigid motion from `body`'s current pose to its drawn pose, or null
    // when it is drawn where it is. Applies to the body's whole subtree.
    const Mat4* correction(const GameObject& body) const;
    // No body is drawn away from its pose this frame.
    bool empty() const { return corrections_.empty(); }
    std::size_t trackedBodies() const { return bodies_.size(); }
    void clear();

  private:
    struct Entry {
        Ref<GameObject> object;
        Pose previous, current;
        bool seen = false;
    };
    std::unordered_map<const GameObject*, Entry> bodies_;
    std::unordered_map<const GameObject*, Mat4> corrections_;
    std::unordered_map<const GameObject*, Pose> drawn_;
    double lastFixedTime_ = -1.0;
};

}  // namespace cc::render
