#pragma once
// What a transform chain looked like when the simulation last agreed with it.
//
// The object model has no change notification, so each step compares the local
// values of every transform from a collider (or body) up to the root, or up
// to its body. Comparing locals is much cheaper than recomputing world poses,
// and a different parent pointer anywhere reveals a reparenting.
#include <vector>

#include "platform/engine.h"

namespace cc::detail {

class ChainStamp {
  public:
    enum class Change { None, Moved, Rescaled, Reparented };

    // From `from` up to, not including, `stop`; to the root when stop is null.
    void capture(const Transform& from, const Transform* stop);
    // The largest change since capture().
    Change compare(const Transform& from, const Transform* stop) const;

  private:
    struct Level {
        const Transform* transform;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::vector<Level> levels_;
};

}  // namespace cc::detail
