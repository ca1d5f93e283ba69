#include "render/audio/source_tracker.h"

#include <algorithm>

#include "platform/drive_input.h"

namespace cc::render {

namespace {

// Several one-shots in one frame (a burst of coins) sound as a few, not as a wall.
constexpr int kMaxOneShotsPerFrame = 3;

}  // namespace

SoundBank::SoundBank(int sampleRate) : rate_(sampleRate) {
    for (std::size_t k = 0; k < samples_.size(); ++k)
        samples_[k] =
            std::make_shared<const std::vector<float>>(synthesize(SoundKind(k), sampleRate));
}

float SourceTracker::rateFor(const AudioSource& source, SoundKind kind, Tracked& t) const {
    float rate = std::abs(source.pitch);
    // An engine on a vehicle climbs with its speed: idle at a stop, about three
    // times the idle note at 160 km/h.
    if (kind != SoundKind::Engine) return rate;
    // The vehicle is looked up when the source is new to the tracker, and again
    // only once the source no longer sits on it (or, with none, has a new parent).
    const GameObject* parent = source.gameObject().parent();
    const bool stale =
        !t.vehicleLooked ||
        (t.vehicle ? !t.vehicleOwner || !source.transform().isChildOf(t.vehicleOwner->transform())
                   : t.parentAtLook.get() != parent);
    if (stale) {
        t.vehicle = nullptr;
        t.vehicleOwner.reset();
        for (const GameObject* o = &source.gameObject(); o && !t.vehicle; o = o->parent())
            for (const auto& c : o->components())
                if (const auto* d = dynamic_cast<const Drivable*>(c.get()); d && c->alive()) {
                    t.vehicle = d;
                    t.vehicleOwner = Ref<Component>(c.get());
                    break;
                }
        t.parentAtLook = Ref<GameObject>(const_cast<GameObject*>(parent));
        t.vehicleLooked = true;
    }
    if (t.vehicle) rate *= 1.0f + std::clamp(std::abs(t.vehicle->speedKmh()), 0.0f, 240.0f) / 80.0f;
    return rate;
}

void SourceTracker::update(World& world) {
    const AudioListener& listener = world.audioListener();
    mixer_.setPaused(listener.pause);
    for (auto& [key, t] : tracked_) t.seen = false;

    for (Component* c : world.registered(Registry::AudioSources)) {
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        auto* s = static_cast<AudioSource*>(c);
        auto [it, fresh] = tracked_.try_emplace(s);
        Tracked& t = it->second;
        if (fresh || t.source.get() != s) {
            // New, or a new source at the address of a dead one.
            if (!fresh) drop(t);
            t = Tracked{};
            t.source = Ref<AudioSource>(s);
            t.oneShots = s->oneShotCount();
        }
        t.seen = true;
        if (s->isActiveAndEnabled()) {
            sync(*s, t);
        } else {
            mixer_.stop(t.clipVoice);  // disabling stops a source
            t.clipVoice = 0;
            t.plays = s->playCount();
        }
    }
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        if (it->second.seen && it->second.source) {
            ++it;
        } else {
            drop(it->second);
            it = tracked_.erase(it);
        }
    }
}

void SourceTracker::sync(AudioSource& s, Tracked& t) {
    const float gain = s.audibleVolume();
    const SoundKind kind = soundKindFor(s.clip.name);

    // A new play() or another clip restarts the voice from the top.
    if (s.playCount() != t.plays || s.clip.name != t.clipName) {
        mixer_.stop(t.clipVoice);
        t.clipVoice = 0;
        if (s.isPlaying() || (s.playCount() != t.plays && s.clip.length <= 0.0f))
            t.clipVoice = mixer_.play(bank_.samples(kind), gain, rateFor(s, kind, t), s.loop);
        t.plays = s.playCount();
        t.clipName = s.clip.name;
    } else if (t.clipVoice && !s.isPlaying() && s.clip.length > 0.0f) {
        // Stopped, or its stated length ran out. A clip with no length plays
        // its synthesised sound to the end.
        mixer_.stop(t.clipVoice);
        t.clipVoice = 0;
    }
    if (t.clipVoice) mixer_.set(t.clipVoice, gain, rateFor(s, kind, t), s.isPaused());

    const int fired = s.oneShotCount() - t.oneShots;
    if (fired > 0 && s.lastOneShot()) {
        const SoundKind shot = soundKindFor(s.lastOneShot().name);
        std::erase_if(t.oneShotVoices, [&](VoiceId v) { return !mixer_.isPlaying(v); });
        for (int i = 0; i < std::min(fired, kMaxOneShotsPerFrame); ++i)
            t.oneShotVoices.push_back(mixer_.play(bank_.samples(shot), gain * s.lastOneShotVolume(),
                                                  std::abs(s.pitch), false));
    }
    t.oneShots = s.oneShotCount();
}

void SourceTracker::drop(Tracked& t) {
    mixer_.stop(t.clipVoice);
    t.clipVoice = 0;
    // One-shots ring out unless their source is gone.
    if (!t.source)
        for (VoiceId v : t.oneShotVoices) mixer_.stop(v);
    t.oneShotVoices.clear();
}

}  // namespace cc::render
