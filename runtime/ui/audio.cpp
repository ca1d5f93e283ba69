/*
 * Tracks what a source is playing and how far along it is, but makes no sound itself. Calls set
 * flags and counters, and Update moves the position until the clip loops or stops.
 */
#include "platform/audio.h"

#include <cmath>

#include "platform/log.h"

namespace cc {

namespace {
float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
}  // namespace

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      mute(o.mute),
      playOnAwake(o.playOnAwake) {}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        logWarn("AudioSource on " + gameObject().path() + ": cannot play while disabled");
        return;
    }
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    position_ = 0.0f;
    // Update skips this frame, so the position does not advance before the clip has begun.
    startFrame_ = world().time().frameCount;
    ++plays_;
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.0f;
}

void AudioSource::pause() {
    // playing_ stays set, so isPlaying() remains true during a pause.
    if (playing_) paused_ = true;
}

void AudioSource::unPause() {
    paused_ = false;
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        logWarn("AudioSource on " + gameObject().path() + ": cannot play while disabled");
        return;
    }
    if (!oneShot) return;
    // The main clip's position is untouched. Two one-shots in a frame add 2 to the count, but only
    // the later one is remembered.
    ++oneShots_;
    lastOneShot_ = oneShot;
    lastOneShotVolume_ = volumeScale;
}

bool AudioSource::isPlaying() const {
    return playing_ && (loop || position_ < clip.length);
}

float AudioSource::audibleVolume() const {
    if (mute) return 0.0f;
    // Each volume is clamped before multiplying: 1.5 and 0.5 give 0.5, not 0.75.
    return clamp01(volume) * clamp01(world().audioListener().volume);
}

void AudioSource::OnEnable() {
    if (playOnAwake) play();
}

void AudioSource::OnDisable() {
    stop();
}

void AudioSource::Update() {
    const Time& t = world().time();
    if (!playing_ || paused_ || world().audioListener().pause || t.frameCount == startFrame_)
        return;
    // Unscaled time keeps sound independent of the game's time scale, and a negative pitch still
    // moves forward.
    position_ += t.unscaledDeltaTime * std::abs(pitch);
    if (position_ >= clip.length) {
        if (loop && clip.length > 0.0f)
            position_ = std::fmod(position_, clip.length);
        else if (!loop)
            stop();
    }
}

void AudioSource::fields(FieldVisitor& f) {
    f("clip", clip.name);  // by name: the front end makes the sound from it
    f("clipLength", clip.length);
    f("volume", volume);
    f("pitch", pitch);
    f("loop", loop);
    f("mute", mute);
    f("playOnAwake", playOnAwake);
    f.shown("playing", isPlaying());
    f.shown("oneShots", oneShots_);
    if (lastOneShot_) f.shown("lastOneShot", lastOneShot_.name);
}

}  // namespace cc
