// The game binary on a profile that cannot take writes: scripts must not pass on values that
// only live in memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "tests/e2e/binary_runner.h"
#include "tests/platform/temp_dir.h"

namespace cc::test {
namespace {

using ::testing::HasSubstr;

void execSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string lastLine(const std::string& output) {
    std::string text = output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

class UnsavableProfile : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every insert fails, as on a disk that has run out of space.
        execSql(profile,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                "CREATE TRIGGER fail_inserts BEFORE INSERT ON prefs "
                "BEGIN SELECT RAISE(ABORT, 'injected I/O error'); END;");
    }
    RunResult run(const std::string& script) {
        const auto file = dir / "script.txt";
        std::ofstream(file) << script;
        return runGame("--headless --data-dir " + (dir / "data").string() + " --profile " +
                       profile.string() + " --script " + file.string());
    }

    cc::testing::TempDir dir;
    std::filesystem::path profile = dir / "profile.db";
};

TEST_F(UnsavableProfile, ExpectPrefFailsOnAValueThatIsNotStored) {
    const RunResult r = run("pref set coins int 150\nexpect pref coins 150\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("line 2: expected pref coins = 150, got 150 (pending: not "
                                    "stored yet; injected I/O error"));
    EXPECT_THAT(r.output, HasSubstr("Notice: Progress cannot be saved right now"));
}

TEST_F(UnsavableProfile, AScriptEndingWithWritesPendingFailsAndTheWritesLandLater) {
    const RunResult r = run("pref set coins int 150\npref set Name string Ada\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(lastLine(r.output), HasSubstr("profile: "));
    EXPECT_THAT(lastLine(r.output), HasSubstr("not stored (injected I/O error"));

    // Once the profile takes writes again, the next start stores what the last one could not.
    execSql(profile, "DROP TRIGGER fail_inserts");
    const RunResult next = run("expect pref coins 150\nexpect pref Name Ada\n");
    EXPECT_EQ(next.exitCode, 0) << next.output;
}

}  // namespace
}  // namespace cc::test
