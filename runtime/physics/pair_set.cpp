/*
 * Compares two sorted key lists in linear merges and keeps the newer one as the base for the next
 * step.
 */
#include "runtime/physics/pair_set.h"

#include <algorithm>
#include <iterator>

namespace cc::detail {

void PairSet::advance(std::vector<PairKey> now, PairDiff& out) {
    out.entered.clear();
    out.stayed.clear();
    out.left.clear();
    std::set_difference(pairs_.begin(), pairs_.end(), now.begin(), now.end(),
                        std::back_inserter(out.left));
    std::set_difference(now.begin(), now.end(), pairs_.begin(), pairs_.end(),
                        std::back_inserter(out.entered));
    std::set_intersection(now.begin(), now.end(), pairs_.begin(), pairs_.end(),
                          std::back_inserter(out.stayed));
    // Replaced last, as the diffs need the previous pairs: from {1,2} to {2,3}, 1 left, 3 entered
    // and 2 stayed.
    pairs_ = std::move(now);
}

bool PairSet::contains(PairKey key) const {
    return std::binary_search(pairs_.begin(), pairs_.end(), key);
}

void PairSet::forget(std::uint32_t slot) {
    // erase_if keeps the order, which contains() and advance() rely on.
    std::erase_if(pairs_, [slot](PairKey k) { return pairLo(k) == slot || pairHi(k) == slot; });
}

}  // namespace cc::detail
