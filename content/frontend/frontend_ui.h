#pragma once
// The front end's look: full-screen backdrops, rounded cards, menu buttons
// with a caption, on 1920x1080 canvases. Shared by the splash and the menu.
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace cc::frontui {

// Colours of the front end.
inline constexpr Color kBackdrop{0.05f, 0.08f, 0.14f, 1};
inline constexpr Color kCard{0.11f, 0.15f, 0.24f, 1};
inline constexpr Color kDim{0, 0, 0, 0.62f};
inline constexpr Color kAccent{0.98f, 0.72f, 0.12f, 1};  // play, claim, accept
inline constexpr Color kBlue{0.16f, 0.45f, 0.86f, 1};
inline constexpr Color kGrey{0.28f, 0.32f, 0.40f, 1};
inline constexpr Color kGreen{0.18f, 0.62f, 0.32f, 1};
inline constexpr Color kRed{0.78f, 0.22f, 0.22f, 1};
inline constexpr Color kText{0.95f, 0.96f, 0.98f, 1};
inline constexpr Color kDarkText{0.10f, 0.10f, 0.12f, 1};

// A rounded card (a plain rectangle when `rounded` is false).
GameObject& card(World& w, const std::string& name, GameObject& parent, Rect rect,
                 Color color = kCard, bool rounded = true);
Text& text(World& w, const std::string& name, GameObject& parent, Rect rect,
           const std::string& content, int size, TextAnchor align = TextAnchor::MiddleCenter,
           Color color = kText);
// A rounded button with a centred caption ("Caption"); `target`'s operation runs on a click.
Button& button(World& w, const std::string& name, GameObject& parent, Rect rect,
               const std::string& caption, Behaviour* target, const std::string& operation,
               OperationArg arg = {}, Color color = kBlue, Color captionColor = kText);
// A modal: a full-screen dim layer that takes the pointer, holding a centred card "Card".
GameObject& modal(World& w, const std::string& name, GameObject& parent, Rect cardRect,
                  const std::string& title, GameObject** cardOut);
// A horizontal bar that fills left to right: "Frame" with its "Fill".
Image& progressBar(World& w, const std::string& name, GameObject& parent, Rect rect);

}  // namespace cc::frontui
