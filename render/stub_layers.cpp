// Placeholder layers: replaced by the UI/input/audio layers.
#include "render/frontend.h"

namespace cc::render {
namespace {
// Leaves the World untouched, so a program built with it gets no input from this layer.
class NoInput final : public InputLayer {
public:
    void handleEvent(const SDL_Event&, World&) override {}
    void beginFrame(World&) override {}
};
class NoUi final : public UiLayer {
public:
    void draw(World&, int, int) override {}
};
class NoAudio final : public AudioLayer {
public:
    void update(World&, float) override {}
};
}  // namespace

// The caller owns each returned layer; as they hold no state, separate calls give interchangeable
// objects.
std::unique_ptr<InputLayer> makeInputLayer() { return std::make_unique<NoInput>(); }
std::unique_ptr<UiLayer> makeUiLayer() { return std::make_unique<NoUi>(); }
std::unique_ptr<AudioLayer> makeAudioLayer() { return std::make_unique<NoAudio>(); }
}  // namespace cc::render
