// Sound without a device: clip names to sounds, and the mixer following the
// world's sources, the listener's volume and its pause.
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <string>

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "render/audio/source_tracker.h"
#include "render/frontend.h"
#include "tests/platform/log_capture.h"

namespace cc::render {
namespace {

constexpr int kRate = 8000;  // low, so the bank renders fast; the shapes do not depend on it

TEST(SoundKind, ByExactNameThenByWholeWords) {
    // Names are split into words at capitals and underscores, and a trailing digit does not hide a
    // word. Steering contains "ring" and Location contains "cat", yet both fall back to Blip
    // because those letters are not whole words.
    const std::pair<const char*, SoundKind> cases[] = {
        {"click", SoundKind::Click},
        {"engine", SoundKind::Engine},
        {"ring", SoundKind::Ring},
        {"dog", SoundKind::Dog},
        {"cat", SoundKind::Cat},
        {"tick", SoundKind::Tick},
        {"music_menu", SoundKind::MusicMenu},
        {"music_gameplay", SoundKind::MusicGameplay},
        {"ButtonClick", SoundKind::Click},
        {"EngineIdle", SoundKind::Engine},
        {"PhoneRing", SoundKind::Ring},
        {"DogBark2", SoundKind::Dog},
        {"wheel_tick", SoundKind::Tick},
        {"MusicLevel", SoundKind::MusicGameplay},
        {"MainMusic", SoundKind::MusicMenu},
        {"Steering", SoundKind::Blip},
        {"Location", SoundKind::Blip},
        {"", SoundKind::Blip},
    };
    for (auto [name, kind] : cases) EXPECT_EQ(soundKindFor(name), kind) << name;
}

TEST(Synth, EveryKindIsAudibleAndWithinRange) {
    // The loop counts on Blip being the last enumerator; a kind added after it would not be
    // tested.
    for (int k = 0; k <= int(SoundKind::Blip); ++k) {
        const auto s = synthesize(SoundKind(k), kRate);
        ASSERT_FALSE(s.empty()) << k;
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f) << k;
        EXPECT_LE(peak, 1.0f) << k;
    }
    // Loops end where they begin.
    for (SoundKind k : {SoundKind::Engine, SoundKind::MusicMenu}) {
        const auto s = synthesize(k, kRate);
        // A large step between the last and first samples would be heard as a click on each pass.
        EXPECT_NEAR(s.front(), s.back(), 0.1f);
    }
}

// Sums the squared samples of the next stretch of output, 800 frames being 0.1 s at kRate.
// Rendering moves the voices on, so each call uses up playback and can end a short sound.
float energy(Mixer& m, int frames = 800) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    m.render(out.data(), frames);
    return std::accumulate(out.begin(), out.end(), 0.0f,
                           [](float a, float v) { return a + v * v; });
}

// One looping source wired to a mixer with no device. Member order matters: source refers into
// world, and tracker is built from bank and mixer, so those must be declared first.
struct AudioWorld {
    World world;
    AudioSource& source = world.createObject("Engine").addComponent<AudioSource>();
    SoundBank bank{kRate};
    Mixer mixer;
    SourceTracker tracker{bank, mixer};
    AudioWorld() {
        // Keeps the source quiet until a test calls play(), so the voice counts start from zero.
        source.playOnAwake = false;
        source.clip = {"engine", 2.0f};
        source.loop = true;
    }
    // Changes to a source or the listener reach the mixer only through the tracker, so tests call
    // this after each change and before measuring.
    void frame() {
        world.tick(1.0f / 60.0f);
        tracker.update(world);
    }
};

TEST(SourceTracker, PlayingSourceSoundsAndStopsWithIt) {
    AudioWorld a;
    a.frame();
    EXPECT_EQ(a.mixer.voiceCount(), 0);
    a.source.play();
    a.frame();
    EXPECT_EQ(a.mixer.voiceCount(), 1);
    EXPECT_GT(energy(a.mixer), 1.0f);
    a.source.stop();
    a.frame();
    EXPECT_EQ(a.mixer.voiceCount(), 0);
    a.source.play();
    a.frame();
    // Deactivating the object must silence it without any call to stop().
    a.source.gameObject().setActive(false);
    a.frame();
    EXPECT_EQ(a.mixer.voiceCount(), 0);
}

