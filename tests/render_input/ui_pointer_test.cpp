// The pointer on the UI without a window: what a press lands on, clicks,
// holds, slider drags and text focus; keys holding the driving controls.
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "render/input/drive_controls.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_pointer.h"
#include "tests/render_input/ui_scene.h"

namespace cc::render {
namespace {

using testing::UiScene;

constexpr Vec2 kWindow{1280, 720};

struct HitCase {
    const char* name;
    std::function<void(UiScene&)> arrange;
    bool reachesOk;
};

void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.name;
}

class PointerHitsOk : public ::testing::TestWithParam<HitCase> {};

// A panel image drawn over the OK button, on the same canvas unless a case moves it.
GameObject& cover(UiScene& s, Transform* parent = nullptr) {
    GameObject& o = s.world.createObject("Cover", parent ? parent : &s.canvasObject.transform());
    o.addComponent<RectTransform>().rect = {0, 0, 1920, 1080};
    o.addComponent<Image>().color = {0, 0, 0, 0.5f};
    return o;
}

GameObject& canvasAt(UiScene& s, int sortingOrder) {
    GameObject& c = s.world.createObject("Overlay");
    c.addComponent<Canvas>().sortingOrder = sortingOrder;
    return c;
}

TEST_P(PointerHitsOk, TopmostTargetTakesThePress) {
    UiScene s;
    GetParam().arrange(s);
    const PointerHit hit = hitTest(s.world, kWindow, UiScene::centre(s.ok.gameObject(), kWindow));
    EXPECT_EQ(hit.control == &s.ok, GetParam().reachesOk);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerHitsOk,
    ::testing::Values(
        HitCase{"Bare", [](UiScene&) {}, true},
        HitCase{"ChildIconPassesToItsButton",
                [](UiScene& s) {
                    GameObject& icon = s.world.createObject("Icon", &s.ok.transform());
                    icon.addComponent<RectTransform>().rect = {0, 0, 400, 200};
                    icon.addComponent<Image>();
                },
                true},
        HitCase{"PanelDrawnLaterBlocks", [](UiScene& s) { cover(s); }, false},
        HitCase{"TransparentPanelStillBlocks",
                [](UiScene& s) { cover(s).getComponent<Image>()->color.a = 0.0f; }, false},
        HitCase{"NonRaycastPanelPassesThrough",
                [](UiScene& s) { cover(s).getComponent<Image>()->raycastTarget = false; }, true},
        HitCase{"DisabledPanelImagePassesThrough",
                [](UiScene& s) { cover(s).getComponent<Image>()->setEnabled(false); }, true},
        HitCase{"InactivePanelPassesThrough", [](UiScene& s) { cover(s).setActive(false); }, true},
        HitCase{"GroupLettingThePointerThrough",
                [](UiScene& s) { cover(s).addComponent<CanvasGroup>().blocksRaycasts = false; },
                true},
        HitCase{"HigherCanvasBlocksThoughBuiltFirst",
                [](UiScene& s) {
                    s.canvas.sortingOrder = 5;
                    cover(s);  // on the first canvas, over a button moved to a later, lower one
                    s.ok.transform().setParent(&canvasAt(s, 0).transform());
                },
                false},
        HitCase{"LowerCanvasIsBelowThoughBuiltLater",
                [](UiScene& s) {
                    s.canvas.sortingOrder = 3;
                    cover(s, &canvasAt(s, 1).transform());
                },
                true},
        HitCase{"DisabledCanvasIsNotThere",
                [](UiScene& s) {
                    cover(s, &canvasAt(s, 5).transform());
                    s.world.resolve("Overlay")->getComponent<Canvas>()->setEnabled(false);
                },
                true}),
    [](const auto& info) { return std::string(info.param.name); });

// Press and release through UiPointer, in window pixels.
struct Pointer {
    explicit Pointer(UiScene& scene) : s(scene) {}
    UiScene& s;
    ButtonHolds holds;
    UiPointer pointer{holds};
    void press(Vec2 p, int id = 0) { pointer.press(s.world, id, p, kWindow); }
    void move(Vec2 p, int id = 0) { pointer.move(s.world, id, p, kWindow); }
    void release(Vec2 p, int id = 0) { pointer.release(s.world, id, p, kWindow); }
    Vec2 at(const Component& c) const { return UiScene::centre(c.gameObject(), kWindow); }
};

TEST(UiPointer, ClickNeedsTheReleaseOnTheButtonItWentDownOn) {
    UiScene s;
    Pointer p{s};
    p.press(p.at(s.ok));
    EXPECT_TRUE(s.ok.isPressed());
    p.release(p.at(s.ok));
    EXPECT_FALSE(s.ok.isPressed());
    EXPECT_EQ(s.counter.hits, 1);

    p.press(p.at(s.ok));
    p.move(p.at(s.throttle));
    p.release(p.at(s.throttle));  // slid off: let go without a click
    EXPECT_FALSE(s.ok.isPressed());
    EXPECT_FALSE(s.throttle.isPressed());
    EXPECT_EQ(s.counter.hits, 1);
}

TEST(UiPointer, LockedButtonFeelsTheFingerButTakesNoClick) {
    UiScene s;
    s.ok.interactable = false;
    Pointer p{s};
    p.press(p.at(s.ok));
    EXPECT_TRUE(s.ok.isPressed());
    p.release(p.at(s.ok));
    EXPECT_EQ(s.counter.hits, 0);
}

TEST(UiPointer, HeldThrottleRaisesItsPedalUntilReleased) {
    UiScene s;
    Pointer p{s};
    p.press(p.at(s.throttle));
    s.frames(6);
    EXPECT_NEAR(s.pedal.input, 0.5f, 0.01f);
    p.move({5, 5});  // wandering off keeps the hold, as a finger sliding off does
    s.frames(12);
    EXPECT_FLOAT_EQ(s.pedal.input, 1.0f);
    p.release({5, 5});
    s.frames(13);
    EXPECT_FLOAT_EQ(s.pedal.input, 0.0f);
}

TEST(UiPointer, TwoFingersHoldTwoButtons) {
    UiScene s;
    Pointer p{s};
    p.press(p.at(s.ok), 1);
    p.press(p.at(s.throttle), 2);
    EXPECT_TRUE(s.ok.isPressed());
    EXPECT_TRUE(s.throttle.isPressed());
    p.release(p.at(s.ok), 1);
    EXPECT_TRUE(s.throttle.isPressed());
    p.pointer.cancelAll();
    EXPECT_FALSE(s.throttle.isPressed());
    EXPECT_EQ(s.counter.hits, 1);
}

TEST(UiPointer, SliderFollowsTheDragWhileInteractable) {
    UiScene s;
    GameObject& o = s.world.createObject("Volume", &s.canvasObject.transform());
    o.addComponent<RectTransform>().rect = {100, 500, 800, 60};  // x 66.7 .. 600 in the window
    Slider& slider = o.addComponent<Slider>();
    Pointer p{s};
    const float y = UiScene::centre(o, kWindow).y;
    p.press({66.67f + 533.33f * 0.25f, y});
    EXPECT_NEAR(slider.value(), 0.25f, 0.01f);
    p.move({66.67f + 533.33f * 0.75f, y + 100});  // off the bar vertically still drags
    EXPECT_NEAR(slider.value(), 0.75f, 0.01f);
    p.move({2000, y});
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    p.release({2000, y});
    p.move({66.67f, y});
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);  // released: no longer follows

