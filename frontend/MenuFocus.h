#pragma once
// Keyboard, pad and hover navigation for a menu: one button below this
// object is selected and shown by `Highlight`; the arrows (or the pad's
// d-pad) move the selection toward the nearest button that way, Tab steps
// through them, Enter / pad A clicks it, Escape / pad B clicks `BackButton`.
// The mouse selects what it hovers.
#include "platform/engine.h"

namespace cc {

class Button;

class MenuFocus final : public Behaviour {
    CC_COMPONENT(MenuFocus)
  public:
    Ref<GameObject> Highlight;  // laid over the selected button
    Ref<Button> BackButton;     // Escape / B; none: nothing
    Ref<Button> Selected;

    void Update() override;
    void OnDisable() override;
    void fields(FieldVisitor& f) override;

    // One step toward (dx, dy) in screen axes (y down); (0, 0) steps to the next in order.
    void move(int dx, int dy);
    void submit();
    void back();

  private:
    std::vector<Button*> choices() const;
    void place();
    Vec2 lastMouse_{-1.0f};
};

}  // namespace cc
