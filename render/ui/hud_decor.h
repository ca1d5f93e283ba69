#pragma once
// Touches the UI drawer adds to the game's own HUD widgets, drawn right after
// the widget so whatever the game draws above it still covers it: coin and
// gem icons on the balance box (and the gem balance, which the gameplay HUD
// has no box for), the minimap's frame with the player's arrow and the goal's
// blip, and a caption with the value beside each plain slider.
#include <optional>

#include "platform/engine.h"
#include "render/ui/ui_fonts.h"

struct ImDrawList;

namespace cc::render {

class HudDecor {
  public:
    // Once a frame before the widgets: the goal the HUD points at, if any.
    void begin(World& world, std::optional<Vec3> goal);
    // After `o` was drawn into `r` (window units) at `alpha`; `scale` is its canvas's.
    void after(ImDrawList& list, const UiFonts& fonts, const GameObject& o, Rect r, float alpha,
               Vec2 scale);

  private:
    void balance(ImDrawList& list, const UiFonts& fonts, const GameObject& o, Rect r, float alpha,
                 Vec2 scale);
    void minimap(ImDrawList& list, const GameObject& o, Rect r, float alpha, Vec2 scale);
    void sliderCaption(ImDrawList& list, const UiFonts& fonts, const GameObject& o, Rect r,
                       float alpha, Vec2 scale);

    World* world_ = nullptr;
    bool gameplay_ = false;
    std::optional<Vec3> goal_;
    int gems_ = 0;
    double gemsReadAt_ = -1.0;  // real seconds; the balance is read twice a second
};

}  // namespace cc::render
