#pragma once
// Draws the world's screen-space UI with ImGui's background draw list, inside
// an ImGui frame: images (filled ones as fans), texts with their rich-text
// runs, buttons, toggles, sliders, text fields and particle bursts.
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "render/frontend.h"
#include "render/ui/hud_decor.h"
#include "render/ui/hud_rules.h"
#include "render/ui/ui_fonts.h"

struct ImDrawList;

namespace cc::render {

class UiDrawer {
  public:
    void setTextures(const TextureLookup* textures) { textures_ = textures; }
    UiFonts& fonts() { return fonts_; }
    // `size` in ImGui display units: the same units as mouse positions.
    void draw(World& world, ImDrawList& list, Vec2 size);

    // The on-screen driving buttons are drawn at this alpha (they stay clickable).
    void setControlAlpha(float alpha) { controlAlpha_ = alpha; }
    // The goal the HUD points at, for the minimap's blip.
    void setGoal(std::optional<Vec3> goal) { goal_ = goal; }
    // What the last draw painted, window units: world labels keep off it.
    const std::vector<Rect>& drawnRects() const { return drawn_; }

  private:
    const TextureLookup* textures_ = nullptr;
    UiFonts fonts_;
    float controlAlpha_ = 1.0f;
    std::optional<Vec3> goal_;
    DrivingButtons driving_;
    HudDecor decor_;
    std::vector<Rect> drawn_;
};

}  // namespace cc::render
