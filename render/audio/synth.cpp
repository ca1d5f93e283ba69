#include "render/audio/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace cc::render {

namespace {

constexpr float kTwoPi = 6.28318530718f;

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Lower-case words of a name split at separators, digits and camel case:
// "DogBark2" is dog, bark, 2; "music_level" is music, level.
std::vector<std::string> wordsOf(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
    };
    char prev = 0;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            flush();
        } else {
            const bool boundary =
                (std::isupper(u) && std::islower(static_cast<unsigned char>(prev))) ||
                (bool(std::isdigit(u)) != bool(std::isdigit(static_cast<unsigned char>(prev))) &&
                 std::isalnum(static_cast<unsigned char>(prev)));
            if (boundary) flush();
            word += char(std::tolower(u));
        }
        prev = c;
    }
    flush();
    return words;
}

// Deterministic noise, so the same clip sounds the same every run.
class Noise {
  public:
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return float(state_ >> 8) / float(1u << 23) - 1.0f;
    }

  private:
    std::uint32_t state_ = 0x9E3779B9u;
};

std::vector<float> silence(float seconds, int rate) {
    return std::vector<float>(std::size_t(std::max(1.0f, seconds * float(rate))), 0.0f);
}

// Short fades at both ends of a burst keep it from clicking.
float edgeFade(float t, float length, float fade = 0.005f) {
    return std::clamp(std::min(t, length - t) / fade, 0.0f, 1.0f);
}

std::vector<float> click(int rate) {
    auto out = silence(0.03f, rate);
    Noise n;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        out[i] = 0.5f * std::sin(kTwoPi * 1800.0f * t) * std::exp(-t / 0.004f) +
                 0.15f * n.next() * std::exp(-t / 0.002f);
    }
    return out;
}

std::vector<float> tick(int rate) {
    auto out = silence(0.012f, rate);
    Noise n;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        out[i] =
            (0.35f * std::sin(kTwoPi * 3500.0f * t) + 0.2f * n.next()) * std::exp(-t / 0.0015f);
    }
    return out;
}

std::vector<float> blip(int rate) {
    auto out = silence(0.12f, rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        out[i] = 0.3f * std::sin(kTwoPi * 660.0f * t) * std::min(1.0f, t / 0.005f) *
                 std::exp(-t / 0.04f) * edgeFade(t, 0.12f);
    }
    return out;
}

// A whole number of the lowest cycle, so the loop joins without a seam.
std::vector<float> engine(int rate) {
    constexpr float kBase = 50.0f;  // Hz at pitch 1: a calm idle
    const std::size_t cycle = std::size_t(float(rate) / kBase);
    std::vector<float> out(cycle * 20, 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float phase = float(i % cycle) / float(cycle);  // 0..1 over one firing
        const float half = float(i % (2 * cycle)) / float(2 * cycle);
        float v = 0.0f;
        for (int h = 1; h <= 8; ++h)  // a buzzy, sawtooth-like tone
            v += std::sin(kTwoPi * float(h) * phase) / float(h) * (h % 2 ? 1.0f : 0.6f);
        v += 0.3f * std::sin(kTwoPi * half);  // the rumble of the slower cylinder bank
        out[i] = 0.22f * v;
    }
    return out;
}

std::vector<float> ring(int rate) {
    auto out = silence(2.6f, rate);
    const float bursts[][2] = {{0.0f, 0.4f}, {0.6f, 1.0f}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        for (auto [from, to] : bursts) {
            if (t < from || t >= to) continue;
            const float trill = std::sin(kTwoPi * 20.0f * t) > 0.0f ? 1.0f : 0.6f;
            out[i] = 0.18f * (std::sin(kTwoPi * 440.0f * t) + std::sin(kTwoPi * 480.0f * t)) *
                     trill * edgeFade(t - from, to - from);
        }
    }
    return out;
}

// A harmonic voice through one formant: the shared body of barks and meows.
float voiced(float phase, float f0, float formant, float width) {
    float v = 0.0f;
    for (int h = 1; h <= 12; ++h) {
        const float f = f0 * float(h);
        const float d = (f - formant) / width;
        v += std::sin(kTwoPi * float(h) * phase) * (0.3f + std::exp(-d * d)) / float(h);
    }
    return v;
}

