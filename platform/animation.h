#pragma once
// Animation state: animator parameters and states, timeline playback and
// simple clip playback. Game code drives it; the front end poses models by it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/event.h"

namespace cc {

// Parameters by name, as an animation controller reads them, and the state it
// shows. Any name may be set; a name never set reads 0 / false.
class Animator final : public Behaviour {
    CC_COMPONENT(Animator)
  public:
    float speed = 1.0f;  // playback rate

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    // A trigger stays set until reset or consumed by the motion it starts.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    int triggerCount(std::string_view name) const;  // setTrigger calls so far
    bool consumeTrigger(std::string_view name);     // for the front end: true once per set
    bool hasParameter(std::string_view name) const;

    // Jumps to a state; its time starts at 0 and runs with game time × speed.
    void play(std::string_view state);
    const std::string& currentState() const { return state_; }
    double stateTime() const { return stateTime_; }

    void Update() override;
    void fields(FieldVisitor& f) override;

  private:
    struct Trigger {
        bool set = false;
        int count = 0;
    };
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, Trigger, std::less<>> triggers_;
    std::string state_;
    double stateTime_ = 0.0;
};

enum class PlayState { Stopped, Playing, Paused };
// What happens at the end: stop and rewind, hold the last moment, or wrap.
enum class DirectorWrapMode { None, Hold, Loop };

// Timeline playback (the gameplay intro), advancing with game time.
class PlayableDirector final : public Behaviour {
    CC_COMPONENT(PlayableDirector)
  public:
    PlayableDirector() = default;
    PlayableDirector(const PlayableDirector& o);  // a copy starts stopped

    std::string asset;        // timeline name, for the front end
    double duration = 0.0;    // seconds
    bool playOnAwake = true;  // plays each time the director is enabled
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;

    Event<PlayableDirector&> played;
    Event<PlayableDirector&> paused;
    // The end of playback: reaching the end (wrap mode None) or stop().
    // Disabling the director stops it without this event.
    Event<PlayableDirector&> stopped;

    // From the start when stopped, from where it is when paused.
    void play();
    void pause();
    void stop();  // rewinds to 0
    PlayState state() const { return state_; }
    double time() const { return time_; }
    void setTime(double t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void fields(FieldVisitor& f) override;

  private:
    PlayState state_ = PlayState::Stopped;
    double time_ = 0.0;
};

struct AnimationClipInfo {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;

    void fields(FieldVisitor& f) {
        f("name", name);
        f("length", length);
        f("loop", loop);
    }
};

// Plays one of a few named clips on its object (props, doors).
class Animation final : public Behaviour {
    CC_COMPONENT(Animation)
  public:
    Animation() = default;
    Animation(const Animation& o);  // a copy starts stopped

    std::vector<AnimationClipInfo> clips;
    std::string clip;               // the default clip
    bool playAutomatically = true;  // plays `clip` each time it is enabled

    // False, and nothing changes, when there is no clip of that name.
    bool play();
    bool play(std::string_view name);
    void stop();
    bool isPlaying() const { return !playing_.empty(); }
    bool isPlaying(std::string_view name) const { return !name.empty() && playing_ == name; }
    const std::string& playingClip() const { return playing_; }
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void fields(FieldVisitor& f) override;

  private:
    const AnimationClipInfo* find(std::string_view name) const;
    std::string playing_;
    float time_ = 0.0f;
};

}  // namespace cc
