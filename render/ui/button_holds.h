#pragma once
// Who holds which on-screen button: the mouse, fingers, keys and pad buttons.
//
// A button has one pressed state, but several things may hold it at once (a
// key and the mouse on the throttle). The button goes down with its first
// holder and up with its last, so letting go of one never releases a button
// another still holds.
#include <cstdint>
#include <map>

#include "platform/ui.h"

namespace cc::render {

struct Holder {
    enum Kind : std::uint8_t { Pointer, Key, Pad } kind;
    int id;  // pointer id, or the action's index
    auto operator<=>(const Holder&) const = default;
};

class ButtonHolds {
  public:
    // `holder` lets go of whatever it held, then holds `button`.
    void hold(Button& button, Holder holder);
    // Lets go; returns the button it held, if it still exists. The button goes
    // up only when no one else holds it.
    Button* release(Holder holder);
    Button* heldBy(Holder holder) const;
    bool isHeld(const Button& button) const;
    // Everything goes up, with no clicks (the window lost the focus).
    void releaseAll();

  private:
    std::map<Holder, Ref<Button>> held_;
};

}  // namespace cc::render