TEST(SourceTracker, ListenerVolumeScalesAndPauseSilences) {
    AudioWorld a;
    a.source.play();
    a.frame();
    const float full = energy(a.mixer);
    a.world.audioListener().volume = 0.5f;
    a.frame();
    const float half = energy(a.mixer);
    EXPECT_NEAR(half / full, 0.25f, 0.05f);  // energy goes with the square of the gain
    a.world.audioListener().volume = 0.0f;
    a.frame();
    EXPECT_LT(energy(a.mixer), 1e-6f);

    // Volume goes back to full first, so the silence that follows can come only from the pause.
    a.world.audioListener().volume = 1.0f;
    a.world.audioListener().pause = true;
    a.frame();
    EXPECT_LT(energy(a.mixer), 1e-6f);
    EXPECT_EQ(a.mixer.voiceCount(), 1);  // held, not dropped
    a.world.audioListener().pause = false;
    a.frame();
    EXPECT_GT(energy(a.mixer), 1.0f);
}

TEST(SourceTracker, OneShotsPlayOverTheClipAndEnd) {
    AudioWorld a;
    // Lets the tracker see the source before any shot is fired; shots that precede its first look
    // are not played, as the next test shows.
    a.frame();
    a.source.playOneShot({"click", 0.03f});
    a.source.playOneShot({"click", 0.03f});
    a.frame();
    // The source itself is not playing, so both voices are one-shots: the same clip fired twice
    // within a frame gets two voices.
    EXPECT_EQ(a.mixer.voiceCount(), 2);
    energy(a.mixer, kRate);  // a second: far past a click
    EXPECT_EQ(a.mixer.voiceCount(), 0);
    a.frame();
    EXPECT_EQ(a.mixer.voiceCount(), 0);  // counted once, not replayed
}

TEST(SourceTracker, OneShotsAlreadyFiredBeforeTrackingAreNotReplayed) {
    AudioWorld a;
    a.frame();
    a.source.playOneShot({"dog", 0.5f});
    // This tracker meets the source for the first time after the shot. The original tracker is not
    // updated again, so any voice in the shared mixer would have to come from the late one.
    SourceTracker late{a.bank, a.mixer};
    late.update(a.world);
    EXPECT_EQ(a.mixer.voiceCount(), 0);
}

TEST(Mixer, PitchSpeedsPlaybackAndLoopsWrap) {
    // A constant signal makes the expected output independent of the playback position.
    auto samples = std::make_shared<const std::vector<float>>(100, 0.5f);
    Mixer m;
    const VoiceId once = m.play(samples, 1.0f, 2.0f, false);
    const VoiceId looped = m.play(samples, 1.0f, 1.0f, true);
    std::vector<float> out(60);
    m.render(out.data(), 60);
    EXPECT_FALSE(m.isPlaying(once));  // 100 samples at double speed: gone after 50
    EXPECT_TRUE(m.isPlaying(looped));
    m.render(out.data(), 60);
    // After 120 frames the looped voice has passed its 100 samples and is near sample 19 again.
    // The other voice is gone, so the output is 0.5 alone, shaped by the mixer's tanh.
    EXPECT_NEAR(out.back(), std::tanh(0.5f), 1e-4f);  // wrapped round, still sounding
}

// SDL reads its audio driver from the environment when the layer opens the device.
class AudioDriverEnv {
  public:
    explicit AudioDriverEnv(const char* driver) {
        // Copied into a string because the pointer from getenv may not survive the setenv below.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverEnv() {
        if (saved_)
            setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

  private:
    // Empty means the variable was not set at all, in which case the destructor removes it rather
    // than setting it to an empty string.
    std::optional<std::string> saved_;
};

TEST(AudioLayer, WithoutASoundDeviceTheGameRunsSilent) {
    AudioWorld a;
    a.source.play();
    {
        // Declared before the layer, so the layer is destroyed first and the variable is restored
        // after it.
        AudioDriverEnv env("no-such-driver");
        testing::LogCapture log;
        auto layer = makeAudioLayer();
        for (int i = 0; i < 3; ++i) layer->update(a.world, 1.0f / 60.0f);
        EXPECT_THAT(log.text(), ::testing::HasSubstr("No sound"));
    }
    // The dummy device takes samples on its own thread while frames go on.
    AudioDriverEnv env("dummy");
    auto layer = makeAudioLayer();
    for (int i = 0; i < 10; ++i) {
        // Fires a new shot each frame so that voices are added while the audio thread is
        // rendering. Nothing is asserted; the loop passes by running to its end.
        a.source.playOneShot({"click", 0.03f});
        a.frame();
        layer->update(a.world, 1.0f / 60.0f);
        SDL_Delay(5);
    }
}

}  // namespace
}  // namespace cc::render
