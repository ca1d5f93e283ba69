#pragma once
// What a transform chain looked like when the simulation last agreed with it.
//
// The world tells physics which watched transforms changed (their own pose or
// an ancestor's, or a new parent); only those are compared here, local values
// from a collider (or body) up to the root, or up to its body. The comparison
// tells a move from a new scale or a reparenting, which need a rebuild. Most
// chains are a few levels deep, so they are kept inline.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace cc::detail {

class ChainStamp {
  public:
    enum class Change { None, Moved, Rescaled, Reparented };

    // From `from` up to, not including, `stop`; to the root when stop is null.
    void capture(const GameObject& from, const GameObject* stop);
    // The largest change since capture().
    Change compare(const GameObject& from, const GameObject* stop) const;

  private:
    struct Level {
        const GameObject* object;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    static constexpr std::size_t kInline = 4;
    const Level& level(std::size_t i) const {
        return i < kInline ? inline_[i] : more_[i - kInline];
    }

    std::array<Level, kInline> inline_{};
    std::vector<Level> more_;  // deeper levels, rarely used
    std::size_t count_ = 0;
};

}  // namespace cc::detail
