#pragma once

// The seam between the window loop (render/window) and the presentation layers
// that read and feed the world's component state: input, UI drawing and sound.
// The loop calls them once a frame, in this order:
//   handleEvent (each SDL event) -> beginFrame -> world.tick -> update (audio)
//   -> 3D pass -> draw (UI, inside an ImGui frame) -> swap.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math.h"

union SDL_Event;

namespace cc {
class World;
}

namespace cc::render {

class InputLayer {
  public:
    virtual ~InputLayer() = default;
    // Before the tick, once per polled event. The ImGui backend has already seen it.
    virtual void handleEvent(const SDL_Event& e, World& world) = 0;
    // After all of this frame's events, before the tick.
    virtual void beginFrame(World& world) = 0;
};

// Textures the renderer owns, by the names UI images use: render targets of
// cameras ("minimap") and the procedural ones ("road", "checker"...). GL
// texture names, laid out as ImGui expects: uv (0, 0) is the top left of the
// picture. Valid for the current frame; 0 for a name it does not know.
class TextureLookup {
  public:
    virtual ~TextureLookup() = default;
    virtual unsigned glTexture(std::string_view name) const = 0;
};

class UiLayer {
  public:
    virtual ~UiLayer() = default;
    // Once, after the ImGui context exists and before its first frame (fonts
    // may be added then); the lookup outlives the layer.
    virtual void setTextures(const TextureLookup*) {}
    // Inside an ImGui frame, after the 3D pass; size of the drawable in pixels.
    virtual void draw(World& world, int widthPx, int heightPx) = 0;
    // From the window's HUD, before draw(): the on-screen driving buttons'
    // alpha, and the goal it points at (the minimap shows it too).
    virtual void setControlAlpha(float) {}
    virtual void setGoal(std::optional<Vec3>) {}
    // Window-unit rects the last draw() painted over; world labels keep off them.
    virtual const std::vector<Rect>* drawnRects() const { return nullptr; }
};

class AudioLayer {
  public:
    virtual ~AudioLayer() = default;
    // After the tick; realDt is the unscaled frame time in seconds.
    virtual void update(World& world, float realDt) = 0;
};

std::unique_ptr<InputLayer> makeInputLayer();
std::unique_ptr<UiLayer> makeUiLayer();
std::unique_ptr<AudioLayer> makeAudioLayer();

}  // namespace cc::render
