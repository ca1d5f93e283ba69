/*
 * Keeps the state and clocks of three kinds of playback; no pose is applied here. Animator stores
 * named parameters and a current state, PlayableDirector moves between playing, paused and stopped
 * and tells its listeners, and Animation plays one clip at a time, chosen by name. Each clock
 * advances in Update by the world's frame time, and the last two also decide there what happens
 * when the end is reached.
 */
#include "platform/animation.h"

#include <algorithm>
#include <cmath>

namespace cc {

namespace {

// Looks the key up as a view and builds a string only when the entry is new.
template <class Map, class V>
void put(Map& map, std::string_view key, V value) {
    if (auto it = map.find(key); it != map.end())
        it->second = value;
    else
        map.emplace(std::string(key), value);
}

// A missing key reads as zero, false or an unset trigger, and reading does not add it.
template <class Map>
typename Map::mapped_type get(const Map& map, std::string_view key) {
    auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

const char* stateName(PlayState s) {
    switch (s) {
        case PlayState::Playing:
            return "Playing";
        case PlayState::Paused:
            return "Paused";
        case PlayState::Stopped:
            break;
    }
    return "Stopped";
}

}  // namespace

// ---- animator ---------------------------------------------------------------------------------

void Animator::setFloat(std::string_view name, float value) {
    put(floats_, name, value);
}
float Animator::getFloat(std::string_view name) const {
    return get(floats_, name);
}
void Animator::setInteger(std::string_view name, int value) {
    put(ints_, name, value);
}
int Animator::getInteger(std::string_view name) const {
    return get(ints_, name);
}
void Animator::setBool(std::string_view name, bool value) {
    put(bools_, name, value);
}
bool Animator::getBool(std::string_view name) const {
    return get(bools_, name);
}

// The count rises even when the trigger is already set: two calls before a consume leave a count
// of 2 but only one set flag to consume.
void Animator::setTrigger(std::string_view name) {
    Trigger t = get(triggers_, name);
    t.set = true;
    ++t.count;
    put(triggers_, name, t);
}

void Animator::resetTrigger(std::string_view name) {
    // Clears the flag but keeps the count; an unknown name is ignored and not added.
    if (auto it = triggers_.find(name); it != triggers_.end()) it->second.set = false;
}

bool Animator::isTriggerSet(std::string_view name) const {
    return get(triggers_, name).set;
}
int Animator::triggerCount(std::string_view name) const {
    return get(triggers_, name).count;
}

// Succeeds once for a set trigger, because reading it here also clears it.
bool Animator::consumeTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second.set) return false;
    it->second.set = false;
    return true;
}

// Each kind has its own map, so one name may exist as several kinds at once.
bool Animator::hasParameter(std::string_view name) const {
    return floats_.count(name) || ints_.count(name) || bools_.count(name) || triggers_.count(name);
}

// Restarts the state's time even if that state is already current. The name is stored without a
// check.
void Animator::play(std::string_view state) {
    state_ = std::string(state);
    stateTime_ = 0.0;
}

void Animator::Update() {
    // Summed as double, so small frame times are not rounded away once the total grows large.
    stateTime_ += double(world().time().deltaTime) * double(speed);
}

void Animator::fields(FieldVisitor& f) {
    f("speed", speed);
    f.shown("state", state_);
    f.shown("stateTime", stateTime_);
    // Every parameter by its name, whatever its kind.
    f.beginGroup("parameters");
    for (auto& [k, v] : floats_) f.shown(k, v);
    for (auto& [k, v] : ints_) f.shown(k, v);
    for (auto& [k, v] : bools_) f.shown(k, v);
    for (auto& [k, v] : triggers_) f.shown(k, v.set ? "set" : "unset");
    f.endGroup();
}

// ---- timeline ---------------------------------------------------------------------------------

PlayableDirector::PlayableDirector(const PlayableDirector& o)
    : Behaviour(o),
      asset(o.asset),
      duration(o.duration),
      playOnAwake(o.playOnAwake),
      extrapolationMode(o.extrapolationMode),
      played(o.played),
      paused(o.paused),
      stopped(o.stopped) {}

