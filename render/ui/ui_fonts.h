#pragma once
// Fonts for UI texts: DejaVu Sans from the system at a small and a large size
// (regular and bold), so labels stay sharp from 14 to 90 pixels. Without the
// system font, ImGui's own font is scaled.
struct ImFont;

namespace cc::render {

// Of every face in the current ImGui atlas, the nearest at or above `pixels` (scaled down
// looks better than up), else the largest.
ImFont* fontFor(float pixels);

class UiFonts {
  public:
    // Adds the fonts to the current ImGui atlas; call outside a frame. Keeps
    // the atlas's first font as ImGui's default for debug windows, and
    // re-uploads the atlas if the renderer had built it already. Safe to call
    // again: loads once per atlas.
    void load();
    // The best face for drawing at `pixels`.
    ImFont* pick(float pixels, bool bold) const;
    bool hasBold() const { return bold_[0] != nullptr; }

  private:
    const void* atlas_ = nullptr;  // the atlas the fonts were added to
    ImFont* regular_[2] = {nullptr, nullptr};
    ImFont* bold_[2] = {nullptr, nullptr};
};

}  // namespace cc::render
