// The key map: defaults, the file's overrides, and bad files rejected with a reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "render/input/key_map.h"
#include "tests/platform/log_capture.h"
#include "tests/platform/temp_dir.h"

namespace cc::render {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The matchers compare whole lists, so a key that gained a second action by default would fail
// here too.
TEST(KeyMapDefaults, DriveWithWasdAndArrowsOntoTheHudButtons) {
    const KeyMap m = KeyMap::defaults();
    EXPECT_THAT(m.actionsFor(KeyCode::W), ElementsAre(DriveAction::Throttle));
    EXPECT_THAT(m.actionsFor(KeyCode::UpArrow), ElementsAre(DriveAction::Throttle));
    EXPECT_THAT(m.actionsFor(KeyCode::LeftArrow), ElementsAre(DriveAction::Left));
    EXPECT_THAT(m.actionsFor(KeyCode::Escape), ElementsAre(DriveAction::Pause));
    EXPECT_THAT(m.actionsFor(PadInput::RightTrigger), ElementsAre(DriveAction::Throttle));
    EXPECT_EQ(m.binding(DriveAction::Throttle).controls.front(), "RaceBtn");
    // A key bound to nothing gives an empty list, not an error.
    EXPECT_THAT(m.actionsFor(KeyCode::Z), ::testing::IsEmpty());
    EXPECT_FALSE(m.pauseOnFocusLoss);
    // Every action can be reached from the keyboard and names a control.
    for (std::size_t a = 0; a < kDriveActionCount; ++a) {
        // The cast relies on the actions being numbered from 0 without gaps up to the count. The
        // name in the message tells which action failed, as the loop's index would not.
        EXPECT_FALSE(m.binding(DriveAction(a)).keys.empty()) << driveActionName(DriveAction(a));
        EXPECT_FALSE(m.binding(DriveAction(a)).controls.empty()) << driveActionName(DriveAction(a));
    }
}

TEST(KeyMapParse, ReplacesOnlyTheListsTheFileNames) {
    std::string error;
    // Each field is replaced on its own: throttle gives only keys, nitro only pad and controls,
    // and what they leave out must come through from the defaults. The names mix cases, "K" beside
    // "space".
    const auto m = KeyMap::parse(R"({
        "throttle": {"keys": ["K", "space"]},
        "nitro": {"pad": ["rightshoulder"], "controls": ["TurboBtn"]},
        "pauseOnFocusLoss": true
    })",
                                 &error);
    // Has to stop the test on failure, since everything below dereferences the result.
    ASSERT_TRUE(m) << error;
    // The keys keep the order in which the file lists them.
    EXPECT_THAT(m->binding(DriveAction::Throttle).keys, ElementsAre(KeyCode::K, KeyCode::Space));
    EXPECT_EQ(m->binding(DriveAction::Throttle).controls,
              KeyMap::defaults().binding(DriveAction::Throttle).controls);
    EXPECT_THAT(m->binding(DriveAction::Nitro).controls, ElementsAre("TurboBtn"));
    EXPECT_THAT(m->binding(DriveAction::Nitro).pad, ElementsAre(PadInput::RightShoulder));
    EXPECT_EQ(m->binding(DriveAction::Nitro).keys,
              KeyMap::defaults().binding(DriveAction::Nitro).keys);
    // Space now serves the handbrake and the throttle: whichever the HUD shows.
    EXPECT_THAT(m->actionsFor(KeyCode::Space),
                ElementsAre(DriveAction::Throttle, DriveAction::Handbrake));
    // The file's list takes the place of the default one and is not added to it, so W no longer
    // drives.
    EXPECT_THAT(m->actionsFor(KeyCode::W), ::testing::IsEmpty());
    EXPECT_TRUE(m->pauseOnFocusLoss);
}

struct BadCase {
    const char* name;
    const char* json;
    // Only a part of the message, matched as a substring: the wording around it may change, but
    // the path to the entry, such as brake.keys, and the offending name have to stay.
    const char* reason;
};

