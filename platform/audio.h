#pragma once
// Audio sources and the listener. Sources are state: what plays, how loud, for
// how long; the desktop front end synthesises each clip by its name.
#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace cc {

struct AudioClip {
    std::string name;     // empty: no clip
    float length = 0.0f;  // seconds at pitch 1

    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

// The master volume and pause switch; the world holds one (World::audioListener).
class AudioListener {
  public:
    float volume = 1.0f;  // master volume, 0..1
    bool pause = false;   // holds every source where it is
};

class AudioSource final : public Behaviour {
    CC_COMPONENT(AudioSource)
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);  // a copy starts silent, its counters at 0

    AudioClip clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays `clip` each time the source is enabled

    // Plays `clip` from its start. Like the engines this game was shaped on,
    // an inactive or disabled source plays nothing (and says so in the log).
    void play();
    void stop();
    void pause();
    void unPause();
    // Fires `clip` over whatever plays; counted for tests and the front end.
    void playOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);

    // `clip` plays (paused or not): looping, or fewer of its seconds have gone
    // by in real time than its length. One-shots do not count.
    bool isPlaying() const;
    bool isPaused() const { return playing_ && paused_; }
    float time() const { return position_; }  // seconds into the clip
    int playCount() const { return plays_; }  // play() calls that started the clip
    int oneShotCount() const { return oneShots_; }
    const AudioClip& lastOneShot() const { return lastOneShot_; }
    float lastOneShotVolume() const { return lastOneShotVolume_; }
    // What reaches the speakers, 0..1: volume times the listener's, 0 when muted.
    float audibleVolume() const;

    void OnEnable() override;
    void OnDisable() override;  // stops
    void Update() override;
    void describe(nlohmann::json& out) const override;

  private:
    bool playing_ = false;
    bool paused_ = false;
    float position_ = 0.0f;
    std::int64_t startFrame_ = -1;  // the frame play() ran in: its time went by before the start
    int plays_ = 0;
    int oneShots_ = 0;
    AudioClip lastOneShot_;
    float lastOneShotVolume_ = 0.0f;
};

}  // namespace cc