std::vector<float> dog(int rate) {
    auto out = silence(0.5f, rate);
    Noise n;
    const float starts[] = {0.0f, 0.28f};
    constexpr float kBark = 0.16f;
    for (float start : starts) {
        float phase = 0.0f;
        const std::size_t from = std::size_t(start * float(rate));
        for (std::size_t i = from; i < out.size() && i < from + std::size_t(kBark * float(rate));
             ++i) {
            const float t = float(i - from) / float(rate);
            const float f0 = 420.0f - 500.0f * t;  // the pitch drops through the bark
            phase += f0 / float(rate);
            const float env =
                std::min(1.0f, t / 0.008f) * std::exp(-t / 0.06f) * edgeFade(t, kBark);
            out[i] += env * (0.28f * voiced(phase, f0, 1100.0f, 500.0f) + 0.12f * n.next());
        }
    }
    return out;
}

std::vector<float> cat(int rate) {
    constexpr float kLength = 0.75f;
    auto out = silence(kLength, rate);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        const float shape = std::sin(3.14159265f * t / kLength);  // rises then falls: m-e-o-w
        const float f0 = 480.0f + 320.0f * shape - 80.0f * t;
        phase += f0 / float(rate);
        const float formant = 900.0f + 1100.0f * shape;
        const float env = std::min(1.0f, t / 0.05f) * std::min(1.0f, (kLength - t) / 0.2f);
        out[i] = 0.22f * env * voiced(phase, f0, formant, 400.0f);
    }
    return out;
}

float noteHz(int midi) {
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

struct Song {
    float bpm;
    int chords[4][3];  // one chord a bar, MIDI notes
    bool drums;
};

// Adds a decaying tone that wraps past the end of the loop to its start.
// Oscillator and envelope step per sample instead of calling sin and exp:
// the two music loops hold a few hundred thousand samples each.
void addNote(std::vector<float>& out, int rate, float start, float length, float hz, float gain,
             float decay, bool soft) {
    const std::size_t from = std::size_t(start * float(rate));
    const std::size_t n = std::size_t(length * float(rate));
    const double step = kTwoPi * double(hz) / double(rate);
    const double rotC = std::cos(step), rotS = std::sin(step);
    double c = 1.0, s = 0.0;  // cos and sin of the phase, turned a step each sample
    const float fall = std::exp(-1.0f / (decay * float(rate)));
    float env = 1.0f;
    const float cycle = float(rate) / hz;
    for (std::size_t k = 0; k < n && env * gain > 1e-5f; ++k) {  // stop once inaudible
        const float t = float(k) / float(rate);
        // Soft: a mellow pad (sine with a little octave); else a plucked triangle.
        float wave;
        if (soft) {
            wave = float(s + 0.4 * s * c);  // sin + 0.2 sin(2x)
        } else {
            const float frac = std::fmod(float(k) / cycle + 0.25f, 1.0f);
            wave = 1.0f - 4.0f * std::abs(frac - 0.5f);
        }
        out[(from + k) % out.size()] +=
            gain * env * std::min(1.0f, t / 0.01f) * edgeFade(t, length) * wave;
        const double nc = c * rotC - s * rotS;
        s = s * rotC + c * rotS;
        c = nc;
        env *= fall;
        if ((k & 1023) == 1023) {  // keep the turning vector on the unit circle
            const double r = std::sqrt(c * c + s * s);
            c /= r;
            s /= r;
        }
    }
}

std::vector<float> music(const Song& song, int rate) {
    const float beat = 60.0f / song.bpm;
    const float bar = 4.0f * beat;
    auto out = silence(4.0f * bar, rate);
    Noise n;
    for (int b = 0; b < 4; ++b) {
        const float t0 = float(b) * bar;
        const auto& chord = song.chords[b];
        for (int note : chord) addNote(out, rate, t0, bar, noteHz(note), 0.05f, bar, true);
        for (int q = 0; q < 4; ++q)  // bass on every beat
            addNote(out, rate, t0 + float(q) * beat, beat, noteHz(chord[0] - 24), 0.16f, 0.35f,
                    false);
        const int steps = song.drums ? 16 : 8;  // arpeggio in eighths, sixteenths when driving
        for (int s = 0; s < steps; ++s) {
            const int note = chord[s % 3] + (s / 3 % 2 ? 12 : 0);
            addNote(out, rate, t0 + float(s) * bar / float(steps), bar / float(steps) * 1.5f,
                    noteHz(note), 0.06f, 0.12f, false);
        }
        if (!song.drums) continue;
        for (int q = 0; q < 4; ++q) {
            const std::size_t kick = std::size_t((t0 + float(q) * beat) * float(rate));
            for (std::size_t k = 0; k < std::size_t(0.15f * float(rate)); ++k) {
                const float t = float(k) / float(rate);
                const float hz = 50.0f + 100.0f * std::exp(-t / 0.03f);  // the kick's pitch drop
                out[(kick + k) % out.size()] +=
                    0.35f * std::sin(kTwoPi * hz * t) * std::exp(-t / 0.05f);
            }
            const std::size_t hat = std::size_t((t0 + (float(q) + 0.5f) * beat) * float(rate));
            for (std::size_t k = 0; k < std::size_t(0.04f * float(rate)); ++k) {
                const float t = float(k) / float(rate);
                out[(hat + k) % out.size()] += 0.06f * n.next() * std::exp(-t / 0.01f);
            }
        }
    }
    return out;
}

}  // namespace

