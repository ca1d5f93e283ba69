#pragma once
// Keeps the mixer in step with the world's audio sources, once a frame: a
// source that plays has a voice with its clip, volume and pitch; a one-shot
// starts a voice of its own; the listener's volume and pause apply to all.
#include <array>
#include <map>

#include "platform/audio.h"
#include "platform/drive_input.h"
#include "render/audio/mixer.h"
#include "render/audio/synth.h"

namespace cc::render {

// Every kind rendered once, up front: rendering music takes a while, and it
// must not happen under the audio lock.
class SoundBank {
  public:
    explicit SoundBank(int sampleRate);
    const Samples& samples(SoundKind kind) const { return samples_[std::size_t(kind)]; }
    int sampleRate() const { return rate_; }

  private:
    int rate_;
    std::array<Samples, std::size_t(SoundKind::Blip) + 1> samples_;
};

class SourceTracker {
  public:
    SourceTracker(const SoundBank& bank, Mixer& mixer) : bank_(bank), mixer_(mixer) {}

    void update(World& world);

  private:
    struct Tracked {
        Ref<AudioSource> source;
        VoiceId clipVoice = 0;
        std::string clipName;
        int plays = 0;
        int oneShots = 0;
        std::vector<VoiceId> oneShotVoices;
        bool seen = false;
        // The vehicle an engine sound sits on, for its pitch.
        const Drivable* vehicle = nullptr;
        Ref<Component> vehicleOwner;  // the component that is the vehicle
        Ref<GameObject> parentAtLook;
        bool vehicleLooked = false;
    };
    void sync(AudioSource& source, Tracked& t);
    void drop(Tracked& t);
    float rateFor(const AudioSource& source, SoundKind kind, Tracked& t) const;

    const SoundBank& bank_;
    Mixer& mixer_;
    std::map<const AudioSource*, Tracked> tracked_;
};

}  // namespace cc::render