    slider.interactable = false;
    p.press({66.67f + 533.33f * 0.5f, y});
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

// A wheel turns by the angle the pointer goes round its centre, from wherever
// it is grabbed, wound past the bottom without a jump, and stops at its lock.
TEST(UiPointer, WheelTurnsWithThePointerRoundItsCentre) {
    UiScene s;
    GameObject& o = s.world.createObject("Wheel", &s.canvasObject.transform());
    o.addComponent<RectTransform>().rect = {600, 240, 600, 600};  // centre (600, 360) in the window
    Slider& wheel = o.addComponent<Slider>();
    wheel.look = SliderLook::Wheel;
    wheel.setMinValue(-1);
    wheel.wheelLockDegrees = 180;
    Pointer p{s};
    const Vec2 c{600, 360};
    p.press(c + Vec2(0, -150));  // grabbed at the top: no jump
    EXPECT_FLOAT_EQ(wheel.value(), 0.0f);
    EXPECT_TRUE(wheel.isDragged());
    p.move(c + Vec2(150, 0));  // a quarter turn clockwise
    EXPECT_NEAR(wheel.value(), 0.5f, 0.01f);
    p.move(c + Vec2(-10, 150));  // past the bottom, the short way
    EXPECT_NEAR(wheel.value(), 1.0f, 0.01f);
    p.move(c + Vec2(-150, 0));  // further round: held at the lock
    EXPECT_FLOAT_EQ(wheel.value(), 1.0f);
    p.move(c + Vec2(0, 150));  // and back a quarter
    EXPECT_NEAR(wheel.value(), 0.5f, 0.01f);
    p.release(c);
    EXPECT_FALSE(wheel.isDragged());
}

TEST(UiPointer, PressingAwayFromAFieldEndsItsEdit) {
    UiScene s;
    GameObject& o = s.world.createObject("Name", &s.canvasObject.transform());
    o.addComponent<RectTransform>().rect = {100, 800, 600, 80};
    InputField& field = o.addComponent<InputField>();
    field.onEndEdit.addListener(s.counter, "TakeText");
    Pointer p{s};
    p.press(p.at(field));
    p.release(p.at(field));
    ASSERT_TRUE(field.isFocused());
    field.type("Ace");
    p.press(p.at(s.throttle));
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(s.counter.lastText, "Ace");
}

TEST(ButtonHolds, ButtonStaysDownUntilItsLastHolderLetsGo) {
    UiScene s;
    int ups = 0;
    s.throttle.onPointerUp.addListener([&] { ++ups; });
    ButtonHolds holds;
    holds.hold(s.throttle, {Holder::Pointer, 0});
    holds.hold(s.throttle, {Holder::Key, 0});
    EXPECT_EQ(holds.release({Holder::Pointer, 0}), &s.throttle);
    EXPECT_TRUE(s.throttle.isPressed());
    EXPECT_EQ(ups, 0);
    holds.release({Holder::Key, 0});
    EXPECT_FALSE(s.throttle.isPressed());
    EXPECT_EQ(ups, 1);
    // A holder moving to another button lets go of the first.
    holds.hold(s.throttle, {Holder::Key, 0});
    holds.hold(s.ok, {Holder::Key, 0});
    EXPECT_FALSE(s.throttle.isPressed());
    EXPECT_TRUE(s.ok.isPressed());
}

TEST(DriveControls, KeyHoldsTheFirstLiveCandidateAndItsReleaseTaps) {
    UiScene s;
    Button& race = s.button("RaceBtn", {0, 0, 10, 10});
    race.gameObject().setActive(false);  // the car HUD is away; the walking HUD's "Throttle" is up
    int throttleClicks = 0;
    s.throttle.onClick.addListener([&] { ++throttleClicks; });
    ButtonHolds holds;
    DriveControls keys(KeyMap::defaults(), holds);

    keys.key(s.world, KeyCode::W, true);
    keys.key(s.world, KeyCode::UpArrow, true);
    s.frames(12);
    EXPECT_TRUE(s.throttle.isPressed());
    EXPECT_FLOAT_EQ(s.pedal.input, 1.0f);
    EXPECT_TRUE(keys.isDown(DriveAction::Throttle));
    keys.key(s.world, KeyCode::W, false);  // Up still holds it
    EXPECT_TRUE(s.throttle.isPressed());
    keys.key(s.world, KeyCode::UpArrow, false);
    EXPECT_FALSE(s.throttle.isPressed());
    EXPECT_EQ(throttleClicks, 1);

    race.gameObject().setActive(true);
    keys.key(s.world, KeyCode::W, true);
    EXPECT_TRUE(race.isPressed());
    EXPECT_FALSE(s.throttle.isPressed());
    keys.releaseAll();
    EXPECT_FALSE(race.isPressed());
    EXPECT_FALSE(keys.isDown(DriveAction::Throttle));
    keys.key(s.world, KeyCode::W, false);  // the late key-up after a focus loss does nothing
    EXPECT_EQ(throttleClicks, 1);
}

TEST(DriveControls, NoCandidateOnScreenMeansNothingHappens) {
    UiScene s;
    ButtonHolds holds;
    DriveControls keys(KeyMap::defaults(), holds);
    keys.key(s.world, KeyCode::Space, true);  // no handbrake on this HUD
    keys.key(s.world, KeyCode::Space, false);
    EXPECT_EQ(s.counter.hits, 0);
    EXPECT_FALSE(s.ok.isPressed());
    EXPECT_FALSE(s.throttle.isPressed());
}

// F presses whichever one button the character's reach shows: ENTER, RIDE, FLY or TAKE PET.
TEST(DriveControls, EnterKeyPressesTheOneButtonThatShows) {
    for (const char* shown : {"EnterBtn", "BikeEnterBtn", "heliEnterBtn", "ChangePetBtn"}) {
        SCOPED_TRACE(shown);
        UiScene s;
        int clicks = 0;
        for (const char* name : {"EnterBtn", "BikeEnterBtn", "heliEnterBtn", "ChangePetBtn"}) {
            Button& b = s.button(name, {0, 0, 10, 10});
            b.gameObject().setActive(std::string(name) == shown);
            b.onClick.addListener([&, name] {
                if (std::string(name) == shown) ++clicks;
            });
        }
        ButtonHolds holds;
        DriveControls keys(KeyMap::defaults(), holds);
        keys.key(s.world, KeyCode::F, true);
        keys.key(s.world, KeyCode::F, false);
        EXPECT_EQ(clicks, 1);
    }
}

}  // namespace
}  // namespace cc::render
