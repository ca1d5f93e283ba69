#pragma once
// Plays sample buffers at a rate and a gain, summed into one mono stream.
// Not locked: the owner holds the audio device's lock around every call, since
// render() runs on the device's thread.
#include <cstdint>
#include <memory>
#include <vector>

namespace cc::render {

using Samples = std::shared_ptr<const std::vector<float>>;
using VoiceId = std::uint64_t;  // 0 is never a voice

class Mixer {
  public:
    VoiceId play(Samples samples, float gain, float rate, bool loop);
    void stop(VoiceId id);
    // Gain 0..1, rate as a playback speed (pitch); a paused voice holds its place.
    void set(VoiceId id, float gain, float rate, bool paused);
    bool isPlaying(VoiceId id) const;  // false once a voice that does not loop has ended
    int voiceCount() const { return int(voices_.size()); }

    // The listener's pause: everything holds where it is, the output is silent.
    void setPaused(bool paused) { paused_ = paused; }

    // Fills `frames` samples, clipped softly to -1..1; finished voices are dropped.
    void render(float* out, int frames);

  private:
    struct Voice {
        VoiceId id;
        Samples samples;
        double position = 0.0;  // in samples
        float gain = 1.0f;
        float rate = 1.0f;
        bool loop = false;
        bool paused = false;
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    std::vector<Voice> voices_;
    VoiceId next_ = 1;
    bool paused_ = false;
};

}  // namespace cc::render
