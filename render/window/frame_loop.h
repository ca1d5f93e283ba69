#pragma once
// The simulation half of a desktop frame, the same tick the headless build
// runs: this frame's events to the input layer, its beginFrame, world.tick
// with the real frame time, the bodies' poses for interpolation, then sound.
// Drawing follows in the window; nothing here needs GL or a display.
#include <span>

#include <SDL.h>

#include "platform/engine.h"
#include "render/frontend.h"
#include "render/window/pose_interpolator.h"

namespace cc::render {

class FrameLoop {
  public:
    // Either layer may be null (tests, benches).
    FrameLoop(World& world, InputLayer* input, AudioLayer* audio)
        : world_(world), input_(input), audio_(audio) {}

    void advance(std::span<const SDL_Event> events, float realDt);

    World& world() const { return world_; }
    const PoseInterpolator& poses() const { return poses_; }

  private:
    World& world_;
    InputLayer* input_;
    AudioLayer* audio_;
    PoseInterpolator poses_;
};

}  // namespace cc::render
