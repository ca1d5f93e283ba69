// UI controls: who a click reaches, held buttons, sliders, input fields, layout.
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui.h"

namespace cc {
namespace {

using ::testing::ElementsAre;

// Canvas > Panel > Button, with a canvas group on the canvas and on the panel.
struct Hud {
    // Members are built in this order, so the world must stay first and each parent must come
    // before its child, whose creation needs the parent's transform.
    World world;
    GameObject& canvas = world.createObject("Canvas");
    GameObject& panel = world.createObject("Panel", &canvas.transform());
    GameObject& buttonObject = world.createObject("Btn", &panel.transform());
    CanvasGroup& outer = canvas.addComponent<CanvasGroup>();
    CanvasGroup& inner = panel.addComponent<CanvasGroup>();
    Button& button = buttonObject.addComponent<Button>();
    int clicks = 0;
    Hud() {
        canvas.addComponent<Canvas>();
        // The listener keeps a pointer to this Hud, so a Hud must stay where it was built and not
        // be copied or moved.
        button.onClick.addListener([this] { ++clicks; });
    }
};

// One way of changing a fresh Hud before the click, and whether the click should still get
// through.
struct ClickCase {
    const char* name;
    std::function<void(Hud&)> arrange;
    bool reaches;
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the
// bytes of the struct.
void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

// Checks the result of click() as well as the listener count, so the two cannot drift apart: a
// refused click must return false and also call nobody.
TEST_P(ButtonClick, ReachesListenersOnlyWhenNothingStandsInTheWay) {
    Hud hud;
    GetParam().arrange(hud);
    EXPECT_EQ(hud.button.click(), GetParam().reaches);
    EXPECT_EQ(hud.clicks, GetParam().reaches ? 1 : 0);
}

// The cases go from the button's own state to its parents and then to the groups above it. The
// function at the end turns each name into a test name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClick,
    ::testing::Values(
        ClickCase{"Plain", [](Hud&) {}, true},
        ClickCase{"NotInteractable", [](Hud& h) { h.button.interactable = false; }, false},
        ClickCase{"Disabled", [](Hud& h) { h.button.setEnabled(false); }, false},
        ClickCase{"Inactive", [](Hud& h) { h.buttonObject.setActive(false); }, false},
        ClickCase{"ParentInactive", [](Hud& h) { h.panel.setActive(false); }, false},
        ClickCase{"GroupNotInteractable", [](Hud& h) { h.inner.interactable = false; }, false},
        ClickCase{"GroupPassesPointer", [](Hud& h) { h.inner.blocksRaycasts = false; }, false},
        ClickCase{"OuterGroupNotInteractable", [](Hud& h) { h.outer.interactable = false; }, false},
        ClickCase{"OuterGroupIgnoredBelow",
                  [](Hud& h) {
                      // The outer group refuses in both ways, yet the inner one ends the search up
                      // the parents, so neither refusal counts.
                      h.outer.interactable = false;
                      h.outer.blocksRaycasts = false;
                      h.inner.ignoreParentGroups = true;
                  },
                  true},
        ClickCase{"DisabledGroupHasNoSay",
                  [](Hud& h) {
                      h.inner.interactable = false;
                      // The group still says no, but once disabled it is skipped as if it were
                      // absent.
                      h.inner.setEnabled(false);
                  },
                  true},
        ClickCase{"GroupOnTheButtonItself",
                  [](Hud& h) { h.buttonObject.addComponent<CanvasGroup>().interactable = false; },
                  false},
        ClickCase{"TransparentStillClickable", [](Hud& h) { h.inner.alpha = 0.0f; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Pointer events and clicks follow different rules. interactable stops a click but not a press,
// while a group that passes the pointer through stops the press as well.
TEST(Button, PointerEventsReachALockedButtonButNotAPassThroughOne) {
    Hud hud;
    std::vector<std::string> events;
    hud.button.onPointerDown.addListener([&] { events.push_back("down"); });
    hud.button.onPointerUp.addListener([&] { events.push_back("up"); });

    hud.button.interactable = false;  // a held control still feels the finger
    hud.button.pointerDown();
    EXPECT_TRUE(hud.button.isPressed());
    hud.button.pointerDown();  // a second finger is no new press
    hud.button.pointerUp();
    hud.button.pointerUp();  // no press, no release
    EXPECT_FALSE(hud.button.isPressed());

    // From here the press must fail, so the list still holds the single pair from the locked
    // button.
    hud.inner.blocksRaycasts = false;
    hud.button.pointerDown();
    EXPECT_FALSE(hud.button.isPressed());
    EXPECT_THAT(events, ElementsAre("down", "up"));
}

// Switching off the panel drops the press silently. After it returns, pointerUp finds no press to
// end and sends nothing, so code that acts on the up event cannot rely on it when a screen closes.
TEST(Button, DeactivationLetsGoWithoutAnUpEvent) {
    Hud hud;
    int ups = 0;
    hud.button.onPointerUp.addListener([&] { ++ups; });
    hud.button.pointerDown();
    hud.panel.setActive(false);
    EXPECT_FALSE(hud.button.isPressed());
    hud.panel.setActive(true);
    hud.button.pointerUp();
    EXPECT_EQ(ups, 0);
}

// A click works with the listeners present when it began. In the first click the removed listener
// still runs and the new one does not. The second click runs the one added earlier and adds
// another, which has to wait in turn, so added is 1 and not 2.
TEST(Button, ListenerChangesDuringAClickShowOnTheNextClick) {
    Hud hud;
    int second = 0, added = 0;
    ListenerId secondId = 0;
    // This listener must be registered before the one it removes. It therefore captures secondId
    // by reference and reads it only at the click, after the id has been assigned.
    hud.button.onClick.addListener([&] {
        hud.button.onClick.removeListener(secondId);
        hud.button.onClick.addListener([&] { ++added; });
    });
    secondId = hud.button.onClick.addListener([&] { ++second; });
    hud.button.click();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(added, 0);
    hud.button.click();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(hud.clicks, 2);
}

// The toggle starts on, so the first click turns it off and gives the only report. The silent set
// turns it back on, and the refused click leaves it there.
TEST(Toggle, ClickFlipsAndReportsWhileInteractable) {
    Hud hud;
    Toggle& t = hud.buttonObject.addComponent<Toggle>();
    std::vector<bool> seen;
    t.onValueChanged.addListener([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(t.click());
    t.setIsOn(false);  // unchanged: no report
    t.setIsOnWithoutNotify(true);
    hud.inner.interactable = false;
    EXPECT_FALSE(t.click());
    EXPECT_TRUE(t.isOn());
    EXPECT_THAT(seen, ElementsAre(false));
}

// Records each reported value in order, so a test can check which changes were announced as well
// as the final value.
class SliderTest : public ::testing::Test {
  protected:
    World world;
    Slider& slider = world.createObject("Volume").addComponent<Slider>();
    std::vector<float> reported;
    void SetUp() override {
        slider.onValueChanged.addListener([this](float v) { reported.push_back(v); });
    }
};

TEST_F(SliderTest, ValueStaysInRangeAndReportsOnlyChanges) {
    struct Step {
        float set, expected;
    };
    for (auto [set, expected] : {Step{0.5f, 0.5f}, Step{1.5f, 1.0f}, Step{-2.0f, 0.0f},
                                 Step{0.0f, 0.0f}, Step{1.0f, 1.0f}}) {
        slider.setValue(set);
        EXPECT_EQ(slider.value(), expected) << "set " << set;
    }
    // Five sets give four reports: -2 had already been clamped to 0, so setting 0 changed nothing.
    EXPECT_THAT(reported, ElementsAre(0.5f, 1.0f, 0.0f, 1.0f));
}

TEST_F(SliderTest, WholeNumbersRound) {
    slider.setMaxValue(10.0f);
    slider.setWholeNumbers(true);
    slider.setValue(3.6f);
    EXPECT_EQ(slider.value(), 4.0f);
    slider.setValue(3.5f);
    EXPECT_EQ(slider.value(), 4.0f) << "halves round away from zero";
    slider.setValue(12.4f);
    EXPECT_EQ(slider.value(), 10.0f);
    // This is stored as 2, and switching whole numbers off does not bring 2.2 back, so the next
    // report after 2 is 2.25.
    slider.setValue(2.2f);
    slider.setWholeNumbers(false);
    slider.setValue(2.25f);
    EXPECT_EQ(slider.value(), 2.25f);
    // There is no second 4: 3.5 rounds to the value already held. 12.4 ends at the maximum, 10.
    EXPECT_THAT(reported, ElementsAre(4.0f, 10.0f, 2.0f, 2.25f));
}

// Lowering the maximum to 5 pulls 8 down and reports it. A minimum of 6 then makes the range 5 to
// 6, where 5 may stay without a report, and 9 is cut to 6.
TEST_F(SliderTest, NarrowingTheRangeMovesTheValueWithNotice) {
    slider.setMaxValue(10.0f);
    slider.setValue(8.0f);
    slider.setMaxValue(5.0f);
    EXPECT_EQ(slider.value(), 5.0f);
    slider.setMinValue(6.0f);  // now above the maximum: the range counts either way round
    EXPECT_EQ(slider.value(), 5.0f);
    slider.setValue(9.0f);
    EXPECT_EQ(slider.value(), 6.0f);
    EXPECT_THAT(reported, ElementsAre(8.0f, 5.0f, 6.0f));
}

// The range is -1 to 1, two wide. 0.5 lies 1.5 above the minimum, which is 0.75 of the way, and a
// quarter of the way is -1 + 0.5 = -0.5.
TEST_F(SliderTest, SilentSetAndNormalizedValue) {
    slider.setMinValue(-1.0f);
    slider.setValueWithoutNotify(0.5f);
    EXPECT_EQ(slider.value(), 0.5f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.75f);
    slider.setNormalizedValue(0.25f);
    EXPECT_FLOAT_EQ(slider.value(), -0.5f);
    EXPECT_THAT(reported, ElementsAre(-0.5f)) << "the new minimum left 0 in range";
    // Minimum and maximum are now equal, so the position would be a division by zero; the slider
    // answers 0 instead. This comes after the check of the reports because moving the maximum can
    // move the value too.
    slider.setMaxValue(-1.0f);
    EXPECT_EQ(slider.normalizedValue(), 0.0f) << "empty range";
}

TEST(InputField, CharacterLimitCountsCharactersNotBytes) {
    World world;
    InputField& f = world.createObject("Name").addComponent<InputField>();
    std::vector<std::string> changes, ends;
    f.onValueChanged.addListener([&](const std::string& s) { changes.push_back(s); });
    f.onEndEdit.addListener([&](const std::string& s) { ends.push_back(s); });

    f.setCharacterLimit(4);
    // Four characters but five bytes in UTF-8, where ë takes two. A limit counted in bytes would
    // cut off the space.
    f.setText("Zoë Smith");
    EXPECT_EQ(f.text(), "Zoë ");
    f.backspace();
    EXPECT_EQ(f.text(), "Zoë");
    f.backspace();
    EXPECT_EQ(f.text(), "Zo") << "the two bytes of ë go together";
    // Only two places are left, so the third letter is dropped and the rest kept; the text is not
    // refused as a whole.
    f.type("éèê");
    EXPECT_EQ(f.text(), "Zoéè");
    f.type("x");  // full
    // Lowering the limit cuts the present text at once and reports it as a change. The x typed
    // into the full field before this left no report.
    f.setCharacterLimit(2);
    EXPECT_EQ(f.text(), "Zo");
    // Ending the edit sends the final text to its own listeners and adds no further change report.
    f.endEdit();
    EXPECT_THAT(changes, ElementsAre("Zoë ", "Zoë", "Zo", "Zoéè", "Zo"));
    EXPECT_THAT(ends, ElementsAre("Zo"));
}

// Focus and typing stand for the player and obey interactable; setText stands for the game and
// does not. Deactivating the object takes the focus away even from a field that is interactable.
TEST(InputField, KeyboardEditingNeedsAnInteractableField) {
    World world;
    InputField& f = world.createObject("Age").addComponent<InputField>();
    f.interactable = false;
    f.focus();
    f.type("12");
    EXPECT_FALSE(f.isFocused());
    EXPECT_EQ(f.text(), "");
    f.setText("12");  // game code may still write it
    EXPECT_EQ(f.text(), "12");
    f.interactable = true;
    f.focus();
    f.gameObject().setActive(false);
    EXPECT_FALSE(f.isFocused());
}

TEST(Layout, RectsNestAndObjectsWithoutOneFillTheirParent) {
    World world;
    GameObject& canvasObject = world.createObject("Canvas");
    // The canvas rectangle comes from this resolution, so a size other than the common 1920 by
    // 1080 shows that the value is really used.
    canvasObject.addComponent<Canvas>().referenceResolution = {1280.0f, 720.0f};
    GameObject& panel = world.createObject("Panel", &canvasObject.transform());
    panel.addComponent<RectTransform>(Rect{100, 50, 400, 300});
    GameObject& label = world.createObject("Label", &panel.transform());
    label.addComponent<RectTransform>(Rect{10, 20, 80, 30});
    GameObject& fill = world.createObject("Fill", &panel.transform());

    // Positions add up through the parents: 100 + 10 and 50 + 20, while the size stays the label's
    // own. Fill has no rectangle and takes over the panel's.
    EXPECT_EQ(screenRect(label), (Rect{110, 70, 80, 30}));
    EXPECT_EQ(screenRect(fill), (Rect{100, 50, 400, 300}));
    EXPECT_EQ(screenRect(canvasObject), (Rect{0, 0, 1280, 720}));
    EXPECT_EQ(Canvas::of(label), canvasObject.getComponent<Canvas>());
}

TEST(Layout, GroupAlphaMultipliesUpToAGroupThatIgnoresItsParents) {
    Hud hud;
    hud.outer.alpha = 0.5f;
    hud.inner.alpha = 0.5f;
    EXPECT_FLOAT_EQ(CanvasGroup::alphaOf(hud.buttonObject), 0.25f);
    hud.inner.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::alphaOf(hud.buttonObject), 0.5f);
    hud.inner.alpha = 3.0f;
    EXPECT_FLOAT_EQ(CanvasGroup::alphaOf(hud.buttonObject), 1.0f) << "clamped";
}

TEST(Image, FillAmountIsClamped) {
    World world;
    Image& img = world.createObject("Fuel").addComponent<Image>();
    for (auto [set, expected] : {std::pair{0.3f, 0.3f}, {1.2f, 1.0f}, {-0.1f, 0.0f}}) {
        img.setFillAmount(set);
        EXPECT_EQ(img.fillAmount(), expected) << set;
    }
}

// At half speed a tick of 0.3 is 0.15 game seconds. Two ticks after the restart make 0.3, so the
// burst still plays; counted from the first play it would be 0.6 and over. Two more ticks pass the
// 0.5 limit.
TEST(UIParticleBurst, CountsBurstsThatLastTheirDurationInGameTime) {
    World world;
    GameObject& o = world.createObject("Coins");
    UIParticleBurst& burst = o.addComponent<UIParticleBurst>();
    burst.duration = 0.5f;
    burst.play();
    world.tick(0.3f);
    EXPECT_TRUE(burst.isPlaying());
    burst.play();  // restarts
    world.setTimeScale(0.5f);
    world.tick(0.3f);
    world.tick(0.3f);  // 0.3 game seconds since the restart
    EXPECT_TRUE(burst.isPlaying());
    world.tick(0.3f);
    world.tick(0.3f);
    EXPECT_FALSE(burst.isPlaying());
    // Counts starts and not endings, so the restart in mid-burst counts as a second one.
    EXPECT_EQ(burst.burstCount(), 2);

    burst.play();
    // Deactivating ends the running burst at once, though its start has already been counted.
    o.setActive(false);
    EXPECT_FALSE(burst.isPlaying());
    burst.play();
    EXPECT_EQ(burst.burstCount(), 3) << "nothing plays on an inactive object";
}

}  // namespace
}  // namespace cc
