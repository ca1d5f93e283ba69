// The UI layer of the desktop front end: draws every canvas each frame.
#include <imgui.h>

#include "render/frontend.h"
#include "render/ui/ui_draw.h"

namespace cc::render {

namespace {

class ImGuiUiLayer final : public UiLayer {
  public:
    ImGuiUiLayer() { drawer_.fonts().load(); }

    void setTextures(const TextureLookup* textures) override {
        drawer_.setTextures(textures);
        drawer_.fonts().load();  // in case the ImGui context came after this layer
    }

    void draw(World& world, int widthPx, int heightPx) override {
        // ImGui draws in display units, which is also what mouse positions are
        // in; the drawable is larger than that on a high-density screen.
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        const Vec2 size = display.x > 0 && display.y > 0 ? Vec2(display.x, display.y)
                                                         : Vec2(float(widthPx), float(heightPx));
        drawer_.draw(world, *ImGui::GetBackgroundDrawList(), size);
    }

    void setControlAlpha(float alpha) override { drawer_.setControlAlpha(alpha); }
    void setGoal(std::optional<Vec3> goal) override { drawer_.setGoal(goal); }
    const std::vector<Rect>* drawnRects() const override { return &drawer_.drawnRects(); }

  private:
    UiDrawer drawer_;
};

}  // namespace

std::unique_ptr<UiLayer> makeUiLayer() {
    return std::make_unique<ImGuiUiLayer>();
}

}  // namespace cc::render
