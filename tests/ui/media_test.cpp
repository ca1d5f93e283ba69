// Audio sources, animators, the timeline director and clip playback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "tests/platform/log_capture.h"

namespace cc {
namespace {

using ::testing::HasSubstr;

class AudioTest : public ::testing::Test {
  protected:
    World world;
    GameObject& object = world.createObject("Sound");
    // Added without a clip, so although play on awake is the default, nothing starts until a test
    // asks for it.
    AudioSource& source = object.addComponent<AudioSource>();
    const AudioClip click{"click", 0.2f};
    const AudioClip bark{"bark", 1.0f};
    void ticks(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.tick(dt);
    }
};

TEST_F(AudioTest, OneShotsAreCountedAndLeaveTheClipAlone) {
    source.playOneShot(click);
    source.playOneShot(bark, 0.5f);
    source.playOneShot(AudioClip{});  // no clip: nothing
    EXPECT_EQ(source.oneShotCount(), 2);
    // The empty clip neither counts nor replaces the last one-shot.
    EXPECT_EQ(source.lastOneShot(), bark);
    EXPECT_EQ(source.lastOneShotVolume(), 0.5f);
    // One-shots do not make the source itself count as playing; that state belongs to its clip.
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, ClipPlaysForItsLengthInRealTime) {
    source.clip = bark;
    source.play();
    world.setTimeScale(0.0f);  // a paused game still hears its sounds run out
    ticks(9);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.9f, 1e-4f);
    // A little more than 0.1 s, because ten float steps of 0.1 may not add up to exactly 1; the
    // total is now 1.01.
    ticks(1, 0.11f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.playCount(), 1);

