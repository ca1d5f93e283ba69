#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    void TearDown() override { initLogging({}, true); }
    TempDir dir;
};

TEST_F(LogTest, FileGetsEveryLevelAndAppendsAcrossSessions) {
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
    initLogging(dir / "blocker" / "game.log", false);
    logInfo("still visible");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("Cannot write the log file"));
    EXPECT_THAT(err, HasSubstr("still visible"));
}

}  // namespace
}  // namespace cc
