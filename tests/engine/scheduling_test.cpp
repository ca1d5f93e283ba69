// Game time, delayed calls and sequences under the time scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/engine.h"
#include "tests/platform/log_capture.h"

namespace cc {
namespace {

// Checks the world's clock and what hangs on it: delayed and repeating calls, sequences, fixed
// steps and the time scale. Tests start calls or sequences on a Timed behaviour, advance the world
// in frames of 1/60 s and then read its counters. Nothing comes due unless the world ticks, so
// real time here means the sum of the ticks, and game time is that sum multiplied by the scale.
constexpr float kFrame = 1.0f / 60;

class Timed : public Behaviour {
    CC_COMPONENT(Timed)
  public:
    int fired = 0;
    int repeats = 0;
    std::vector<std::int64_t> frames;
    void Ping() { ++fired; }
    const OperationTable& operations() const override {
        static const OperationTable table{op("Ping", &Timed::Ping)};
        return table;
    }
    // Records the frame before waiting, so n entries need n - 1 resumptions and one more lets the
    // sequence finish.
    Sequence countFrames(int n) {
        for (int i = 0; i < n; ++i) {
            frames.push_back(world().time().frameCount);
            co_await nextFrame();
        }
    }
    Sequence waitGame(double s) {
        co_await seconds(s);
        ++fired;
    }
    Sequence waitReal(double s) {
        co_await realSeconds(s);
        ++fired;
    }
    // Awaiting another sequence runs it to its end first, so fired rises only after both frames
    // are recorded and 0.05 s of game time has passed.
    Sequence nested() {
        co_await countFrames(2);
        co_await waitGame(0.05);
    }
};

class SchedulingTest : public ::testing::Test {
  protected:
    void SetUp() override { t = &world.createObject("T").addComponent<Timed>(); }
    // Frames of 1/60 s until `game` seconds of real time have passed.
    void runReal(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not
        // lose one: 3.05 s gives 183 ticks.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) world.tick(kFrame);
    }
    World world;
    Timed* t = nullptr;
};

TEST_F(SchedulingTest, DelayStretchesWithTimeScaleAndStandsStillAtZero) {
    struct Case {
        float scale;
        double realSeconds;
        int expected;
    };
    // The delay is 0.5 s of game time. At scale 0.1 that takes 5 s of real time, so 4.9 is too
    // early and 5.1 is enough; at scale 0 even a minute brings nothing.
    for (Case c : {Case{1.0f, 0.45, 0}, Case{1.0f, 0.55, 1}, Case{0.1f, 4.9, 0}, Case{0.1f, 5.1, 1},
                   Case{0.0f, 60.0, 0}}) {
        // A new world for each case keeps elapsed time and pending calls from leaking into the
        // next.
        World w;
        auto& b = w.createObject("T").addComponent<Timed>();
        w.setTimeScale(c.scale);
        b.invoke("Ping", 0.5);
        for (int i = 0; i < int(c.realSeconds * 60 + 0.5); ++i) w.tick(kFrame);
        EXPECT_EQ(b.fired, c.expected) << "scale " << c.scale << " after " << c.realSeconds;
    }
}

TEST_F(SchedulingTest, RepeatingCallKeepsScheduleWhileDisabledAndCancelsByName) {
    // "Tick" is not in the operation table; the function is passed in, and the name serves to
    // query and cancel the call.
    t->invokeRepeating("Tick", 0, 1, [this] { ++t->repeats; });
    t->setEnabled(false);
    runReal(3.05);
    EXPECT_EQ(t->repeats, 4) << "at 0, 1, 2 and 3 s";
    EXPECT_TRUE(t->isInvoking("Tick"));
    t->cancelInvoke("Tick");
    runReal(2);
    EXPECT_EQ(t->repeats, 4);
    EXPECT_FALSE(t->isInvoking("Tick"));
}

TEST_F(SchedulingTest, CallsDieWithTheirBehaviour) {
    // The same calls on a behaviour that lives show they would have come due.
    auto& alive = world.createObject("Alive").addComponent<Timed>();
    int reachedDead = 0, reachedAlive = 0;
    for (Timed* b : {t, &alive}) {
        // The callbacks count in local variables, because t's own members cannot be read once it
        // has been destroyed.
        int& reached = b == t ? reachedDead : reachedAlive;
        b->invoke("Once", 0.1, [&reached] { ++reached; });
        b->invokeRepeating("Often", 0.1, 0.25, [&reached] { ++reached; });
        b->invoke("Ping", 0.1);
    }
    world.destroy(t->gameObject());
    runReal(1);
    EXPECT_EQ(reachedDead, 0);
    EXPECT_EQ(reachedAlive, 1 + 4) << "once, then at 0.1, 0.35, 0.6 and 0.85 s";
    EXPECT_EQ(alive.fired, 1);
}

TEST_F(SchedulingTest, SequenceAdvancesOncePerFrame) {
    world.tick(kFrame);
    const auto start = world.time().frameCount;
    t->startSequence(t->countFrames(3));
    runReal(5.0 / 60);
    // Five ticks but three entries: one for each frame, then the sequence is over.
    EXPECT_EQ(t->frames, (std::vector<std::int64_t>{start, start + 1, start + 2}));
}

TEST_F(SchedulingTest, RealSecondsIgnoreTheTimeScaleGameSecondsDoNot) {
    world.setTimeScale(0);
    t->startSequence(t->waitReal(0.5));
    t->startSequence(t->waitGame(0.5));
    // With the scale at 0 the real wait ends and the game wait makes no progress. Its 0.5 s runs
    // only after the scale returns to 1.
    runReal(1);
    EXPECT_EQ(t->fired, 1);
    world.setTimeScale(1);
    runReal(1);
    EXPECT_EQ(t->fired, 2);
}

TEST_F(SchedulingTest, SequencesStopWithDeactivationAndOnRequest) {
    t->startSequence(t->countFrames(100));
    runReal(0.1);
    const size_t seen = t->frames.size();
    // Off and on again with no tick between: the sequence is stopped for good, not paused, so the
    // frame list stops growing.
    t->gameObject().setActive(false);
    t->gameObject().setActive(true);
    runReal(0.1);
    EXPECT_EQ(t->frames.size(), seen);

    t->startSequence(t->waitGame(0.2));
    t->stopAllSequences();
    runReal(0.5);
    EXPECT_EQ(t->fired, 0);
}

TEST_F(SchedulingTest, NestedSequenceRunsInsideItsCaller) {
    t->startSequence(t->nested());
    // Two ticks finish the inner frame count, but the 0.05 s wait is still open; the next six
    // ticks cover it.
    runReal(2.0 / 60);
    EXPECT_EQ(t->frames.size(), 2u);
    EXPECT_EQ(t->fired, 0);
    runReal(0.1);
    EXPECT_EQ(t->fired, 1);
}

TEST_F(SchedulingTest, FixedStepsFollowGameTime) {
    struct Counter : Behaviour {
        CC_COMPONENT(Counter)
      public:
        int steps = 0;
        float dt = 0;
        void FixedUpdate() override {
            ++steps;
            // Read inside a fixed step, deltaTime is the step's 0.02 s and not the frame's 1/60 s.
            dt = world().time().deltaTime;
        }
    };
    auto& c = world.createObject("C").addComponent<Counter>();
    runReal(1);
    EXPECT_EQ(c.steps, 50);
    EXPECT_FLOAT_EQ(c.dt, 0.02f);
    world.setTimeScale(0.1f);
    runReal(1);
    // One real second at scale 0.1 is 0.1 s of game time, which adds five steps to the 50.
    EXPECT_EQ(c.steps, 55);
    world.setTimeScale(0);
    runReal(1);
    EXPECT_EQ(c.steps, 55);
}

TEST_F(SchedulingTest, TimeScaleStaysWithinItsRange) {
    testing::LogCapture log;
    struct Case {
        float asked, got;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The upper limit itself is accepted. Larger values, infinity included, become 100, and
    // negative ones become 0.
    for (Case c : {Case{0.5f, 0.5f}, Case{100, 100}, Case{1e38f, 100}, Case{2147483648.0f, 100},
                   Case{inf, 100}, Case{-1, 0}, Case{-inf, 0}}) {
        world.setTimeScale(c.asked);
        EXPECT_EQ(world.timeScale(), c.got) << "asked " << c.asked;
    }
    world.setTimeScale(0.25f);
    world.setTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(world.timeScale(), 0.25f) << "NaN keeps the scale in force";
    const std::string text = log.text();
    // 1e38 is the first value out of range, so its message is the one logged; the later ones, NaN
    // included, add no line.
    EXPECT_NE(text.find("time scale 1e+38 is outside 0 to 100: using 100"), std::string::npos)
        << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "said once a world: " << text;
}

TEST_F(SchedulingTest, OneFrameRunsABoundedNumberOfFixedSteps) {
    struct Counter : Behaviour {
        CC_COMPONENT(Counter)
      public:
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& c = world.createObject("C").addComponent<Counter>();
    world.setTimeScale(World::kMaxTimeScale);
    world.tick(kFrame);
    EXPECT_EQ(c.steps, 83) << "1/60 s at 100 times is 83 whole steps of 1/50 s";
    // A long frame holds 1/3 s, 33 s of game time: only the cap's steps run, the rest is
    // dropped rather than carried into the next frame.
    world.tick(1.0f);
    EXPECT_EQ(c.steps, 83 + World::kMaxFixedStepsPerFrame);
    world.setTimeScale(1);
    world.tick(kFrame);
    // With the backlog dropped, less than one step can be left over. Another 1/60 s is shorter
    // than a step of 1/50 s, so at most one more step fits.
    EXPECT_LE(c.steps, 83 + World::kMaxFixedStepsPerFrame + 1);
    EXPECT_LT(world.fixedStepAlpha(), 1.0f);
}

TEST_F(SchedulingTest, OperationsByNameCheckTheirArgument) {
    // An empty string means the call went through; an unknown name returns a message instead.
    EXPECT_EQ(t->call("Ping"), "");
    EXPECT_EQ(t->fired, 1);
    EXPECT_NE(t->call("Pong"), "");
}

}  // namespace
}  // namespace cc
