/*
 * Keeps a list of playing voices, each with its own position in a shared sample buffer, and sums
 * them into the output block by block. play() hands out an id that the other calls look up; an id
 * whose voice has ended is simply not found, so late calls do nothing.
 */
#include "render/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace cc::render {

VoiceId Mixer::play(Samples samples, float gain, float rate, bool loop) {
    // render() relies on voices having at least one sample, since it indexes the buffer and wraps
    // by its size.
    if (!samples || samples->empty()) return 0;
    const VoiceId id = next_++;
    voices_.push_back({id, std::move(samples), 0.0, gain, rate, loop, false});
    return id;
}

void Mixer::stop(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void Mixer::set(VoiceId id, float gain, float rate, bool paused) {
    if (Voice* v = find(id)) {
        v->gain = gain;
        v->rate = rate;
        v->paused = paused;
    }
}

bool Mixer::isPlaying(VoiceId id) const {
    return find(id) != nullptr;
}

Mixer::Voice* Mixer::find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void Mixer::render(float* out, int frames) {
    // Cleared before the pause check, so a paused mixer outputs silence rather than old buffer
    // contents.
    std::fill(out, out + frames, 0.0f);
    if (paused_) return;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        const std::vector<float>& s = *v.samples;
        const double size = double(s.size());
        // A negative rate plays forward at the same speed. At rate 0 the voice repeats one sample
        // and does not end by itself.
        const double step = std::max(0.0f, std::abs(v.rate));
        for (int i = 0; i < frames; ++i) {
            if (v.position >= size) {
                if (!v.loop) break;
                // Keeps the fraction across the seam: position 100.5 in 100 samples becomes 0.5.
                v.position = std::fmod(v.position, size);
            }
            // Linear interpolation: pitch changes stay smooth without a filter bank.
            const auto a = std::size_t(v.position);
            // The last sample blends into the first when looping, otherwise into itself, so the
            // read stays inside the buffer.
            const std::size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
            const float frac = float(v.position - double(a));
            out[i] += v.gain * (s[a] + (s[b] - s[a]) * frac);
            v.position += step;
        }
    }
    // A looping voice may finish a block at or past its end; it is kept and wraps in the next one.
    std::erase_if(
        voices_, [](const Voice& v) { return !v.loop && v.position >= double(v.samples->size()); });
    // Many voices at once must not wrap around: bend gently toward the limits instead.
    for (int i = 0; i < frames; ++i) out[i] = std::tanh(out[i]);
}

}  // namespace cc::render
