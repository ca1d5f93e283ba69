#pragma once
// A click on a button some game seconds after the scene opens: previews use
// it to open a panel or start a spin for a screenshot.
#include "platform/engine.h"

namespace cc {

class Button;

class ClickLater final : public Behaviour {
    CC_COMPONENT(ClickLater)
  public:
    Ref<Button> target;
    float delay = 0.5f;
    void Start() override;
    void Click();
    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
