#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "platform/random.h"

namespace cc::testing {

// Returns scripted offsets into each requested range (lo + offset, so 0 always means "lo") and
// records every draw it was asked for.
class FakeRandom final : public Random {
  public:
    explicit FakeRandom(std::deque<int> offsets = {}) : offsets_(std::move(offsets)) {}

    int range(int lo, int hi) override {
        draws.emplace_back(lo, hi);
        int offset = 0;
        if (!offsets_.empty()) {
            offset = offsets_.front();
            offsets_.pop_front();
        }
        return lo + offset;
    }

    std::vector<std::pair<int, int>> draws;

  private:
    std::deque<int> offsets_;
};

}  // namespace cc::testing
