/*
 * At start, copies layerID into the sorting order of its object's renderer, if present.
 */
#include "rewards/SetSortOrder.h"

#include "platform/rendering.h"

namespace cc {

void SetSortOrder::Start() {
    if (auto* r = gameObject().getComponent<Renderer>()) r->sortingOrder = layerID;
}

void SetSortOrder::fields(FieldVisitor& f) {
    f("layerID", layerID);
}

}  // namespace cc
