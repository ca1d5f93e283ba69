// Copying a tree of UI and media components from a template.
#include <gtest/gtest.h>

#include "counter.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/ui.h"

namespace cc {
namespace {

using testing::Counter;

// A car's HUD as a template: a button and a slider wired by operation to a
// counter inside the tree and to one outside it, plus a closure.
class CopiedHud : public ::testing::Test {
  protected:
    // Declared first because the members below are built from it, in declaration order.
    World world;
    Counter& outside = world.createObject("Controller").addComponent<Counter>();
    GameObject& hud = world.createTemplate("Hud");
    Counter* inside = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    int closureCalls = 0;

    void SetUp() override {
        // Parented under the HUD, so it is copied along with it and the copy's listeners have a
        // counterpart to point at.
        inside = &world.createObject("Logic", &hud.transform()).addComponent<Counter>();
        GameObject& btn = world.createObject("Btn", &hud.transform());
        button = &btn.addComponent<Button>();
        button->onClick.addListener(*inside, "Hit");
        button->onClick.addListener(outside, "Hit");
        button->onClick.addListener([this] { ++closureCalls; });
        slider = &btn.addComponent<Slider>();
        slider->onValueChanged.addListener(*inside, "Take");
        // Setting the value without notifying keeps the template's counter at zero, which the
        // first test relies on.
        slider->setValueWithoutNotify(0.25f);
        btn.addComponent<Animator>().setBool("Lit", true);
        PlayableDirector& d = btn.addComponent<PlayableDirector>();
        // With play on awake off, the copy's timeline runs only when the test plays it, so its end
        // adds a hit at a known moment.
        d.playOnAwake = false;
        d.duration = 0.1;
        // The event passes a director, but Hit takes nothing, so the argument is dropped.
        d.stopped.addListener(*inside, "Hit");
    }
};

TEST_F(CopiedHud, BoundListenersPointIntoTheCopy) {
    GameObject& copy = world.instantiate(hud);
    Counter& copyLogic = *copy.find("Logic")->getComponent<Counter>();
    Button& copyButton = *copy.find("Btn")->getComponent<Button>();

    EXPECT_TRUE(copyButton.click());
    EXPECT_EQ(copyLogic.hits, 1);
    EXPECT_EQ(inside->hits, 0) << "the template's own counter is not called";
    EXPECT_EQ(outside.hits, 1) << "a target outside the tree stays";
    EXPECT_EQ(closureCalls, 0) << "closures stay with the original";

    copy.find("Btn")->getComponent<Slider>()->setValue(0.75f);
    EXPECT_EQ(copyLogic.last, 0.75f);

    PlayableDirector& copyDirector = *copy.find("Btn")->getComponent<PlayableDirector>();
    copyDirector.play();
    // One tick of 0.2 s passes the 0.1 s duration, so the timeline ends and fires within this
    // frame.
    world.tick(0.2f);
    // Take raises the hit count too, so the sum is 1 for the click, 1 for the slider and 1 for the
    // timeline.
    EXPECT_EQ(copyLogic.hits, 3) << "click, slider, timeline end";
}

TEST_F(CopiedHud, CopiesKeepIndependentState) {
    GameObject& one = world.instantiate(hud);
    GameObject& two = world.instantiate(hud);
    Slider& s1 = *one.find("Btn")->getComponent<Slider>();
    Slider& s2 = *two.find("Btn")->getComponent<Slider>();
    EXPECT_EQ(s1.value(), 0.25f) << "copied from the template";
    s1.setValue(1.0f);
    EXPECT_EQ(s2.value(), 0.25f);
    // The template must keep its value as well, or later copies would start from 1.0.
    EXPECT_EQ(slider->value(), 0.25f);

    Animator& a1 = *one.find("Btn")->getComponent<Animator>();
    Animator& a2 = *two.find("Btn")->getComponent<Animator>();
    EXPECT_TRUE(a2.getBool("Lit"));
    a1.setBool("Lit", false);
    EXPECT_TRUE(a2.getBool("Lit"));

    Button& b1 = *one.find("Btn")->getComponent<Button>();
    b1.pointerDown();
    // Copies an instance rather than the template, at the moment its button is held down, so a
    // pressed state could leak if it were copied.
    GameObject& three = world.instantiate(one);
    EXPECT_FALSE(three.find("Btn")->getComponent<Button>()->isPressed())
        << "a copy starts released";
}

TEST(CopiedMedia, PlaybackStartsFreshInTheCopy) {
    World world;
    GameObject& original = world.createObject("Dog");
    AudioSource& bark = original.addComponent<AudioSource>();
    bark.playOnAwake = false;
    bark.clip = {"bark", 2.0f};
    bark.play();
    bark.playOneShot({"whine", 0.5f});
    GameObject& copy = world.instantiate(original);
    AudioSource& copied = *copy.getComponent<AudioSource>();
    // The clip is a setting and carries over, while the running playback and the one-shot count do
    // not.
    EXPECT_EQ(copied.clip, bark.clip);
    EXPECT_FALSE(copied.isPlaying());
    EXPECT_EQ(copied.oneShotCount(), 0);
    // No tick has run, so the 2 s clip is still at its start; copying must not stop the source it
    // copies.
    EXPECT_TRUE(bark.isPlaying());
}

}  // namespace
}  // namespace cc
