// Input: edges that last one frame, key names, touches, axes.
#include <array>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/input.h"
#include "tests/platform/log_capture.h"

namespace cc {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// What one frame shows of a switch; comparing all three flags at once also catches an edge that
// appears when it should not.
struct Reading {
    bool held, down, up;
    bool operator==(const Reading&) const = default;
};
// GoogleTest prints values through this operator, so a failure shows named flags instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Reading& r) {
    return os << "{held " << r.held << ", down " << r.down << ", up " << r.up << "}";
}

// One way to drive and read a switch, which lets the same edge tests run over keys, mouse buttons
// and virtual buttons.
struct SwitchKind {
    const char* name;
    std::function<void(Input&, bool)> set;
    std::function<Reading(const Input&)> read;
};

// Records what behaviours see of one switch, once per frame.
class Watcher : public Behaviour {
    CC_COMPONENT(Watcher)
  public:
    // Must be set before the first tick, because Update dereferences it without a check.
    const SwitchKind* kind = nullptr;
    std::vector<Reading> seen;
    void Update() override { seen.push_back(kind->read(world().input())); }
};

// GoogleTest finds this by the argument's namespace and uses it to print the test parameter by
// name.
void PrintTo(const SwitchKind& c, std::ostream* out) {
    *out << c.name;
}

class SwitchEdges : public ::testing::TestWithParam<SwitchKind> {
  protected:
    World world;
    Watcher& watcher = world.createObject("Watcher").addComponent<Watcher>();
    // Keeping a pointer is fine here, since GoogleTest holds the parameter for as long as the test
    // runs.
    void SetUp() override { watcher.kind = &GetParam(); }
    void set(bool on) { GetParam().set(world.input(), on); }
    // Each tick makes the watcher record one reading, so the last one belongs to the frame just
    // run.
    Reading frame() {
        world.tick(1.0f / 60);
        return watcher.seen.back();
    }
};

TEST_P(SwitchEdges, DownAndUpLastExactlyOneFrame) {
    set(true);
    EXPECT_EQ(frame(), (Reading{true, true, false}));
    EXPECT_EQ(frame(), (Reading{true, false, false}));
    set(true);  // still held: no new press
    EXPECT_EQ(frame(), (Reading{true, false, false}));
    set(false);
    EXPECT_EQ(frame(), (Reading{false, false, true}));
    EXPECT_EQ(frame(), (Reading{false, false, false}));
}

TEST_P(SwitchEdges, TapBetweenTwoFramesShowsBothEdges) {
    set(true);
    set(false);
    // The switch is off again before the frame starts, so held is false, yet the frame must still
    // report both edges or a quick tap would be lost.
    EXPECT_EQ(frame(), (Reading{false, true, true}));
    EXPECT_EQ(frame(), (Reading{false, false, false}));
}

