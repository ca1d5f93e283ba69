// The profile store when the disk or the file works against it: writes that cannot be stored,
// rows it cannot read.
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "child_process.h"
#include "log_capture.h"
#include "platform/notice.h"
#include "platform/prefs.h"
#include "temp_dir.h"

namespace cc {
namespace {

using ::testing::HasSubstr;
using testing::LogCapture;
using ::testing::Not;
using testing::runInChild;
using testing::TempDir;

void execSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The value column of a row as text, straight from the file.
std::optional<std::string> storedValue(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1,
                               &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                value = text ? text : "NULL";
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

bool eventually(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool showsNotice(Notices& notices, const std::string& text) {
    for (const auto& n : notices.current())
        if (n.text.find(text) != std::string::npos) return true;
    return false;
}

// ---- writes that cannot be stored ---------------------------------------------------------

// A profile whose inserts fail while the `broken` switch is on, as an I/O error would make
// them: the switch is flipped from another connection, as freeing disk space would be.
class InjectedWriteFailure : public ::testing::Test {
  protected:
    void SetUp() override {
        { openProfilePrefs(file); }  // creates the table
        execSql(file,
                "CREATE TABLE fault(broken); INSERT INTO fault VALUES(0);"
                "CREATE TRIGGER fail_inserts BEFORE INSERT ON prefs WHEN (SELECT broken FROM "
                "fault) BEGIN SELECT RAISE(ABORT, 'injected I/O error'); END;");
    }
    void breakWrites(bool broken) {
        execSql(file, std::string("UPDATE fault SET broken = ") + (broken ? "1" : "0"));
    }

    TempDir dir;
    std::filesystem::path file = dir / "profile.db";
};

TEST_F(InjectedWriteFailure, PendingWritesLandOnceTheDiskTakesThemAndThePlayerIsTold) {
    LogCapture log;
    Notices notices;
    auto prefs = openProfilePrefs(file, &notices);
    prefs->setInt("coins", 10);
    prefs->flush();
    breakWrites(true);

    constexpr int kWrites = 500;
    for (int i = 0; i < kWrites; ++i) prefs->setInt("key" + std::to_string(i), i);
    prefs->setInt("coins", 150);
    prefs->flush();

    // The game reads its values on, but they are known not to be stored.
    EXPECT_EQ(prefs->getInt("coins"), 150);
    EXPECT_TRUE(prefs->isPending("coins"));
    EXPECT_EQ(prefs->pendingCount(), kWrites + 1u);
    EXPECT_THAT(prefs->pendingReason(), HasSubstr("injected I/O error"));
    EXPECT_EQ(storedValue(file, "coins"), "10");
    EXPECT_TRUE(showsNotice(notices, "Progress cannot be saved right now"));
    // Once in the log, not once per write or per retry.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    prefs->flush();
    EXPECT_EQ(occurrences(log.text(), "cannot store writes"), 1u) << log.text();

    breakWrites(false);
    // No flush and no further write: the retry on the timer stores them.
    ASSERT_TRUE(eventually([&] { return prefs->pendingCount() == 0; }));
    EXPECT_EQ(prefs->pendingReason(), "");
    EXPECT_EQ(storedValue(file, "coins"), "150");
    EXPECT_EQ(storedValue(file, "key" + std::to_string(kWrites - 1)), std::to_string(kWrites - 1));
    EXPECT_FALSE(showsNotice(notices, "cannot be saved"));
    EXPECT_TRUE(showsNotice(notices, "saved again"));
    const auto later = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    EXPECT_TRUE(notices.current(later).empty()) << "the all-clear passes";
    EXPECT_THAT(log.text(), HasSubstr("saving works again"));

    prefs.reset();
    auto reopened = openProfilePrefs(file);
    EXPECT_EQ(reopened->getInt("coins"), 150);
    for (int i = 0; i < kWrites; ++i) ASSERT_EQ(reopened->getInt("key" + std::to_string(i), -1), i);
}

TEST_F(InjectedWriteFailure, PendingWritesOutliveAKillAndAreStoredAtTheNextStart) {
    const int exitCode = runInChild([&] {
        auto prefs = openProfilePrefs(file);
        prefs->setInt("coins", 5);
        prefs->flush();
        breakWrites(true);
        prefs->setInt("coins", 640);
        prefs->setString("Name", "Ada");
        prefs->flush();
        if (!prefs->isPending("coins")) return 1;
        _exit(0);  // killed with the writes pending
        return 1;
    });
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(storedValue(file, "coins"), "5");

    // Still failing: the next run reads them and keeps them pending.
    {
        auto prefs = openProfilePrefs(file);
        EXPECT_EQ(prefs->getInt("coins"), 640);
        prefs->flush();
        EXPECT_TRUE(prefs->isPending("Name"));
    }
    breakWrites(false);
    {
        auto prefs = openProfilePrefs(file);
        prefs->flush();
        EXPECT_EQ(prefs->pendingCount(), 0u);
    }
    EXPECT_EQ(storedValue(file, "coins"), "640");
    EXPECT_EQ(storedValue(file, "Name"), "Ada");
    // Nothing left over beside the profile once everything is stored.
    EXPECT_FALSE(std::filesystem::exists(dir / "profile.db-writes0"));
    EXPECT_FALSE(std::filesystem::exists(dir / "profile.db-writes1"));
}

// The write log is written over as its records are stored; what a killed run leaves in it must
// never take a key back to a value older than the database holds.
TEST_F(InjectedWriteFailure, AKillAfterTheWriteLogWasWrittenOverKeepsTheNewestValues) {
    const int exitCode = runInChild([&] {
        auto prefs = openProfilePrefs(file);
        breakWrites(true);
        prefs->setInt("coins", 1);
        for (int i = 0; i < 3000; ++i) prefs->setInt("filler" + std::to_string(i % 50), i);
        breakWrites(false);
        // Writes go on until the log has moved on to its second file.
        int i = 0;
        std::error_code ec;
        while (std::filesystem::file_size(dir / "profile.db-writes1", ec) == 0 && ++i < 1000000)
            prefs->setInt("filler" + std::to_string(i % 50), i);
        if (std::filesystem::file_size(dir / "profile.db-writes1", ec) == 0) return 2;
        prefs->setInt("coins", 2);
        prefs->flush();  // all stored: the log starts over
        prefs->setInt("gems", 7);
        _exit(0);
        return 1;
    });
    ASSERT_EQ(exitCode, 0);
    auto prefs = openProfilePrefs(file);
    EXPECT_EQ(prefs->getInt("coins"), 2);
    EXPECT_EQ(prefs->getInt("gems"), 7);
}

TEST(ProfilePrefsUnusable, WritesToAProfileThatCannotBeOpenedStayPending) {
    TempDir dir;
    std::ofstream(dir / "not-a-folder") << "x";
    Notices notices;
    auto prefs = openProfilePrefs(dir / "not-a-folder" / "profile.db", &notices);
    EXPECT_EQ(prefs->pendingCount(), 0u);
    prefs->setInt("coins", 5);
    EXPECT_TRUE(prefs->isPending("coins"));
    EXPECT_THAT(prefs->pendingReason(), HasSubstr("cannot be used"));
    EXPECT_TRUE(showsNotice(notices, "Progress cannot be saved"));
}

// A real full disk: a 200 KB tmpfs, filled up, then freed. Needs root for the mount.
class FullDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "mounting a small filesystem needs root";
        if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=200k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override {
        if (mounted) umount(mountPoint.c_str());
    }
    // Fills the filesystem to the last byte.
    void fill() {
        std::FILE* f = std::fopen((mountPoint / "filler").c_str(), "wb");
        ASSERT_TRUE(f);
        const std::string chunk(4096, 'x');
        while (std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size()) {
        }
        std::fclose(f);
    }

    TempDir dir;
    std::filesystem::path mountPoint = dir.path();
    bool mounted = false;
};

TEST_F(FullDisk, EveryWriteLandsOnceSpaceReturns) {
    const auto file = mountPoint / "profile.db";
    Notices notices;
    constexpr int kWrites = 2001;
    constexpr int kKeys = 300;
    {
        auto prefs = openProfilePrefs(file, &notices);
        prefs->setInt("coins", 1);
        prefs->flush();
        fill();
        for (int i = 0; i < kWrites; ++i)
            prefs->setString("key" + std::to_string(i % kKeys), "written " + std::to_string(i));
        prefs->flush();
        EXPECT_GT(prefs->pendingCount(), 0u);
        EXPECT_TRUE(showsNotice(notices, "the disk is full")) << prefs->pendingReason();

        std::filesystem::remove(mountPoint / "filler");
        ASSERT_TRUE(eventually([&] { return prefs->pendingCount() == 0; }))
            << prefs->pendingReason();
        EXPECT_FALSE(showsNotice(notices, "cannot be saved"));
    }
    auto prefs = openProfilePrefs(file);
    // Each key holds its last write.
    for (int i = kWrites - kKeys; i < kWrites; ++i)
        ASSERT_EQ(prefs->getString("key" + std::to_string(i % kKeys)),
                  "written " + std::to_string(i));
}

// ---- rows the store cannot read ------------------------------------------------------------

struct BadRow {
    const char* name;
    const char* type;
    const char* value;  // an SQL literal
};

class UnreadableRow : public ::testing::TestWithParam<BadRow> {};

TEST_P(UnreadableRow, ReadsAsAbsentIsLoggedOnceAndIsLeftAlone) {
    TempDir dir;
    const auto file = dir / "profile.db";
    { openProfilePrefs(file)->setInt("coins", 7); }
    const std::string key = std::string("bad\nkey ") + GetParam().name;
    execSql(file, std::string("INSERT INTO prefs VALUES('") + key + "', '" + GetParam().type +
                      "', " + GetParam().value + ")");
    const auto before = storedValue(file, key);

    LogCapture log;
    {
        auto prefs = openProfilePrefs(file);
        EXPECT_FALSE(prefs->hasKey(key));
        EXPECT_EQ(prefs->getInt(key, 42), 42);
        EXPECT_EQ(prefs->getFloat(key, 4.5f), 4.5f);
        EXPECT_EQ(prefs->getString(key, "d"), "d");
        EXPECT_EQ(prefs->getInt("coins"), 7) << "the other rows read as ever";
    }
    const std::string text = log.text();
    EXPECT_EQ(occurrences(text, "reads as absent"), 1u) << text;
    // The key is in the log, its newline escaped.
    EXPECT_THAT(text, HasSubstr("bad\\nkey"));
    EXPECT_THAT(text, Not(HasSubstr("bad\nkey")));
    EXPECT_EQ(storedValue(file, key), before);

    // Until the game writes the key itself.
    { openProfilePrefs(file)->setInt(key, 3); }
    EXPECT_EQ(openProfilePrefs(file)->getInt(key), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UnreadableRow,
    ::testing::Values(
        BadRow{"TextInIntRow", "int", "'abc'"}, BadRow{"IntBeyondInt", "int", "99999999999"},
        BadRow{"IntBelowInt", "int", "-2147483649"}, BadRow{"HugeRealInIntRow", "int", "1e300"},
        BadRow{"RealInIntRow", "int", "1.5"}, BadRow{"NullInIntRow", "int", "NULL"},
        BadRow{"RealBeyondFloat", "float", "1e300"}, BadRow{"TextInFloatRow", "float", "'1.5'"},
        BadRow{"NumberInStringRow", "string", "12"}, BadRow{"BlobInStringRow", "string", "x'00ff'"},
        BadRow{"UnknownTypeBool", "bool", "1"}, BadRow{"EmptyType", "", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cc
