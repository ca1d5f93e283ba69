#include "runtime/physics/chain_stamp.h"

namespace cc::detail {

void ChainStamp::capture(const Transform& from, const Transform* stop) {
    levels_.clear();
    for (const Transform* t = &from; t && t != stop; t = t->parent())
        levels_.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
}

ChainStamp::Change ChainStamp::compare(const Transform& from, const Transform* stop) const {
    Change worst = Change::None;
    size_t i = 0;
    const Transform* t = &from;
    for (; t && t != stop; t = t->parent(), ++i) {
        if (i >= levels_.size() || levels_[i].transform != t) return Change::Reparented;
        const Level& l = levels_[i];
        if (t->localScale() != l.scale)
            worst = Change::Rescaled;
        else if (worst == Change::None &&
                 (t->localPosition() != l.position || t->localRotation() != l.rotation))
            worst = Change::Moved;
    }
    if (i != levels_.size() || t != stop) return Change::Reparented;
    return worst;
}

}  // namespace cc::detail