SoundKind soundKindFor(std::string_view clipName) {
    const std::string name = lowered(clipName);
    struct Exact {
        std::string_view name;
        SoundKind kind;
    };
    static constexpr Exact kExact[] = {
        {"click", SoundKind::Click},
        {"engine", SoundKind::Engine},
        {"ring", SoundKind::Ring},
        {"dog", SoundKind::Dog},
        {"cat", SoundKind::Cat},
        {"tick", SoundKind::Tick},
        {"music_menu", SoundKind::MusicMenu},
        {"music_gameplay", SoundKind::MusicGameplay},
    };
    for (const Exact& e : kExact)
        if (name == e.name) return e.kind;
    // Whole words only, so "Steering" is no ring and "Location" no cat.
    const std::vector<std::string> words = wordsOf(clipName);
    auto has = [&](std::string_view word) { return std::ranges::find(words, word) != words.end(); };
    if (has("music"))
        return has("game") || has("gameplay") || has("play") || has("level") || has("race")
                   ? SoundKind::MusicGameplay
                   : SoundKind::MusicMenu;
    if (has("engine") || has("motor")) return SoundKind::Engine;
    if (has("click") || has("button")) return SoundKind::Click;
    if (has("ring") || has("phone")) return SoundKind::Ring;
    if (has("dog") || has("bark")) return SoundKind::Dog;
    if (has("cat") || has("meow")) return SoundKind::Cat;
    if (has("tick") || has("wheel")) return SoundKind::Tick;
    return SoundKind::Blip;
}

bool loopsSeamlessly(SoundKind kind) {
    return kind == SoundKind::Engine || kind == SoundKind::Ring || kind == SoundKind::MusicMenu ||
           kind == SoundKind::MusicGameplay;
}

std::vector<float> synthesize(SoundKind kind, int rate) {
    // C major for the menus (C, Am, F, G); A minor for driving (Am, F, C, G).
    static constexpr Song kMenu{
        100.0f, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, false};
    static constexpr Song kDrive{
        128.0f, {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}}, true};
    switch (kind) {
        case SoundKind::Click:
            return click(rate);
        case SoundKind::Engine:
            return engine(rate);
        case SoundKind::Ring:
            return ring(rate);
        case SoundKind::Dog:
            return dog(rate);
        case SoundKind::Cat:
            return cat(rate);
        case SoundKind::Tick:
            return tick(rate);
        case SoundKind::MusicMenu:
            return music(kMenu, rate);
        case SoundKind::MusicGameplay:
            return music(kDrive, rate);
        case SoundKind::Blip:
            break;
    }
    return blip(rate);
}

}  // namespace cc::render
