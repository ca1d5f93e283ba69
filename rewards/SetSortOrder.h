#pragma once
// Gives its renderer a drawing order on the first frame.
#include "platform/engine.h"

namespace cc {

class SetSortOrder final : public Behaviour {
    CC_COMPONENT(SetSortOrder)
  public:
    int layerID = 8;
    void Start() override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
