// The window settings file and the --size flag.
#include <gtest/gtest.h>

#include <fstream>

#include "render/window/window_settings.h"
#include "tests/platform/temp_dir.h"

namespace cc::render {
namespace {

// The test framework builds a new fixture for each test, so no settings file carries over from one
// to the next. dir must stay declared before file, whose initialiser uses it.
class WindowSettingsFile : public ::testing::Test {
  protected:
    cc::testing::TempDir dir;
    std::filesystem::path file = dir / "settings.json";
    WindowSettings load(const std::string& text, std::string* problems) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read back.
        std::ofstream(file) << text;
        return loadWindowSettings(file, problems);
    }
};

TEST_F(WindowSettingsFile, ReadsEveryField) {
    std::string problems;
    const WindowSettings s = load(
        R"({"fullscreen": true, "width": 1600, "height": 900, "vsync": false,
            "pauseOnFocusLoss": true, "alwaysShowControls": true})",
        &problems);
    EXPECT_EQ(problems, "");
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.width, 1600);
    EXPECT_EQ(s.height, 900);
    EXPECT_FALSE(s.vsync);
    // This field is an optional, so comparing it with true also fails when it was left unset.
    EXPECT_EQ(s.pauseOnFocusLoss, true);
    EXPECT_TRUE(s.alwaysShowControls);
}

TEST_F(WindowSettingsFile, RejectedPartsAreReportedAndKeepTheirDefaults) {
    struct Case {
        const char* text;
        const char* problem;  // empty: none
    };
    // Expected problems are matched as substrings, so an entry may give just the start of the
    // message, as the height one does.
    const Case cases[] = {
        {"{}", ""},
        {"not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"width": 100})", "width: expected a whole number from 320 to 16384"},
        {R"({"height": 720.5})", "height: expected a whole number"},
        {R"({"width": "1280"})", "width: expected a whole number"},
        {R"({"fullscreen": 1})", "fullscreen: expected true or false"},
        {R"({"pauseOnFocusLoss": "yes"})", "pauseOnFocusLoss: expected true or false"},
        {R"({"alwaysShowControls": "on"})", "alwaysShowControls: expected true or false"},
    };
    const WindowSettings defaults;
    for (const Case& c : cases) {
        std::string problems;
        const WindowSettings s = load(c.text, &problems);
        if (*c.problem)
            EXPECT_NE(problems.find(c.problem), std::string::npos) << c.text << ": " << problems;
        else
            EXPECT_EQ(problems, "") << c.text;
        // No case holds an acceptable value, so every field must still equal its default,
        // whichever part was rejected.
        EXPECT_EQ(s.width, defaults.width) << c.text;
        EXPECT_EQ(s.height, defaults.height) << c.text;
        EXPECT_EQ(s.fullscreen, defaults.fullscreen) << c.text;
        EXPECT_FALSE(s.pauseOnFocusLoss.has_value()) << c.text;
        EXPECT_FALSE(s.alwaysShowControls) << c.text;
    }
}

TEST_F(WindowSettingsFile, FirstRunWritesTheDefaultsAndLaterRunsOnlyRead) {
    // Neither of these two folder levels exists yet, so the first call has to create both before
    // it can write the file.
    const auto folder = dir / "config" / "citycruise";
    const WindowSettings first = loadOrCreateWindowSettings(folder);
    ASSERT_TRUE(std::filesystem::exists(folder / "settings.json"));
    EXPECT_EQ(first.width, 1280);

    // The player's own edit, even a broken one, stays as they left it.
    std::ofstream(folder / "settings.json") << R"({"width": 2000, "height": oops})";
    // The bare word oops makes the whole text invalid JSON, so even the well-formed width of 2000
    // is dropped and the default 1280 comes back.
    const WindowSettings second = loadOrCreateWindowSettings(folder);
    EXPECT_EQ(second.width, 1280);
    EXPECT_EQ(cc::testing::readAll(folder / "settings.json"), R"({"width": 2000, "height": oops})");
}

TEST_F(WindowSettingsFile, SavedSettingsReadBackTheSame) {
    WindowSettings s;
    s.fullscreen = true;
    s.width = 800;
    s.height = 600;
    // Unset is the default here, so saving false checks that a stored false is told apart from a
    // missing field.
    s.pauseOnFocusLoss = false;
    s.alwaysShowControls = true;
    ASSERT_TRUE(saveWindowSettings(file, s));
    const WindowSettings back = loadWindowSettings(file);
    EXPECT_EQ(back.fullscreen, true);
    EXPECT_EQ(back.width, 800);
    EXPECT_EQ(back.height, 600);
    EXPECT_EQ(back.pauseOnFocusLoss, false);
    EXPECT_TRUE(back.alwaysShowControls);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(WindowSize, ParsesWidthByHeightWithinBounds) {
    struct Case {
        const char* text;
        bool ok;
        int w = 0, h = 0;
    };
    // The separator may be x or X, but signs, spaces and a third number are refused. 100x100 and
    // 99999x720 have the right form and fail on their bounds alone.
    for (Case c : {Case{"1280x720", true, 1280, 720},
                   {"640X480", true, 640, 480},
                   {"1280", false},
                   {"x720", false},
                   {"1280x", false},
                   {"100x100", false},
                   {"1280x720x3", false},
                   {"-1280x720", false},
                   {"1280 x 720", false},
                   {"99999x720", false}}) {
        // Starting from 1 exposes a partial write: if parsing "1280x" stored the width before
        // failing, w would be 1280 rather than 1.
        int w = 1, h = 1;
        EXPECT_EQ(parseWindowSize(c.text, w, h), c.ok) << c.text;
        const auto expected = c.ok ? std::pair(c.w, c.h) : std::pair(1, 1);  // untouched on failure
        EXPECT_EQ(std::pair(w, h), expected) << c.text;
    }
}

}  // namespace
}  // namespace cc::render
