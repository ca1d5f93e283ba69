#pragma once
// Builders the front-end scenes share: the loading screen, the coin and gem
// counters, stat bars, and buttons with the menus' look.
#include <string>

#include "content/gameplay/ui_parts.h"
#include "platform/ui.h"

namespace cc::frontend {

// Menu colours.
inline constexpr Color kBackdrop{0.04f, 0.06f, 0.10f, 0.82f};
inline constexpr Color kPanel{0.08f, 0.11f, 0.18f, 0.92f};
inline constexpr Color kAccent{0.98f, 0.72f, 0.12f, 1.0f};
inline constexpr Color kGo{0.16f, 0.66f, 0.28f, 1.0f};
inline constexpr Color kBlue{0.14f, 0.42f, 0.86f, 1.0f};
inline constexpr Color kGrey{0.30f, 0.33f, 0.40f, 1.0f};

// A loading screen with the loader of the scene flow, hidden until a scene change.
GameObject& loadingScreen(World& w);
// Coin or gem balance label, following its balance.
Text& balance(World& w, GameObject& parent, Rect rect, bool coins);
// A filled bar (fill 0) over a dark groove; returns the fill image.
Image& statBar(World& w, const std::string& name, GameObject& parent, Rect rect, Color fill);
// A button in the menus' look; `color` is its plate. The window's menu
// focus (render/ui/ui_focus.h) reaches it by keyboard and pad; a button named
// "BackBtn" or "CloseBtn" is what Escape / pad B presses.
Button& menuButton(World& w, const std::string& name, GameObject& parent, Rect rect,
                   const std::string& caption, Behaviour* target, const std::string& operation,
                   Color color = kBlue, OperationArg arg = {});

}  // namespace cc::frontend
