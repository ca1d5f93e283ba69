/*
 * Adds DejaVu Sans to the ImGui atlas and chooses which face to draw a text with. load() fills the
 * regular and bold slots, pick() chooses between those slots, and fontFor() searches the whole
 * current atlas without needing a UiFonts object.
 */
#include "render/ui/ui_fonts.h"

#include <filesystem>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "platform/log.h"

namespace cc::render {

namespace {

constexpr float kSizes[2] = {28.0f, 64.0f};
constexpr const char* kFontDirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                                     "/usr/share/fonts/dejavu"};

std::string findFont(const char* file) {
    for (const char* dir : kFontDirs) {
        const std::filesystem::path p = std::filesystem::path(dir) / file;
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p.string();
    }
    return {};
}

}  // namespace

void UiFonts::load() {
    if (!ImGui::GetCurrentContext()) return;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    // A locked atlas is in use by a running frame and cannot take fonts; atlas_ is left as it was
    // then, so a later call tries again.
    if (atlas_ == atlas || atlas->Locked) return;
    // Set before the search, so a missing font is warned about once per atlas.
    atlas_ = atlas;
    const std::string regular = findFont("DejaVuSans.ttf");
    if (regular.empty()) {
        logWarn("DejaVu Sans not found: UI texts use ImGui's built-in font");
        return;
    }
    const std::string bold = findFont("DejaVuSans-Bold.ttf");
    const bool wasBuilt = atlas->TexID != ImTextureID(nullptr);
    // ImGui's default is the first font in the atlas, so the built-in one has to go in before
    // DejaVu.
    if (atlas->Fonts.empty()) atlas->AddFontDefault();
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    for (int i = 0; i < 2; ++i) {
        regular_[i] = atlas->AddFontFromFileTTF(regular.c_str(), kSizes[i], &cfg);
        if (!bold.empty()) bold_[i] = atlas->AddFontFromFileTTF(bold.c_str(), kSizes[i], &cfg);
    }
    if (wasBuilt) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
}

ImFont* UiFonts::pick(float pixels, bool bold) const {
    ImFont* const* set = bold && bold_[0] ? bold_ : regular_;
    if (!set[0]) return ImGui::GetFont();
    // The small face up to a little past its size; downscaling the large one stays crisp.
    return pixels <= kSizes[0] * 1.25f ? set[0] : set[1];
}

ImFont* fontFor(float pixels) {
    ImFont* best = nullptr;
    for (ImFont* f : ImGui::GetIO().Fonts->Fonts) {
        if (!best) {
            best = f;
            continue;
        }
        const bool fits = f->FontSize >= pixels, bestFits = best->FontSize >= pixels;
        // For 20 pixels and faces of 13, 28 and 64, 28 replaces 13 because it fits, and 64 loses
        // as the larger fit; for 90 none fits and 64 wins.
        if (fits ? !bestFits || f->FontSize < best->FontSize
                 : !bestFits && f->FontSize > best->FontSize)
            best = f;
    }
    return best;
}

}  // namespace cc::render
