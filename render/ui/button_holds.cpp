/*
 * Tracks which holder presses which button, so a button shared by several holders goes down with
 * the first and up when the last lets go.
 */
#include "render/ui/button_holds.h"

namespace cc::render {

void ButtonHolds::hold(Button& button, Holder holder) {
    if (heldBy(holder) == &button) return;
    release(holder);
    const bool first = !isHeld(button);
    held_[holder] = Ref<Button>(button);
    if (first) button.pointerDown();
}

Button* ButtonHolds::release(Holder holder) {
    auto it = held_.find(holder);
    if (it == held_.end()) return nullptr;
    Button* button = it->second.get();
    // Erased before the isHeld() check, or this holder's own entry would keep the button down.
    held_.erase(it);
    if (button && !isHeld(*button)) button->pointerUp();
    return button;
}

Button* ButtonHolds::heldBy(Holder holder) const {
    auto it = held_.find(holder);
    return it == held_.end() ? nullptr : it->second.get();
}

bool ButtonHolds::isHeld(const Button& button) const {
    for (const auto& [h, b] : held_)
        if (b.get() == &button) return true;
    return false;
}

void ButtonHolds::releaseAll() {
    // Emptied first, so code run by pointerUp() sees no holds left.
    auto held = std::move(held_);
    held_.clear();
    for (auto& [h, b] : held)
        if (Button* button = b.get()) button->pointerUp();  // pointerUp ignores a second call
}

}  // namespace cc::render
