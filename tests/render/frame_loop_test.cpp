// The window's frame loop: the same key script drives the same trajectory at any display rate.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input.h"
#include "platform/physics.h"
#include "render/window/frame_loop.h"

namespace cc::render {
namespace {

// Arrow keys into the world's Input, as the real input layer does for them.
class KeyInput final : public InputLayer {
  public:
    void handleEvent(const SDL_Event& e, World& world) override {
        if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return;
        const KeyCode key = e.key.keysym.sym == SDLK_UP ? KeyCode::UpArrow : KeyCode::RightArrow;
        world.input().setKey(key, e.type == SDL_KEYDOWN);
    }
    void beginFrame(World&) override { ++frames; }
    int frames = 0;
};

class CountingAudio final : public AudioLayer {
  public:
    void update(World& world, float) override { steps.push_back(world.time().fixedTime); }
    std::vector<double> steps;
};

// Pushes its body while keys are held; notes the pose at every step and the
// frame time of the first frame that saw the up key.
class Pusher : public Behaviour {
    CC_COMPONENT(Pusher)
  public:
    std::vector<Vec3> trajectory;
    double firstUpSeen = -1;
    void FixedUpdate() override {
        Rigidbody* rb = gameObject().getComponent<Rigidbody>();
        trajectory.push_back(rb->position());
        if (world().input().getKey(KeyCode::UpArrow)) rb->addForce({0, 0, 40});
        if (world().input().getKey(KeyCode::RightArrow)) rb->addForce({25, 0, 0});
        rb->addTorque({0, 3, 0});
    }
    void Update() override {
        if (firstUpSeen < 0 && world().input().getKeyDown(KeyCode::UpArrow))
            firstUpSeen = world().time().unscaledTime - world().time().unscaledDeltaTime;
    }
};

struct KeyEvent {
    double at;  // seconds since the start
    SDL_Keycode key;
    bool down;
};

struct DriveResult {
    std::vector<Vec3> trajectory;
    double firstUpSeen;
    int inputFrames, audioFrames, frames;
};

DriveResult drive(float fps) {
    World world;
    GameObject& o = world.createObject("Car");
    Rigidbody& rb = o.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setMass(2);
    o.addComponent<BoxCollider>().setSize({1, 0.5f, 2});
    Pusher& pusher = o.addComponent<Pusher>();

    const std::vector<KeyEvent> script{{0.5, SDLK_UP, true},
                                       {1.0, SDLK_RIGHT, true},
                                       {1.5, SDLK_UP, false},
                                       {2.0, SDLK_RIGHT, false}};
    KeyInput input;
    CountingAudio audio;
    FrameLoop loop(world, &input, &audio);
    std::size_t next = 0;
    const int frames = int(3.0f * fps + 0.5f);
    for (int f = 0; f < frames; ++f) {
        // Events that happened before this frame began, as SDL would queue them.
        const double now = world.time().unscaledTime;
        std::vector<SDL_Event> events;
        for (; next < script.size() && script[next].at <= now + 1e-6; ++next) {
            SDL_Event e{};
            e.type = script[next].down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = script[next].key;
            events.push_back(e);
        }
        loop.advance(events, 1.0f / fps);
    }
    return {pusher.trajectory, pusher.firstUpSeen, input.frames, int(audio.steps.size()), frames};
}

TEST(FrameLoop, SameKeyScriptGivesTheSameTrajectoryAt30_60And144Fps) {
    const DriveResult slow = drive(30), normal = drive(60), fast = drive(144);
    ASSERT_GE(normal.trajectory.size(), 150u);
    // The script moved the body, so an equal trajectory is not a resting one.
    EXPECT_GT(glm::length(normal.trajectory[149] - normal.trajectory[0]), 1.0f);
    for (const DriveResult* r : {&slow, &fast}) {
        ASSERT_GE(r->trajectory.size(), 150u);
        for (std::size_t i = 0; i < 150; ++i)
            ASSERT_EQ(r->trajectory[i], normal.trajectory[i]) << "step " << i;
    }
}

TEST(FrameLoop, EventsReachTheGameInTheFrameTheyArriveBefore) {
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        const DriveResult r = drive(fps);
        EXPECT_NEAR(r.firstUpSeen, 0.5, 1e-5) << fps;
        EXPECT_EQ(r.inputFrames, r.frames) << fps;
        EXPECT_EQ(r.audioFrames, r.frames) << fps;
    }
}

}  // namespace
}  // namespace cc::render