// Four kinds for two tests give eight cases; the last argument turns the kind's name into the
// case's name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SwitchEdges,
    ::testing::Values(
        SwitchKind{"KeyByCode", [](Input& in, bool on) { in.setKey(KeyCode::Space, on); },
                   [](const Input& in) {
                       return Reading{in.getKey(KeyCode::Space), in.getKeyDown(KeyCode::Space),
                                      in.getKeyUp(KeyCode::Space)};
                   }},
        SwitchKind{"KeyByName", [](Input& in, bool on) { in.setKey("left", on); },
                   [](const Input& in) {
                       // Written as "left" but read as "LeftArrow" and by code, which checks that
                       // the names and the code lead to the same key.
                       return Reading{in.getKey("LeftArrow"), in.getKeyDown("LeftArrow"),
                                      in.getKeyUp(KeyCode::LeftArrow)};
                   }},
        SwitchKind{"MouseButton", [](Input& in, bool on) { in.setMouseButton(0, on); },
                   [](const Input& in) {
                       return Reading{in.getMouseButton(0), in.getMouseButtonDown(0),
                                      in.getMouseButtonUp(0)};
                   }},
        SwitchKind{"VirtualButton", [](Input& in, bool on) { in.setButton("Fire1", on); },
                   [](const Input& in) {
                       return Reading{in.getButton("Fire1"), in.getButtonDown("Fire1"),
                                      in.getButtonUp("Fire1")};
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A press written while a frame runs shows from the next frame: a frame reads one state.
TEST(Input, PressDuringAFrameArrivesNextFrame) {
    struct Presser : Behaviour {
        CC_COMPONENT(Presser)
      public:
        std::vector<bool> downs;
        void Update() override {
            // Reads before writing, so the first entry describes the state the frame began with.
            downs.push_back(world().input().getKeyDown(KeyCode::E));
            if (downs.size() == 1) world().input().setKey(KeyCode::E, true);
        }
    };
    World world;
    Presser& p = world.createObject("P").addComponent<Presser>();
    for (int i = 0; i < 3; ++i) world.tick(0.02f);
    // The key is not released again, so the last false means that the edge has passed, not that
    // the key came up.
    EXPECT_THAT(p.downs, ElementsAre(false, true, false));
}

TEST(Input, KeyNames) {
    struct Case {
        const char* name;
        std::optional<KeyCode> key;
    };
    // Covers case, short names and aliases; "1" names a digit key, but "12" names nothing and must
    // not match by its first character.
    for (auto [name, key] :
         {Case{"space", KeyCode::Space}, Case{"SPACE", KeyCode::Space}, Case{"a", KeyCode::A},
          Case{"1", KeyCode::Alpha1}, Case{"Alpha1", KeyCode::Alpha1},
          Case{"enter", KeyCode::Return}, Case{"escape", KeyCode::Escape},
          Case{"up", KeyCode::UpArrow}, Case{"left shift", KeyCode::LeftShift},
          Case{"f12", KeyCode::F12}, Case{"spcae", std::nullopt}, Case{"None", std::nullopt},
          Case{"", std::nullopt}, Case{"12", std::nullopt}})
        EXPECT_EQ(keyCodeFromName(name), key) << '"' << name << '"';
    // Taking every key to its name and back also shows that names are unique: if two keys shared
    // one, the lookup could return only one of them and the other would fail.
    for (int k = 1; k < int(KeyCode::Count); ++k)
        EXPECT_EQ(keyCodeFromName(keyCodeName(KeyCode(k))), KeyCode(k)) << keyCodeName(KeyCode(k));
}

TEST(Input, UnknownKeyNameIsReportedAndReadsFalse) {
    testing::LogCapture log;
    // There is no world here, so the tests on a bare Input call beginFrame themselves to move from
    // one frame to the next.
    Input in;
    in.setKey("spcae", true);
    in.beginFrame();
    EXPECT_FALSE(in.getKey("spcae"));
    // The unknown name must not register as some other key either.
    EXPECT_FALSE(in.anyKey());
    EXPECT_THAT(log.text(), HasSubstr("no key named \"spcae\""));
}

TEST(Input, TouchPhasesFollowTheFinger) {
    Input in;
    in.touchBegin(3, {100, 200});
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    // The argument is an index into this frame's touches, not the finger's id, which is 3 here.
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.getTouch(0).fingerId, 3);

    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);

    in.touchMove(3, {110, 200});
    in.touchMove(3, {125, 190});
    in.touchMove(9, {0, 0});  // no such finger
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    // From (100, 200) by way of (110, 200) to (125, 190): x grows by 10 and then 15, y drops by
    // 10.
    EXPECT_EQ(in.getTouch(0).deltaPosition, Vec2(25, -10)) << "moves within a frame add up";
    EXPECT_EQ(in.getTouch(0).position, Vec2(125, 190));

    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).deltaPosition, Vec2(0, 0));

    in.touchBegin(4, {500, 500});
    in.touchEnd(3);
    in.beginFrame();
    // The ended touch and the new one share this frame, and the older finger keeps the lower
    // index.
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended) << "shown for its last frame";
    EXPECT_EQ(in.getTouch(1).phase, TouchPhase::Began);

    in.touchCancel(4);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    // Finger 4 has moved from index 1 to index 0 now that finger 3 is gone, so code that follows a
    // finger should go by its id.
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Canceled);
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, LevelsApplyAtOnceAndHoldAcrossFrames) {
    Input in;
    // An axis that was not set reads as zero.
    EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);
    in.setAxis("Horizontal", -0.5f);
    in.setAxis("Mouse X", 3.0f);
    in.setMousePosition({640, 360});
    in.setAcceleration({0.3f, -0.9f, 0.1f});
    // Read with no beginFrame after the write, unlike a key press, which waits for the next frame.
    EXPECT_EQ(in.getAxis("Horizontal"), -0.5f);
    in.beginFrame();
    EXPECT_EQ(in.getAxis("Horizontal"), -0.5f);
    // A mouse axis holds its value as well; it is not reset when a frame begins.
    EXPECT_EQ(in.getAxis("Mouse X"), 3.0f);
    EXPECT_EQ(in.getAxis("Vertical"), 0.0f);
    EXPECT_EQ(in.mousePosition(), Vec2(640, 360));
    EXPECT_EQ(in.acceleration(), Vec3(0.3f, -0.9f, 0.1f));
}

}  // namespace
}  // namespace cc
