#pragma once

#include <cstdint>
#include <random>

namespace cc {

// A source of uniform random integers. Game code draws through one of these so that a run can be
// replayed from a seed and tests can script or count the draws.
class Random {
  public:
    virtual ~Random() = default;
    // Uniform in the half-open range [lo, hi). Returns lo without drawing when hi <= lo.
    virtual int range(int lo, int hi) = 0;
};

// Reproducible across compilers and standard libraries: std::mt19937's output is fixed by the
// standard, and the range draw below is our own (std::uniform_int_distribution is not portable).
class SeededRandom final : public Random {
  public:
    explicit SeededRandom(std::uint32_t seed = 5489u) : engine_(seed) {}

    void reseed(std::uint32_t seed) { engine_.seed(seed); }

    int range(int lo, int hi) override {
        if (hi <= lo) return lo;
        // Widen before subtracting: hi - lo can exceed INT_MAX.
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
        // Reject the top partial bucket of the 2^32 outputs so every value is equally likely.
        constexpr std::uint64_t outputs = std::uint64_t{1} << 32;
        const std::uint64_t limit = outputs - outputs % span;
        std::uint64_t draw;
        do {
            draw = engine_();
        } while (draw >= limit);
        return static_cast<int>(lo + static_cast<std::int64_t>(draw % span));
    }

  private:
    std::mt19937 engine_;
};

}  // namespace cc
