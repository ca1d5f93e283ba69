// The game binary end to end: command line, console scripts, the profile on disk.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "tests/e2e/binary_runner.h"
#include "tests/platform/temp_dir.h"

namespace cc::test {
namespace {

class GameBinaryTest : public ::testing::Test {
  protected:
    std::string common() const {
        return "--headless --data-dir " + (dir / "data").string() + " --profile " +
               (dir / "profile.db").string();
    }
    RunResult script(const std::string& name) {
        return runGame(common() + " --script " + scriptPath(name));
    }
    cc::testing::TempDir dir;
};

TEST_F(GameBinaryTest, HelpAndVersionNeedNoScene) {
    RunResult help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--headless", "--script", "--profile", "--data-dir", "--seed", "--version"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    RunResult version = runGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find("citycruise"), std::string::npos);
}

}  // namespace

// Every console script under scripts/ that checks a feature end to end, each
// its own test so they run side by side.
class FeatureScript : public GameBinaryTest,
                      public ::testing::WithParamInterface<std::string> {};

// A script NAME.txt with a NAME.second.txt beside it is a restart: the second
// runs after the first, over the same profile.
TEST_P(FeatureScript, Passes) {
    RunResult r = script(GetParam());
    EXPECT_EQ(r.exitCode, 0) << GetParam() << ":\n" << r.output;
    const std::string stem = GetParam().substr(0, GetParam().size() - 4);
    if (r.exitCode != 0 ||
        !std::filesystem::exists(std::filesystem::path(CITYCRUISE_SCRIPTS) / (stem + ".second.txt")))
        return;
    RunResult again = script(stem + ".second.txt");
    EXPECT_EQ(again.exitCode, 0) << stem << ".second.txt:\n" << again.output;
}

// Every script in the folder, save the ones the tests below drive themselves
// (two runs over one profile, a pinned hash).
std::vector<std::string> featureScripts() {
    const std::set<std::string> drivenElsewhere = {"profile_write.txt", "profile_read.txt",
                                                   "track_determinism.txt"};
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(CITYCRUISE_SCRIPTS)) {
        const std::string name = entry.path().filename().string();
        const bool restart = name.ends_with(".second.txt");
        if (entry.path().extension() == ".txt" && !drivenElsewhere.count(name) && !restart)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, FeatureScript, ::testing::ValuesIn(featureScripts()),
    [](const ::testing::TestParamInfo<std::string>& info) {
        return info.param.substr(0, info.param.find('.'));
    });

namespace {

// A mistake on the command line: status 2 and one line naming it, before the profile is
// opened (a damaged one stays where it is) and before anything runs.
TEST_F(GameBinaryTest, CommandLineMistakesExitTwoWithOneLine) {
    struct Case {
        std::string arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--frames 0", "--frames: Value 0 not in range 1 to 1000000"},
        {"--frames 1000001", "not in range 1 to 1000000"},
        {"--frames many", "--frames"},
        {"--seed -1", "--seed"},
        {"--no-such-option", "--no-such-option"},
        {"--windowed --fullscreen", "--windowed excludes --fullscreen"},
        {"--scene Nope",
         "--scene: no scene named Nope; scenes: Splash, MainMenu, PlayerSelection, "
         "LevelSelection, Gameplay, RuntimeFixture, TestTrack"},
        {"--script " + (dir / "missing.txt").string(), "--script: cannot read "},
        {"--script " + (dir / "").string(), "--script: cannot read "},
        {"--screenshot shot.png", "--screenshot needs a window: not with --headless"},
        {"--size 800x600", "--size needs a window: not with --headless or --script"},
        {"--fullscreen", "--fullscreen needs a window"},
    };
    const auto profile = dir / "profile.db";
    for (const Case& c : cases) {
        std::ofstream(profile) << "not a database";
        RunResult r = runGame(common() + " " + c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.arguments << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << ": " << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1)
            << c.arguments << ": " << r.output;
        EXPECT_EQ(cc::testing::readAll(profile), "not a database") << c.arguments;
    }
}

TEST_F(GameBinaryTest, HeadlessRunsTheSceneItIsGiven) {
    RunResult r = runGame(common() + " --scene TestTrack --frames 30");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Ran 30 frames in scene TestTrack"), std::string::npos) << r.output;
    // With a script, the scene is loaded before its first line.
    const auto file = dir / "scene.txt";
    std::ofstream(file) << "expect scene RuntimeFixture\n";
    RunResult s = runGame(common() + " --scene RuntimeFixture --script " + file.string());
    EXPECT_EQ(s.exitCode, 0) << s.output;
}

TEST_F(GameBinaryTest, CoinsSurviveARestartAndSqliteReadsThem) {
    RunResult first = script("profile_write.txt");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    RunResult second = script("profile_read.txt");
    EXPECT_EQ(second.exitCode, 0) << second.output;

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = 'coins'", -1, &stmt,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "int");
    EXPECT_EQ(sqlite3_column_int(stmt, 1), 150);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(GameBinaryTest, FailuresReportTheirLineAndKind) {
    struct Case {
        const char* script;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"load RuntimeFixture\nexpect active Bell true\n", 1,
         "line 2: expected Bell active true, got false"},
        {"load RuntimeFixture\nclick Nowhere\n", 2, "line 2: no object at Nowhere"},
        {"load RuntimeFixture\nteleport Ball\n", 2, "line 2: unknown command: teleport"},
        {"load RuntimeFixture\nexpect sc\"\"ene Nowhere\n", 1,
         "line 2: expected scene Nowhere, got RuntimeFixture"},
        {"echo \"left open\n", 2, "line 1: unclosed quote"},
        {"load RuntimeFixture\ntimescale 2147483648\n", 2, "line 2: usage: timescale VALUE"},
        {"load RuntimeFixture\nwait 1e10\n", 2, "line 2: usage: wait SECONDS"},
    };
    for (const Case& c : cases) {
        const auto file = dir / "case.txt";
        std::ofstream(file) << c.script;
        RunResult r = runGame(common() + " --script " + file.string());
        EXPECT_EQ(r.exitCode, c.code) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST_F(GameBinaryTest, WithoutAScriptTheHeadlessDemoRunsAndSaysSo) {
    RunResult r = runGame(common().substr(std::string("--headless ").size()), "-u XDG_RUNTIME_DIR");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("headless demo"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Demo finished"), std::string::npos) << r.output;
    // Without a display nothing reaches for one, nor for a sound server.
    EXPECT_EQ(r.output.find("XDG_RUNTIME_DIR"), std::string::npos) << r.output;
    // It wins a race, but on a throwaway profile: the player's keeps no coins from it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'coins'", -1, &stmt, nullptr),
        SQLITE_OK);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(GameBinaryTest, EventsGoToTheEventLog) {
    RunResult r = script("profile_write.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string log = cc::testing::readAll(dir / "data" / "events.jsonl");
    EXPECT_NE(log.find("\"Fixture_Coins_Added\""), std::string::npos) << log;
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

std::string printedHash(const RunResult& r) {
    const size_t at = r.output.find("hash = ");
    return at == std::string::npos ? std::string() : r.output.substr(at + 7, 18);
}

// The same script with the same seed lands every body on the same bits, run
// after run. The pinned value changes only when the simulation is changed on
// purpose: then run the script and pin the new value.
TEST(Determinism, SameSeedSameScriptSameFinalState) {
    cc::testing::TempDir dir;
    const std::string args = "--headless --seed 7 --data-dir " + dir.path().string() +
                             " --script " + scriptPath("track_determinism.txt");
    RunResult first = runGame(args), second = runGame(args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(printedHash(first), printedHash(second));
    EXPECT_EQ(printedHash(first), "0xb1ce34d8816c4b32");
}

}  // namespace
}  // namespace cc::test
