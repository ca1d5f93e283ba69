#pragma once
// Overlapping collider pairs from one step to the next.
//
// Requirements: enter / stay / exit per pair of colliders, in an order that
// does not depend on how the narrow phase happened to find them; a collider
// that leaves the simulation (deactivated, disabled, destroyed) drops its pairs
// without an exit.
// Algorithm: each step yields the sorted, unique keys of the pairs overlapping
// now; set difference and intersection against the previous step's keys give
// the exits, enters and stays, each already in key order.
#include <cstdint>
#include <utility>
#include <vector>

namespace cc::detail {

// Two collider slots, the smaller in the high half, so keys sort by that first.
using PairKey = std::uint64_t;

inline PairKey makePairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (PairKey(a) << 32) | b;
}
inline std::uint32_t pairLo(PairKey k) {
    return std::uint32_t(k >> 32);
}
inline std::uint32_t pairHi(PairKey k) {
    return std::uint32_t(k & 0xffffffffu);
}

struct PairDiff {
    std::vector<PairKey> entered;
    std::vector<PairKey> stayed;
    std::vector<PairKey> left;
};

class PairSet {
  public:
    // `now` must be sorted and unique; it becomes the current set.
    void advance(std::vector<PairKey> now, PairDiff& out);
    bool contains(PairKey key) const;
    // Drops every pair with this slot, silently.
    void forget(std::uint32_t slot);
    const std::vector<PairKey>& pairs() const { return pairs_; }

  private:
    std::vector<PairKey> pairs_;
};

}  // namespace cc::detail
