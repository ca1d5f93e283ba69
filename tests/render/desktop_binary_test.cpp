// The game binary's window flags, end to end. Runs that open a window skip without a display.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/e2e/binary_runner.h"
#include "tests/platform/temp_dir.h"

namespace cc::test {
namespace {

// runGame() hides the display so the binary goes headless; this keeps it. In
// sanitizer builds the leak check is left to the headless runs: here it would
// report what the GL driver keeps for the process, from code unloaded by then.
RunResult runWithDisplay(const std::string& arguments) {
    RunResult r;
    const std::string command =
        "LSAN_OPTIONS=detect_leaks=0 " + std::string(CITYCRUISE_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;)
        r.output.append(buf.data(), n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class DesktopBinary : public ::testing::Test {
  protected:
    void SetUp() override {
        // Settings and logs of these runs stay in the test's folder.
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    }
    // A real display: SDL's stand-ins for none (offscreen, dummy) do not count.
    static bool haveDisplay() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        const std::string driver = SDL_GetCurrentVideoDriver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return driver != "offscreen" && driver != "dummy";
    }
    std::string data() const { return "--data-dir " + (dir / "data").string() + " "; }
    cc::testing::TempDir dir;
};

TEST_F(DesktopBinary, HelpListsTheWindowOptions) {
    RunResult help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--windowed", "--fullscreen", "--size", "--scene", "--frames", "--screenshot", "--play"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

TEST_F(DesktopBinary, BadWindowFlagsAreRefusedBeforeAWindowOpens) {
    struct Case {
        const char* args;
        const char* message;
    };
    for (Case c : {Case{"--scene Nowhere", "no scene named Nowhere"},
                   {"--size 12x12", "--size: expected WIDTHxHEIGHT"},
                   {"--size big", "--size: expected WIDTHxHEIGHT"}}) {
        RunResult r = runWithDisplay(data() + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    EXPECT_NE(runWithDisplay(data() + "--windowed --fullscreen").exitCode, 0);
}

TEST_F(DesktopBinary, RendersTheChosenSceneToAScreenshot) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    const auto png = dir / "fixture.png";
    RunResult r = runWithDisplay(
        data() + "--scene RuntimeFixture --frames 3 --size 480x320 --screenshot " + png.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info(png.c_str(), &w, &h, &channels)) << r.output;
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 320);
    // The first run leaves the default settings for the player to edit.
    EXPECT_TRUE(std::filesystem::exists(dir / "config" / "citycruise" / "settings.json"));
    const std::string settings =
        cc::testing::readAll(dir / "config" / "citycruise" / "settings.json");
    EXPECT_NE(settings.find("1280"), std::string::npos) << "--size is for this run only";
}

// The real window driven by the keyboard: every script in scripts/window/
// (walking to the car, F to get in, driving, braking, a crash; nitro, ramp,
// jump) passes its own checks, and each screenshot it asks for lands.
TEST_F(DesktopBinary, PlaysTheWindowScriptsWithKeysAndScreenshots) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    int scripts = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(CITYCRUISE_SCRIPTS) + "/window")) {
        if (entry.path().extension() != ".txt") continue;
        ++scripts;
        SCOPED_TRACE(entry.path().filename().string());
        const std::filesystem::path shots = dir / entry.path().stem() / "screenshots";
        RunResult r = runWithDisplay("--data-dir " + (dir / entry.path().stem()).string() +
                                     " --windowed --size 640x360 --play " + entry.path().string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::ifstream script(entry.path());
        int asked = 0;
        for (std::string line; std::getline(script, line);) {
            if (line.rfind("screenshot ", 0) != 0) continue;
            ++asked;
            const auto png = shots / line.substr(11);
            int w = 0, h = 0, channels = 0;
            ASSERT_TRUE(stbi_info(png.c_str(), &w, &h, &channels)) << png << "\n" << r.output;
            EXPECT_EQ(w, 640);
            EXPECT_EQ(h, 360);
        }
        EXPECT_GT(asked, 0);
    }
    EXPECT_GE(scripts, 2);
}

TEST_F(DesktopBinary, WindowScriptMistakesKeepTheConsolesExitCodes) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    struct Case {
        const char* script;
        int code;
        const char* message;
    };
    for (const Case& c : {
             Case{"load RuntimeFixture\nkey nokey tap\n", 2, "line 2: no key named nokey"},
             Case{"load RuntimeFixture\nkey f sideways\n", 2, "usage: key NAME down|up|tap"},
             Case{"load RuntimeFixture\nexpect scene Gameplay\n", 1, "line 2: expected"},
             Case{"load RuntimeFixture\nkey space tap\nframes 2\nscreenshot s.png\n", 0,
                  "Screenshot: "},
         }) {
        const auto file = dir / "play.txt";
        std::ofstream(file) << c.script;
        RunResult r = runWithDisplay(data() + "--size 320x320 --play " + file.string());
        EXPECT_EQ(r.exitCode, c.code) << c.script << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.script << r.output;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "screenshots" / "s.png"));
}

// A script for the window needs one, and is not a headless script too.
TEST_F(DesktopBinary, PlayingInTheWindowNeedsOne) {
    const auto file = dir / "play.txt";
    std::ofstream(file) << "load RuntimeFixture\n";
    RunResult none = runGame(data() + "--play " + file.string());
    EXPECT_EQ(none.exitCode, 2) << none.output;
    EXPECT_NE(none.output.find("--play needs a window, and none could open (no display)"),
              std::string::npos)
        << none.output;
    EXPECT_EQ(none.output.find("running headless"), std::string::npos) << none.output;
    EXPECT_EQ(runGame(data() + "--headless --play " + file.string()).exitCode, 2);
    EXPECT_EQ(runGame(data() + "--script a.txt --play b.txt").exitCode, 2);
}

}  // namespace
}  // namespace cc::test
