// Keys and pad on a menu without a window: which buttons the focus can reach,
// where the arrows take it, what Enter and Escape press, and when the keys
// drive instead.
#include <gtest/gtest.h>

#include "render/input/key_map.h"
#include "render/ui/ui_focus.h"
#include "tests/ui/counter.h"

namespace cc::render {
namespace {

// No window exists here; the size is only passed to the layout, which scales the 1920 by 1080
// canvas units by 2/3.
constexpr Vec2 kWindow{1280, 720};

// A menu: a row of three buttons and one under the middle; a dialog above it on demand.
struct Menu {
    // Members are initialised in the order written: the world before its objects, and each counter
    // before the button that reports to it. Reordering them would use references that are not
    // bound yet.
    World world;
    GameObject& canvas = world.createObject("Canvas");
    cc::testing::Counter& left = counter("Left");
    cc::testing::Counter& middle = counter("Middle");
    cc::testing::Counter& right = counter("Right");
    cc::testing::Counter& below = counter("Below");
    Button& leftBtn = button("WestBtn", {100, 400, 300, 100}, left);
    Button& middleBtn = button("MiddleBtn", {810, 400, 300, 100}, middle);
    Button& rightBtn = button("EastBtn", {1520, 400, 300, 100}, right);
    Button& belowBtn = button("QuitBtn", {810, 700, 300, 100}, below);
    UiFocus focus;

    // The Canvas component is added after the buttons, and one tick then runs with the whole menu
    // in place.
    Menu() {
        canvas.addComponent<Canvas>();
        world.tick(1.0f / 60.0f);
    }
    // Counters hang on objects of their own outside the canvas, so they add nothing to the layout.
    cc::testing::Counter& counter(const char* name) {
        return world.createObject(name).addComponent<cc::testing::Counter>();
    }
    // Without a parent the button goes straight onto the canvas. Each click raises the target's
    // hits by one.
    Button& button(const char* name, Rect r, cc::testing::Counter& target,
                   GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, &(parent ? *parent : canvas).transform());
        o.addComponent<RectTransform>().rect = r;
        o.addComponent<Image>();
        Button& b = o.addComponent<Button>();
        b.onClick.addListener(target, "Hit");
        return b;
    }
    // Returns whether the command found something to do; a move with no button that way gives
    // false.
    bool go(NavCommand c) { return focus.apply(world, kWindow, c); }
};

TEST(UiFocus, ArrowsMoveToTheNearestButtonThatWayAndEnterPressesIt) {
    Menu m;
    // With nothing focused yet, Right only picks a start. The canvas middle is (960, 540):
    // MiddleBtn's centre is 90 away and QuitBtn's 210.
    EXPECT_TRUE(m.go(NavCommand::Right));
    EXPECT_EQ(m.focus.focused(), &m.middleBtn) << "the first key finds the middle of the screen";
    m.go(NavCommand::Right);
    EXPECT_EQ(m.focus.focused(), &m.rightBtn);
    EXPECT_FALSE(m.go(NavCommand::Right)) << "nothing further right";
    m.go(NavCommand::Down);
    // QuitBtn is the only button lower down, so it is reached although it lies 710 to the side and
    // just 300 below.
    EXPECT_EQ(m.focus.focused(), &m.belowBtn);
    m.go(NavCommand::Up);
    EXPECT_EQ(m.focus.focused(), &m.middleBtn) << "straight up beats the nearer corner";
    m.go(NavCommand::Left);
    EXPECT_TRUE(m.go(NavCommand::Press));
    EXPECT_EQ(m.left.hits, 1);
    EXPECT_EQ(m.middle.hits + m.right.hits + m.below.hits, 0);
}

TEST(UiFocus, ADialogHidesTheMenuUnderItAndEscapePressesItsWayBack) {
    Menu m;
    EXPECT_TRUE(m.go(NavCommand::Back)) << "no dialog: the menu's quit button";
    EXPECT_EQ(m.below.hits, 1);

    GameObject& dim = m.world.createObject("Dialog", &m.canvas.transform());
    // Covers the full canvas, which takes the four menu buttons out of reach.
    dim.addComponent<RectTransform>().rect = {0, 0, 1920, 1080};
    dim.addComponent<Image>().color = {0, 0, 0, 0.6f};
    auto& closed = m.counter("Closed");
    auto& ok = m.counter("Ok");
    m.button("OkBtn", {300, 300, 300, 100}, ok, &dim);
    m.button("CloseBtn", {1300, 300, 300, 100}, closed, &dim);
    Button& locked = m.button("Locked", {800, 600, 300, 100}, ok, &dim);
    // Stays visible on the dialog but cannot be used, so it must be missing from the list below.
    locked.interactable = false;

    std::vector<std::string> names;
    for (const auto& t : UiFocus::navigable(m.world, kWindow))
        names.push_back(t.button->gameObject().name);
    // Comparing vectors checks the order too: OkBtn comes first.
    EXPECT_EQ(names, (std::vector<std::string>{"OkBtn", "CloseBtn"}));
    EXPECT_TRUE(m.go(NavCommand::Back));
    EXPECT_EQ(closed.hits, 1) << "a closing button before OK";
    // Still 1 from the press before the dialog opened, so Back did not reach through to QuitBtn.
    EXPECT_EQ(m.below.hits, 1);
}

TEST(UiFocus, TheKeysDriveWhileADrivingControlIsOnScreen) {
    Menu m;
    const KeyMap map = KeyMap::defaults();
    EXPECT_TRUE(m.focus.menuActive(m.world, kWindow, map));
    auto& paused = m.counter("Paused");
    Button& pause = m.button("PauseBtn", {40, 40, 120, 90}, paused);
    // PauseBtn is a control the default map knows, and having it on screen hands the keys to
    // driving. Hiding it gives them back, so the answer follows the current scene.
    EXPECT_FALSE(m.focus.menuActive(m.world, kWindow, map));
    pause.gameObject().setActive(false);
    EXPECT_TRUE(m.focus.menuActive(m.world, kWindow, map));
    EXPECT_EQ(navCommandFor(KeyCode::Return), NavCommand::Press);
    EXPECT_EQ(navCommandFor(PadInput::B), NavCommand::Back);
    EXPECT_EQ(navCommandFor(PadInput::DpadLeft), NavCommand::Left);
    // F presses on-screen buttons through the key map and so has no menu command.
    EXPECT_EQ(navCommandFor(KeyCode::F), NavCommand::None);
}

}  // namespace
}  // namespace cc::render
