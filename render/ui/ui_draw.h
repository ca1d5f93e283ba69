#pragma once
// Draws the world's screen-space UI with ImGui's background draw list, inside
// an ImGui frame: images (filled ones as fans), texts with their rich-text
// runs, buttons, toggles, sliders, text fields and particle bursts.
#include "platform/engine.h"
#include "render/frontend.h"
#include "render/ui/ui_fonts.h"

struct ImDrawList;

namespace cc::render {

class UiDrawer {
  public:
    void setTextures(const TextureLookup* textures) { textures_ = textures; }
    UiFonts& fonts() { return fonts_; }
    // `size` in ImGui display units: the same units as mouse positions.
    void draw(World& world, ImDrawList& list, Vec2 size);

  private:
    const TextureLookup* textures_ = nullptr;
    UiFonts fonts_;
};

}  // namespace cc::render
