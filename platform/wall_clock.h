#pragma once
// The device's wall clock as the game reads it (the free-spin countdown), with
// an offset that tests and the console move, or a fixed time they set, and
// the ISO 8601 text stored time stamps are kept in. One per world.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace cc {

class World;

using WallTime = std::chrono::sys_seconds;

class WallClock {
  public:
    static WallClock& of(World& world);

    WallTime now() const;
    // Moves the clock by `seconds` (either way).
    void advance(std::chrono::seconds seconds);
    // Sets the clock to `t`; frozen, it stays there until moved.
    void set(WallTime t, bool frozen);
    bool frozen() const { return frozen_; }

  private:
    std::chrono::seconds offset_{0};
    bool frozen_ = false;
    WallTime fixed_{};
};

// "2026-12-25T04:05:06Z".
std::string isoText(WallTime t);
// Exactly that form, with a real date and time; anything else is nullopt.
std::optional<WallTime> parseIsoText(std::string_view text);

}  // namespace cc