    source.pitch = 2.0f;  // twice as fast
    source.play();
    // At double pitch the 1 s clip lasts 0.5 s: four ticks reach 0.4 s, and two more pass the end.
    ticks(4);
    EXPECT_TRUE(source.isPlaying());
    ticks(2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, ClipStartedDuringAFrameCountsFromTheNextFrame) {
    struct Starter : Behaviour {
        CC_COMPONENT(Starter)
      public:
        AudioSource* source = nullptr;
        void Update() override {
            if (world().time().frameCount == 2) source->play();
        }
    };
    Starter& starter = world.createObject("Starter").addComponent<Starter>();
    // Created after the starter so that its own update follows the play call within frame 2, which
    // is the case where that frame's time could be counted by mistake.
    AudioSource& late = world.createObject("Late").addComponent<AudioSource>();  // updates after
    late.clip = bark;
    starter.source = &late;
    ticks(2, 0.3f);
    EXPECT_TRUE(late.isPlaying());
    EXPECT_EQ(late.time(), 0.0f) << "frame 2's time went by before the start";
    // Three ticks bring the clip to 0.9 of its 1 s; the next one takes it to 1.2, past the end.
    ticks(3, 0.3f);
    EXPECT_TRUE(late.isPlaying());
    ticks(1, 0.3f);
    EXPECT_FALSE(late.isPlaying());
}

TEST_F(AudioTest, PauseAndListenerPauseHoldThePlace) {
    source.clip = bark;
    source.play();
    ticks(3);
    source.pause();
    // Two seconds, twice the clip's length, so a pause that failed to hold would let it run out.
    ticks(20);
    // A paused source still counts as playing, so code that needs to know whether it is advancing
    // must ask isPaused too.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    source.unPause();
    // The source's own pause is off by now, so only the listener holds it at 0.3.
    world.audioListener().pause = true;
    ticks(20);
    EXPECT_NEAR(source.time(), 0.3f, 1e-4f);
    world.audioListener().pause = false;
    // Adds 0.8 s to the held 0.3 s, which passes the end at 1 s.
    ticks(8);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, LoopPlaysUntilStopped) {
    source.clip = click;
    source.loop = true;
    source.play();
    ticks(25);
    EXPECT_TRUE(source.isPlaying());
    // After 2.5 s of a 0.2 s clip the time has wrapped many times but stays below the clip's
    // length.
    EXPECT_LT(source.time(), click.length);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, InactiveSourcePlaysNothingAndDeactivationStops) {
    source.clip = bark;
    source.play();
    object.setActive(false);
    EXPECT_FALSE(source.isPlaying());
    // Capturing starts after the deactivation, so the message found below comes from the refused
    // calls.
    testing::LogCapture log;
    source.play();
    source.playOneShot(click);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_THAT(log.text(), HasSubstr("Sound: cannot play while disabled"));
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipOnEveryActivation) {
    // The source woke before it had a clip, so it has to be switched off and on again for play on
    // awake to have something to start.
    object.setActive(false);
    source.clip = bark;  // playOnAwake is on by default
    object.setActive(true);
    EXPECT_TRUE(source.isPlaying());
    object.setActive(false);
    source.playOnAwake = false;
    object.setActive(true);
    EXPECT_FALSE(source.isPlaying());
    // Only the first activation started the clip; the second found play on awake turned off.
    EXPECT_EQ(source.playCount(), 1);
}

TEST_F(AudioTest, AudibleVolumeFollowsMuteAndTheListener) {
    source.volume = 0.8f;
    world.audioListener().volume = 0.5f;
    EXPECT_FLOAT_EQ(source.audibleVolume(), 0.4f);
    world.audioListener().volume = 2.0f;
    // The listener's 2.0 counts as 1, so the result is the source's own 0.8 and not 1.6.
    EXPECT_FLOAT_EQ(source.audibleVolume(), 0.8f) << "the master volume is clamped";
    source.mute = true;
    EXPECT_EQ(source.audibleVolume(), 0.0f);
}

TEST(Animator, ParametersByNameAndType) {
    World world;
    Animator& a = world.createObject("Dog").addComponent<Animator>();
    a.setBool("IsRunning", true);
    a.setFloat("Speed", 2.5f);
    a.setInteger("Gear", 3);
    EXPECT_TRUE(a.getBool("IsRunning"));
    EXPECT_FALSE(a.getBool("IsWalking")) << "never set";
    EXPECT_EQ(a.getFloat("Speed"), 2.5f);
    EXPECT_EQ(a.getInteger("Gear"), 3);
    EXPECT_EQ(a.getFloat("Gear"), 0.0f) << "each type keeps its own names";
    a.setBool("IsRunning", false);
    EXPECT_FALSE(a.getBool("IsRunning"));
    // Setting a parameter to false still leaves it known, whereas merely reading one, as with
    // IsWalking above, does not create it.
    EXPECT_TRUE(a.hasParameter("IsRunning"));
    EXPECT_FALSE(a.hasParameter("IsWalking"));
}

TEST(Animator, TriggersStaySetUntilResetOrConsumed) {
    World world;
    Animator& a = world.createObject("Character").addComponent<Animator>();
    EXPECT_FALSE(a.consumeTrigger("BallThrow"));
    a.setTrigger("BallThrow");
    // Setting a trigger twice does not queue it twice: the first consume below clears it and the
    // second finds nothing.
    a.setTrigger("BallThrow");
    world.tick(0.02f);
    EXPECT_TRUE(a.isTriggerSet("BallThrow"));
    EXPECT_TRUE(a.consumeTrigger("BallThrow"));
    EXPECT_FALSE(a.consumeTrigger("BallThrow"));
    a.setTrigger("BallThrow");
    a.resetTrigger("BallThrow");
    EXPECT_FALSE(a.isTriggerSet("BallThrow"));
    // Counts the setTrigger calls, so consuming or resetting does not lower it.
    EXPECT_EQ(a.triggerCount("BallThrow"), 3);
}

TEST(Animator, StateTimeRunsWithGameTimeAndSpeed) {
    World world;
    Animator& a = world.createObject("Marker").addComponent<Animator>();
    a.play("Blink");
    a.speed = 2.0f;
    world.tick(0.25f);
    world.setTimeScale(0.5f);
    world.tick(0.25f);
    EXPECT_EQ(a.currentState(), "Blink");
    // The first tick adds 0.25 times speed 2, or 0.5; the second is halved by the time scale and
    // adds 0.25.
    EXPECT_NEAR(a.stateTime(), 0.75, 1e-6);
    a.play("Idle");
    EXPECT_EQ(a.stateTime(), 0.0);
}

class DirectorTest : public ::testing::Test {
  protected:
    World world;
    GameObject& object = world.createObject("Timeline");
    // Built by a member function during construction, which works because the world and the object
    // are declared above and build uses no member declared below.
    PlayableDirector& director = build();
    int stops = 0;
    PlayableDirector& build() {
        // Outside a build the component would wake as soon as it is added and start playing before
        // playOnAwake could be turned off.
        world.beginBuild();  // set up before it wakes
        PlayableDirector& d = object.addComponent<PlayableDirector>();
        d.duration = 1.0;
        d.playOnAwake = false;
        world.endBuild();
        return d;
    }
    void SetUp() override {
        director.stopped.addListener([this](PlayableDirector& d) {
            ++stops;
            // The event hands over the director that stopped, so one listener could serve several.
            EXPECT_EQ(&d, &director);
        });
    }
    void ticks(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.tick(dt);
    }
};

TEST_F(DirectorTest, ReachingTheEndStopsAndReportsOnce) {
    ASSERT_EQ(director.state(), PlayState::Stopped);
    director.play();
    ticks(9);
    EXPECT_EQ(director.state(), PlayState::Playing);
    EXPECT_NEAR(director.time(), 0.9, 1e-6);
    // Slightly longer than the other ticks, to be sure of passing 1.0 despite rounding in the sum.
    ticks(1, 0.11f);
    EXPECT_EQ(director.state(), PlayState::Stopped);
    EXPECT_EQ(director.time(), 0.0);
    // Further frames after the end must not fire the event again.
    ticks(5);
    EXPECT_EQ(stops, 1);
}

TEST_F(DirectorTest, FollowsGameTimeAndPauses) {
    director.play();
    world.setTimeScale(0.5f);
    ticks(10);
    // Ten ticks of 0.1 s at half time scale advance the timeline by 0.5.
    EXPECT_NEAR(director.time(), 0.5, 1e-6);
    director.pause();
    ticks(10);
    EXPECT_NEAR(director.time(), 0.5, 1e-6);
    director.play();  // resumes
    world.setTimeScale(0.0f);
    ticks(10);
    // With the time scale at zero nothing advances after play, so a restart instead of a resume
    // would show as 0 here.
    EXPECT_NEAR(director.time(), 0.5, 1e-6);
    EXPECT_EQ(stops, 0);
}

TEST_F(DirectorTest, HoldAndLoopNeverReportAStop) {
    director.extrapolationMode = DirectorWrapMode::Hold;
    director.play();
    ticks(15);
    EXPECT_EQ(director.state(), PlayState::Playing);
    // After 1.5 s the time stays at the duration exactly, and the director still counts as
    // playing.
    EXPECT_EQ(director.time(), 1.0);
    director.stop();
    director.extrapolationMode = DirectorWrapMode::Loop;
    director.play();
    ticks(13);
    // Thirteen ticks make 1.3 s, which wraps past the duration of 1 to 0.3.
    EXPECT_NEAR(director.time(), 0.3, 1e-6);
    EXPECT_EQ(stops, 1) << "only the explicit stop";
}

TEST_F(DirectorTest, SwitchingOffIsNoEndOfPlayback) {
    director.play();
    ticks(3);
    object.setActive(false);
    EXPECT_EQ(director.state(), PlayState::Stopped);
    // Switching the object off stops the director without firing the event, unlike stop() or
    // reaching the end.
    EXPECT_EQ(stops, 0);
    director.playOnAwake = true;
    object.setActive(true);
    EXPECT_EQ(director.state(), PlayState::Playing);
    // Playback begins again from the start, not from the 0.3 reached before the switch-off.
    EXPECT_EQ(director.time(), 0.0);
}

TEST(Animation, PlaysKnownClipsForTheirLength) {
    World world;
    GameObject& door = world.createObject("Door");
    Animation& anim = door.addComponent<Animation>();
    // The last field makes a clip loop: Open ends after its 0.5 s, while Spin keeps going.
    anim.clips = {{"Open", 0.5f, false}, {"Spin", 0.4f, true}};
    EXPECT_FALSE(anim.play("Close"));
    EXPECT_TRUE(anim.play("Open"));
    world.tick(0.3f);
    EXPECT_TRUE(anim.isPlaying("Open"));
    // Brings the total to 0.6 s, past the end of Open.
    world.tick(0.3f);
    EXPECT_FALSE(anim.isPlaying());
    anim.play("Spin");
    // Runs for 1.5 s, several lengths of the 0.4 s clip, so only looping can keep it playing.
    for (int i = 0; i < 5; ++i) world.tick(0.3f);
    EXPECT_TRUE(anim.isPlaying("Spin"));
}

}  // namespace
}  // namespace cc
