/*
 * Records the local pose of the objects on a parent chain, and later walks the chain again to name
 * the largest difference. A different object, length or end point returns Reparented at once,
 * ahead of any scale or pose change.
 */
#include "runtime/physics/chain_stamp.h"

namespace cc::detail {

void ChainStamp::capture(const GameObject& from, const GameObject* stop) {
    more_.clear();
    count_ = 0;
    for (const GameObject* o = &from; o && o != stop; o = o->parent(), ++count_) {
        const Transform& t = o->transform();
        const Level l{o, t.localPosition(), t.localRotation(), t.localScale()};
        if (count_ < kInline)
            inline_[count_] = l;
        else
            more_.push_back(l);
    }
}

ChainStamp::Change ChainStamp::compare(const GameObject& from, const GameObject* stop) const {
    Change worst = Change::None;
    std::size_t i = 0;
    const GameObject* o = &from;
    for (; o && o != stop; o = o->parent(), ++i) {
        if (i >= count_) return Change::Reparented;
        const Level& l = level(i);
        if (l.object != o) return Change::Reparented;
        const Transform& t = o->transform();
        // Rescaled sticks: a move is noted only while worst is still None.
        if (t.localScale() != l.scale)
            worst = Change::Rescaled;
        else if (worst == Change::None &&
                 (t.localPosition() != l.position || t.localRotation() != l.rotation))
            worst = Change::Moved;
    }
    // Catches a chain that became shorter, or that reached the root without meeting stop.
    if (i != count_ || o != stop) return Change::Reparented;
    return worst;
}

}  // namespace cc::detail
