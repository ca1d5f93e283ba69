#pragma once
// The desktop HUD, drawn by the window over the game's own UI: a speedometer
// while driving, the goal marker of a running level (an arrow on the HUD and a
// pin over the finish in the world, with the distance), a frame-rate readout
// (F3), and the world's labels, faded with distance and kept off the HUD.
// The fade of the on-screen driving buttons is decided here and applied by the
// UI drawer. It reads the game's state and changes none of it.
//
// Per frame it allocates nothing once its buffers have grown.
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "render/ui/hud_rules.h"

union SDL_Event;
struct ImDrawList;
struct ImFont;

namespace cc::render {

struct TextLabel;

// What an input event says about the player's hands; nothing for the rest
// (window events, key releases, the window's own F keys).
std::optional<InputKind> inputKindOf(const SDL_Event& e);

class Hud {
  public:
    explicit Hud(bool alwaysShowControls) : fade_(alwaysShowControls) {}

    void noteEvent(const SDL_Event& e);
    void toggleFrameRate() { showFps_ = !showFps_; }
    bool frameRateShown() const { return showFps_; }
    // Once a frame before drawing, with the frame's real time.
    void beginFrame(float realDt);
    float controlAlpha() const { return fade_.alpha(); }

    // Window-unit rects the HUD draws into this frame, added to `out`.
    void addCoveredRects(World& world, Vec2 size, std::vector<Rect>& out);
    // World labels (positions in drawable pixels; `pixelScale` drawable per
    // window unit), hidden where they would cover anything in `covered`.
    void drawLabels(ImDrawList& list, const std::vector<TextLabel>& labels, Vec2 pixelScale,
                    const std::vector<Rect>& covered);
    // Speedometer, goal marker and frame rate; `size` in window units.
    void draw(World& world, ImDrawList& list, Vec2 size);

    const std::optional<Goal>& goal() const { return goal_; }

  private:
    void refresh(World& world);
    void drawSpeedometer(ImDrawList& list, Vec2 size, float kmh);
    void drawGoal(ImDrawList& list, Vec2 size);
    void drawFrameRate(ImDrawList& list, Vec2 size);

    ControlFade fade_;
    bool showFps_ = false;
    // Frame rate over the last half second.
    float fpsClock_ = 0;
    int fpsFrames_ = 0;
    float fps_ = 0, frameMs_ = 0;

    // This frame's state, read once in refresh().
    Ride ride_;
    std::optional<Goal> goal_;
    bool hudShown_ = false;

    std::vector<LabelBox> boxes_;
    std::vector<std::size_t> order_;
    std::vector<float> alphas_;
};

}  // namespace cc::render
