/*
 * Runs one simulation step in a fixed order: input reaches the world before the tick, poses and
 * sound read it afterwards.
 */
#include "render/window/frame_loop.h"

namespace cc::render {

void FrameLoop::advance(std::span<const SDL_Event> events, float realDt) {
    if (input_) {
        for (const SDL_Event& e : events) input_->handleEvent(e, world_);
        input_->beginFrame(world_);
    }
    world_.tick(realDt);
    poses_.record(world_);
    if (audio_) audio_->update(world_, realDt);
}

}  // namespace cc::render