// Also resumes after a pause: time_ is left alone, so playback goes on from where it stood.
void PlayableDirector::play() {
    if (state_ == PlayState::Playing || !isActiveAndEnabled()) return;
    // The state changes before the event, so a listener that calls play() again returns at once.
    state_ = PlayState::Playing;
    played.invoke(*this);
}

void PlayableDirector::pause() {
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    paused.invoke(*this);
}

void PlayableDirector::stop() {
    if (state_ == PlayState::Stopped) return;
    state_ = PlayState::Stopped;
    // State and time are both reset before the listeners run, so one of them may call play() and
    // start from zero.
    time_ = 0.0;
    stopped.invoke(*this);
}

// Negative times become zero. There is no upper limit here; a time past the end is handled by the
// next Update while playing.
void PlayableDirector::setTime(double t) {
    time_ = std::max(0.0, t);
}

void PlayableDirector::OnEnable() {
    if (playOnAwake) play();
}

void PlayableDirector::OnDisable() {
    // Switched off, not finished: nobody hears about it.
    state_ = PlayState::Stopped;
    time_ = 0.0;
}

void PlayableDirector::Update() {
    if (state_ != PlayState::Playing) return;
    time_ += double(world().time().deltaTime);
    // Reaching the duration exactly already counts as the end.
    if (time_ < duration) return;
    switch (extrapolationMode) {
        case DirectorWrapMode::None:
            stop();
            break;
        // The director stays in Playing with its time pinned to the end, and stopped is not
        // invoked.
        case DirectorWrapMode::Hold:
            time_ = duration;
            break;
        case DirectorWrapMode::Loop:
            // The overshoot carries into the next round: a duration of 2 and a time of 2.1 give
            // 0.1. A zero duration is kept away from fmod, which would return NaN.
            time_ = duration > 0.0 ? std::fmod(time_, duration) : 0.0;
    }
}

void PlayableDirector::fields(FieldVisitor& f) {
    f("asset", asset);
    f("duration", duration);
    f("playOnAwake", playOnAwake);
    f("extrapolationMode", extrapolationMode);
    f("played", played);
    f("paused", paused);
    f("stopped", stopped);
    f.shown("state", stateName(state_));
    f.shown("time", time_);
}

// ---- clip playback ----------------------------------------------------------------------------

Animation::Animation(const Animation& o)
    : Behaviour(o), clips(o.clips), clip(o.clip), playAutomatically(o.playAutomatically) {}

// The first clip wins if names repeat. The result points into clips, so do not keep it across
// changes to that list.
const AnimationClipInfo* Animation::find(std::string_view name) const {
    auto it = std::find_if(clips.begin(), clips.end(),
                           [&](const AnimationClipInfo& c) { return c.name == name; });
    return it == clips.end() ? nullptr : &*it;
}

bool Animation::play() {
    return play(clip);
}

bool Animation::play(std::string_view name) {
    // A failed call leaves the clip that is playing untouched.
    if (!isActiveAndEnabled() || !find(name)) return false;
    playing_ = std::string(name);
    time_ = 0.0f;
    return true;
}

void Animation::stop() {
    // An empty name is the mark for nothing playing.
    playing_.clear();
    time_ = 0.0f;
}

void Animation::OnEnable() {
    if (playAutomatically && !clip.empty()) play();
}

void Animation::OnDisable() {
    stop();
}

void Animation::Update() {
    if (playing_.empty()) return;
    // Looked up by name every frame, so a clip removed from the list while playing ends playback
    // instead of leaving a stale pointer.
    const AnimationClipInfo* c = find(playing_);
    if (!c) return stop();
    time_ += world().time().deltaTime;
    if (time_ < c->length) return;
    // A looping clip keeps its overshoot, so 1.6 in a clip of 1.5 becomes 0.1. One of zero length
    // stops like a clip that does not loop.
    if (c->loop && c->length > 0.0f)
        time_ = std::fmod(time_, c->length);
    else
        stop();
}

void Animation::fields(FieldVisitor& f) {
    f("clips", clips);
    f("clip", clip);
    f("playAutomatically", playAutomatically);
    f.shown("playing", playing_);
    f.shown("time", time_);
}

}  // namespace cc
