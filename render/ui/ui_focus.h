#pragma once
// Keyboard and pad on menus: one button has the focus, the arrows (or WASD,
// the d-pad, the left stick) move it to the nearest button that way, Enter
// (pad A) presses it, Escape (pad B) presses the screen's way back. The mouse
// moves the focus too, so hover and keys show the same highlight.
//
// Only buttons a tap could reach count: active, interactable and on top at
// their centre, so a dialog's backdrop hides the menu under it. Menus take
// these keys only while no driving control is on screen; in play they drive.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "render/input/key_map.h"

namespace cc::render {

enum class NavCommand { None, Up, Down, Left, Right, Press, Back };

// What a key or pad input means on a menu.
NavCommand navCommandFor(KeyCode key);
NavCommand navCommandFor(PadInput input);

class UiFocus {
  public:
    // Buttons a tap could reach now, in draw order (topmost last), with their window rects.
    struct Target {
        Button* button;
        Rect rect;
    };
    static std::vector<Target> navigable(const World& world, Vec2 windowSize);
    // Names of buttons that lead back, tried in order on the topmost screen first.
    static const std::vector<std::string>& backNames();

    // True when the keys belong to the menus: no driving control of `map` can be tapped.
    bool menuActive(const World& world, Vec2 windowSize, const KeyMap& map) const;
    // Carries out a command; false when there was nothing to do.
    bool apply(World& world, Vec2 windowSize, NavCommand command);
    // The pointer over a button gives it the focus.
    void hover(const World& world, Vec2 windowSize, Vec2 position);

    Button* focused() const { return focused_.get(); }
    void clear() { focused_ = {}; }

  private:
    bool move(World& world, Vec2 windowSize, Vec2 direction);
    Ref<Button> focused_;
};

// The window's focus, shared by its input and UI layers.
UiFocus& windowFocus();

}  // namespace cc::render
