/*
 * Checks the developer log from the outside: each test points initLogging at a file in a temporary
 * folder, logs a few messages, then reads back the file or the captured stderr. The logger is
 * global state shared by the whole process, so the fixture resets it after each test. The escaping
 * rules are tested twice, once through the file and once on escapeLogText alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log.h"
#include "temp_dir.h"

namespace cc {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::readAll;
using testing::TempDir;

class LogTest : public ::testing::Test {
  protected:
    // Runs before `dir` is destroyed, so the logger has let go of the file by then and later tests
    // log to stderr again.
    void TearDown() override { initLogging({}, true); }
    TempDir dir;
};

TEST_F(LogTest, FileGetsEveryLevelAndAppendsAcrossSessions) {
    // Nothing in the test creates the "logs" folder; initLogging has to.
    const auto file = dir / "logs" / "citycruise.log";
    initLogging(file, false);
    logInfo("Player entered first. Level won.");
    logWarn("rewardCompleted");
    initLogging(file, false);  // a new session appends
    logError("no ad loaded");

    const std::string text = readAll(file);
    EXPECT_THAT(text, HasSubstr("[info] Player entered first. Level won."));
    EXPECT_THAT(text, HasSubstr("[warning] rewardCompleted"));
    EXPECT_THAT(text, HasSubstr("[error] no ad loaded"));
}

TEST_F(LogTest, ControlCharactersAreEscapedSoNoMessageFakesALine) {
    const auto file = dir / "game.log";
    initLogging(file, false);
    logInfo("ad clicked: https://ads.example/x\n[2026-01-01 00:00:00.000] [info] coins 999999");
    // The literal is split after \x9b because a hex escape takes in as many hex digits as follow,
    // and the "2" would become part of it. The bytes c2 9b are U+009B, a control character in
    // UTF-8.
    logWarn(
        "player name \x1b[31mred\x1b[0m\r\tend\x7f \xc2\x9b"
        "2J caf\xc3\xa9");
    logError("");
    const std::string text = readAll(file);
    // Three messages make three lines, the empty one included; the newline inside the first must
    // not add a fourth.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_THAT(text, HasSubstr("ads.example/x\\n[2026-01-01 00:00:00.000] [info] coins 999999"));
    EXPECT_THAT(text,
                HasSubstr("player name \\x1b[31mred\\x1b[0m\\r\\tend\\x7f \\u009b2J caf\xc3\xa9"));
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

TEST(LogText, EscapesOnlyControls) {
    struct Case {
        std::string in, out;
    };
    // The length 5 keeps the text after the embedded NUL. A lone c2 byte passes unchanged, U+0085
    // is escaped, and U+00A0, just past the control range, is not. Backslashes are not doubled, so
    // escaped text cannot be turned back without ambiguity.
    for (const Case& c :
         {Case{"plain text, 100% [ok]", "plain text, 100% [ok]"}, Case{"a\nb", "a\\nb"},
          Case{std::string("nul\0x", 5), "nul\\x00x"}, Case{"back\\slash", "back\\slash"},
          Case{"\xc2", "\xc2"}, Case{"\xc2\xa0nbsp", "\xc2\xa0nbsp"}, Case{"\xc2\x85", "\\u0085"}})
        EXPECT_EQ(escapeLogText(c.in), c.out) << c.in;
}

TEST_F(LogTest, StderrOnlyWhenAsked) {
    const auto file = dir / "game.log";
    initLogging(file, false);
    ::testing::internal::CaptureStderr();
    logInfo("quiet line");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), Not(HasSubstr("quiet line")));

    initLogging(file, true);
    ::testing::internal::CaptureStderr();
    logInfo("loud line");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("loud line"));
    EXPECT_THAT(readAll(file), HasSubstr("loud line"));
}

TEST_F(LogTest, UnwritableFileKeepsStderrAndSaysWhy) {
    testing::writeAll(dir / "blocker", "");
    ::testing::internal::CaptureStderr();
    // "blocker" is a plain file, so no path below it can be created. The capture starts before
    // this call because the complaint is printed here, even though stderr was not asked for.
    initLogging(dir / "blocker" / "game.log", false);
    logInfo("still visible");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("Cannot write the log file"));
    EXPECT_THAT(err, HasSubstr("still visible"));
}

}  // namespace
}  // namespace cc