void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyMapRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(KeyMapRejects, WithAReasonNamingTheEntry) {
    std::string error;
    // A rejected file gives no map at all, not one with the good entries kept, and the reason
    // arrives through the second argument.
    EXPECT_FALSE(KeyMap::parse(GetParam().json, &error));
    EXPECT_THAT(error, HasSubstr(GetParam().reason));
}

// Misspelt actions and fields are refused along with wrong types. If "key" for "keys" were merely
// skipped, the player's binding would be ignored without a word. The names become test names, so
// they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyMapRejects,
    ::testing::Values(
        BadCase{"NotJson", "{throttle", "not valid JSON"},
        BadCase{"NotAnObject", "[1, 2]", "expected an object"},
        BadCase{"UnknownAction", R"({"fly": {"keys": ["W"]}})", "unknown action \"fly\""},
        BadCase{"ActionNotAnObject", R"({"brake": ["S"]})", "brake: expected an object"},
        BadCase{"UnknownKey", R"({"brake": {"keys": ["S", "Hyper"]}})",
                "brake.keys: unknown name \"Hyper\""},
        BadCase{"UnknownPad", R"({"brake": {"pad": ["paddle9"]}})",
                "brake.pad: unknown name \"paddle9\""},
        BadCase{"KeysNotAList", R"({"brake": {"keys": "S"}})", "brake.keys: expected a list"},
        BadCase{"EmptyControlName", R"({"brake": {"controls": [""]}})",
                "brake.controls: expected non-empty"},
        BadCase{"MisspeltField", R"({"brake": {"key": ["S"]}})", "unknown field \"brake.key\""},
        BadCase{"PauseNotABool", R"({"pauseOnFocusLoss": "yes"})", "pauseOnFocusLoss"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyMapLoad, FallsBackToTheDefaultsWithOneLineNamingTheFile) {
    testing::TempDir dir;
    // Starts before the first load, so the empty text checked after it speaks for that load.
    testing::LogCapture log;
    EXPECT_THAT(KeyMap::load(dir / "missing.json").actionsFor(KeyCode::W),
                ElementsAre(DriveAction::Throttle));
    EXPECT_EQ(log.text(), "");  // no file is the normal case

    // One unknown key name is enough to drop the file: W drives again by default, and the log
    // carries both the path and the parser's own reason.
    testing::writeAll(dir / "keymap.json", R"({"throttle": {"keys": ["Nope"]}})");
    const KeyMap m = KeyMap::load(dir / "keymap.json");
    EXPECT_THAT(m.actionsFor(KeyCode::W), ElementsAre(DriveAction::Throttle));
    EXPECT_THAT(log.text(), HasSubstr((dir / "keymap.json").string()));
    EXPECT_THAT(log.text(), HasSubstr("throttle.keys: unknown name \"Nope\""));

    // The same path with good contents now takes effect, so a load has to read the file afresh and
    // not remember the earlier failure.
    testing::writeAll(dir / "keymap.json", R"({"throttle": {"keys": ["K"]}})");
    EXPECT_THAT(KeyMap::load(dir / "keymap.json").actionsFor(KeyCode::K),
                ElementsAre(DriveAction::Throttle));
}

TEST(ConfigDir, FollowsXdgConfigHomeWhenAbsolute) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before the first setenv, which may invalidate the pointer getenv returned. After that
    // `old` is only tested for null, never read through.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg-test", 1);
    EXPECT_EQ(configDir(), std::filesystem::path("/tmp/cfg-test/citycruise"));
    // The XDG rules have relative paths ignored, so the directory falls back to one under .config
    // while keeping the same last part.
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    EXPECT_EQ(configDir().filename(), "citycruise");
    EXPECT_NE(configDir().string().find(".config"), std::string::npos);
    // The environment belongs to the whole process, so later tests would see the change. A
    // variable that was not set is removed again, because setting it to an empty string would not
    // be the same state.
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace cc::render
