// The audio layer of the desktop front end: one SDL output device fed by the
// mixer, which the source tracker keeps in step with the world every frame.
// Without a sound device the game runs silent.
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/log.h"
#include "render/audio/source_tracker.h"
#include "render/frontend.h"

namespace cc::render {

namespace {

constexpr int kSampleRate = 48000;
constexpr int kBufferFrames = 1024;  // about 21 ms: short enough for clicks to feel immediate

class SdlAudioLayer final : public AudioLayer {
  public:
    SdlAudioLayer() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logWarn(std::string("No sound: ") + SDL_GetError());
            return;
        }
        subsystem_ = true;
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = kBufferFrames;
        want.callback = &SdlAudioLayer::fill;
        want.userdata = this;
        SDL_AudioSpec got{};
        // SDL converts to whatever the device wants; we always mix mono floats.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
        if (device_ == 0) {
            logWarn(std::string("No sound: ") + SDL_GetError());
            return;
        }
        bank_ = std::make_unique<SoundBank>(kSampleRate);
        tracker_ = std::make_unique<SourceTracker>(*bank_, mixer_);
        SDL_PauseAudioDevice(device_, 0);
        logInfo(std::string("Sound on ") + SDL_GetCurrentAudioDriver());
    }

    ~SdlAudioLayer() override {
        if (device_) SDL_CloseAudioDevice(device_);
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void update(World& world, float) override {
        if (!tracker_) return;
        SDL_LockAudioDevice(device_);
        tracker_->update(world);
        SDL_UnlockAudioDevice(device_);
    }

  private:
    static void fill(void* self, Uint8* stream, int bytes) {
        auto* layer = static_cast<SdlAudioLayer*>(self);
        layer->mixer_.render(reinterpret_cast<float*>(stream), bytes / int(sizeof(float)));
    }

    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    Mixer mixer_;
    std::unique_ptr<SoundBank> bank_;
    std::unique_ptr<SourceTracker> tracker_;
};

}  // namespace

std::unique_ptr<AudioLayer> makeAudioLayer() {
    return std::make_unique<SdlAudioLayer>();
}

}  // namespace cc::render
