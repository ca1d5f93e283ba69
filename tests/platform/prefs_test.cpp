/*
 * Checks the player's profile store, first as an interface and then as a SQLite file. One set of
 * contract tests runs against the memory store, the SQLite store and a wrapper that reopens the
 * file before each read. The file tests then look past the store: they read rows through a second
 * connection, inspect the main file, its WAL and the write logs, and kill or starve a child
 * process that uses the profile. Closing a store finishes its pending work, so many tests put it
 * in an inner scope before they examine or reopen the file.
 */
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "child_process.h"
#include "log_capture.h"
#include "platform/prefs.h"
#include "temp_dir.h"

namespace cc {
namespace {

using ::testing::HasSubstr;
using testing::LogCapture;
using testing::readAll;
using testing::runInChild;
using testing::TempDir;
using testing::writeAll;

// A profile of several pages: 400 keys of 64 characters.
void fillWithKeys(const std::filesystem::path& file) {
    // The store closes when the function returns, so callers can read and alter the bytes of a
    // complete database file.
    auto prefs = openProfilePrefs(file);
    for (int i = 0; i < 400; ++i)
        prefs->setString("key" + std::to_string(i), std::string(64, char('a' + i % 26)));
}

// ---- The contract every store keeps -------------------------------------------------------

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PlayerPrefs>(const TempDir&)> make;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const StoreKind& c, std::ostream* out) {
    *out << c.name;
}

class PlayerPrefsContract : public ::testing::TestWithParam<StoreKind> {
  protected:
    TempDir dir;
    // Declared after `dir` because the store is made inside that folder: members are built in this
    // order and destroyed in reverse, so the store closes while its folder still exists.
    std::unique_ptr<PlayerPrefs> prefs = GetParam().make(dir);
};

TEST_P(PlayerPrefsContract, AbsentKeysReadAsTheFallback) {
    EXPECT_FALSE(prefs->hasKey("coins"));
    EXPECT_EQ(prefs->getInt("coins"), 0);
    EXPECT_EQ(prefs->getInt("Level", 1), 1);
    EXPECT_EQ(prefs->getFloat("musicVolume"), 0.0f);
    EXPECT_EQ(prefs->getFloat("musicVolume", 1.0f), 1.0f);
    EXPECT_EQ(prefs->getString("Name"), "");
    EXPECT_EQ(prefs->getString("Name", "Player"), "Player");
}

TEST_P(PlayerPrefsContract, ValuesRoundTripWithTheirType) {
    for (int v : {0, -1, 400, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        prefs->setInt("coins", v);
        // The fallback 7 is not among the written values, so a lost write cannot pass for a stored
        // one. The float loop does the same with 7.0f.
        EXPECT_EQ(prefs->getInt("coins", 7), v);
    }
    for (float v : {0.1f, -3.5e-7f, 1e30f, std::numeric_limits<float>::infinity()}) {
        prefs->setFloat("Timepassed", v);
        EXPECT_EQ(prefs->getFloat("Timepassed", 7.0f), v);
    }
    // NaN differs from itself, so it cannot join the loop above, which compares with ==.
    prefs->setFloat("Timepassed", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(prefs->getFloat("Timepassed")));

    // The last text is given its length, 10, because it would otherwise end at the embedded NUL.
    // The quoted one would break a statement built by pasting the value into SQL.
    const std::string texts[] = {"", "Purchased", "h\xc3\xa9llo \xf0\x9f\x9a\x97",
                                 "it's \"quoted\"'); DROP TABLE prefs; --",
                                 std::string("nul\0inside", 10)};
    for (const auto& v : texts) {
        prefs->setString("Name", v);
        EXPECT_EQ(prefs->getString("Name", "fallback"), v);
    }
    EXPECT_TRUE(prefs->hasKey("coins"));
    EXPECT_TRUE(prefs->hasKey("Name"));
}

TEST_P(PlayerPrefsContract, ReadingAnotherTypeYieldsTheFallback) {
    prefs->setInt("i", 12);
    prefs->setFloat("f", 1.5f);
    prefs->setString("s", "12");

    // A mismatch in type is treated like a missing key: there is no conversion, not even from int
    // to float.
    EXPECT_EQ(prefs->getFloat("i", 9.0f), 9.0f);
    EXPECT_EQ(prefs->getString("i", "d"), "d");
    EXPECT_EQ(prefs->getInt("f", 9), 9);
    EXPECT_EQ(prefs->getString("f", "d"), "d");
    EXPECT_EQ(prefs->getInt("s", 9), 9);  // no parsing of text into numbers
    EXPECT_EQ(prefs->getFloat("s", 9.0f), 9.0f);
}

TEST_P(PlayerPrefsContract, WritingAnotherTypeReplacesValueAndType) {
    using Type = PlayerPrefs::Type;
    EXPECT_EQ(prefs->typeOf("coins"), Type::None);
    prefs->setString("coins", "lots");
    EXPECT_EQ(prefs->typeOf("coins"), Type::String);
    prefs->setFloat("coins", 2.0f);
    EXPECT_EQ(prefs->typeOf("coins"), Type::Float);
    prefs->setInt("coins", 5);
    EXPECT_EQ(prefs->typeOf("coins"), Type::Int);
    EXPECT_EQ(prefs->getInt("coins"), 5);
    // The earlier string must be gone, not kept beside the number under the same key.
    EXPECT_EQ(prefs->getString("coins", "none"), "none");
}

TEST_P(PlayerPrefsContract, KeysAreExactAndCaseSensitive) {
    prefs->setInt("Day1", 1);
    // Pasted into a WHERE clause, this key would match every row, and then the lookup of
    // "anything" below would succeed.
    prefs->setInt("' OR '1'='1", 3);
    EXPECT_FALSE(prefs->hasKey("day1"));
    EXPECT_FALSE(prefs->hasKey("Day10"));
    EXPECT_FALSE(prefs->hasKey("Day"));
    EXPECT_EQ(prefs->getInt("Day1"), 1);
    EXPECT_EQ(prefs->getInt("' OR '1'='1"), 3);
    EXPECT_FALSE(prefs->hasKey("anything"));
    prefs->setInt("", 4);  // the empty key is a key like any other
    EXPECT_EQ(prefs->getInt(""), 4);
}

// Reopens the database before every read, so each value makes the round trip through the file
// (the open store answers reads from memory).
class ReopenedForEachRead final : public PlayerPrefs {
  public:
    explicit ReopenedForEachRead(std::filesystem::path file)
        : file_(std::move(file)), store_(openProfilePrefs(file_)) {}

    int getInt(std::string_view k, int f) override { return fresh().getInt(k, f); }
    float getFloat(std::string_view k, float f) override { return fresh().getFloat(k, f); }
    std::string getString(std::string_view k, std::string_view f) override {
        return fresh().getString(k, f);
    }
    bool hasKey(std::string_view k) override { return fresh().hasKey(k); }
    Type typeOf(std::string_view k) override { return fresh().typeOf(k); }
    void setInt(std::string_view k, int v) override { store_->setInt(k, v); }
    void setFloat(std::string_view k, float v) override { store_->setFloat(k, v); }
    void setString(std::string_view k, std::string_view v) override { store_->setString(k, v); }
    void flush() override { store_->flush(); }

  private:
    // Closes the old store before opening the next, so two stores are not open on the file at once
    // and earlier writes are complete. The returned reference is good until the next call.
    PlayerPrefs& fresh() {
        store_.reset();
        store_ = openProfilePrefs(file_);
        return *store_;
    }
    // Must stay ahead of store_, whose initializer opens this path.
    std::filesystem::path file_;
    std::unique_ptr<PlayerPrefs> store_;
};

INSTANTIATE_TEST_SUITE_P(
    Stores, PlayerPrefsContract,
    ::testing::Values(
        StoreKind{"Memory", [](const TempDir&) { return makeMemoryPrefs(); }},
        StoreKind{"Sqlite", [](const TempDir& d) { return openProfilePrefs(d / "profile.db"); }},
        StoreKind{"SqliteReopened",
                  [](const TempDir& d) -> std::unique_ptr<PlayerPrefs> {
                      return std::make_unique<ReopenedForEachRead>(d / "profile.db");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The SQLite file --------------------------------------------------------------------------

// Reads a row straight from the file, the way the sqlite3 shell would.
struct Row {
    std::string type;
    std::string value;
};

// Opens read-only, so a look at the profile cannot create or change it. A missing file, table or
// row gives an empty result, which lets callers poll until a row turns up.
std::optional<Row> readRow(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<Row> row;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT type, CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1,
                               &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // The text belongs to the statement and goes away with sqlite3_finalize, so it is
            // copied into the Row first.
            if (sqlite3_step(stmt) == SQLITE_ROW)
                row = Row{reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))};
        }
        sqlite3_finalize(stmt);
    }
    // Outside the if because SQLite can hand back a handle even when opening fails; closing a null
    // one does nothing.
    sqlite3_close(db);
    return row;
}

void execSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// profile.db.corrupt-YYYYMMDD-HHMMSS, then -N for the second and later copies in one second.
bool isCorruptCopyName(std::string_view name) {
    constexpr std::string_view kPrefix = "profile.db.corrupt-";
    constexpr std::string_view kStamp = "########-######";
    if (!name.starts_with(kPrefix)) return false;
    name.remove_prefix(kPrefix.size());
    if (name.size() < kStamp.size()) return false;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // '#' stands for one digit; any other character of the pattern must match itself.
    for (std::size_t i = 0; i < kStamp.size(); ++i)
        if (kStamp[i] == '#' ? !digit(name[i]) : name[i] != kStamp[i]) return false;
    name.remove_prefix(kStamp.size());
    if (name.empty()) return true;
    // A lone "-" is refused, and so is "-wal", so a WAL file moved along with a copy is not
    // counted as another copy.
    return name.size() > 1 && name[0] == '-' && std::all_of(name.begin() + 1, name.end(), digit);
}

std::vector<std::filesystem::path> corruptCopies(const TempDir& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (isCorruptCopyName(entry.path().filename().string())) found.push_back(entry.path());
    }
    // Directory iteration has no defined order.
    std::sort(found.begin(), found.end());
    return found;
}

class ProfilePrefsFile : public ::testing::Test {
  protected:
    TempDir dir;
    std::filesystem::path file = dir / "profile.db";
};

TEST_F(ProfilePrefsFile, ValuesAndTypesSurviveReopening) {
    {
        auto prefs = openProfilePrefs(file);
        prefs->setInt("coins", 1250);
        prefs->setFloat("musicVolume", 0.25f);
        prefs->setString("UnlockedPlayer3", "Purchased");
    }
    auto prefs = openProfilePrefs(file);
    EXPECT_EQ(prefs->getInt("coins"), 1250);
    EXPECT_EQ(prefs->getFloat("musicVolume"), 0.25f);
    EXPECT_EQ(prefs->getString("UnlockedPlayer3"), "Purchased");
    EXPECT_EQ(prefs->getString("coins", "x"), "x");
}

// Polls until `done` holds; false if it still does not after a generous while.
bool eventually(const std::function<bool()>& done) {
    // The steady clock is used so that a change of the system time cannot cut the wait short or
    // stretch it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(ProfilePrefsFile, EachWriteReachesTheDatabaseWithoutAFlush) {
    auto prefs = openProfilePrefs(file);
    prefs->setInt("coins", 42);
    prefs->setString("Name", "Ada");
    prefs->setFloat("Timepassed", 2.5f);

    // Another connection sees the rows while the store is still open, with no flush.
    ASSERT_TRUE(eventually([&] { return readRow(file, "Timepassed").has_value(); }));
    EXPECT_FALSE(prefs->isPending("coins"));
    auto coins = readRow(file, "coins");
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->type, "int");
    EXPECT_EQ(coins->value, "42");
    auto name = readRow(file, "Name");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->type, "string");
    EXPECT_EQ(name->value, "Ada");
    auto time = readRow(file, "Timepassed");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->type, "float");
    EXPECT_EQ(time->value, "2.5");
}

TEST_F(ProfilePrefsFile, WritesThatReturnedSurviveACrash) {
    const int exitCode = runInChild([&] {
        // The child's exit code is all that reaches the parent: what the child does to its own
        // memory, failed expectations included, stays there.
        auto prefs = openProfilePrefs(file);
        prefs->setInt("coins", 100);
        prefs->setInt("coins", 1234);
        prefs->setString("LastClaimed", "2026-12-23 04:48");
        _exit(0);  // dies without closing the database
        return 1;
    });
    ASSERT_EQ(exitCode, 0);
    // A clean close removes the WAL, so its presence shows that the child really died with the
    // database open.
    EXPECT_TRUE(std::filesystem::exists(dir / "profile.db-wal"));

    auto prefs = openProfilePrefs(file);
    EXPECT_EQ(prefs->getInt("coins"), 1234);
    EXPECT_EQ(prefs->getString("LastClaimed"), "2026-12-23 04:48");
}

TEST_F(ProfilePrefsFile, FlushMovesTheLogIntoTheDatabaseFile) {
    auto prefs = openProfilePrefs(file);
    // A busy stretch, so the background checkpoints are mid-way when the flush comes.
    for (int i = 0; i < 300; ++i) prefs->setInt("coins", i);
    prefs->setString("Name", "written-just-before-flush");
    prefs->flush();
    // Searches the raw bytes of the main file. A query would also find the row in the WAL and so
    // could not tell whether the flush had moved it.
    EXPECT_NE(readAll(file).find("written-just-before-flush"), std::string::npos);
}

// A WAL that does not exist counts as zero bytes.
std::uintmax_t walBytes(const std::filesystem::path& db) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(db.string() + "-wal", ec);
    return ec ? 0 : size;
}

// A 4 KB page plus its 24-byte frame header.
constexpr std::uintmax_t kWalFrameBytes = 4096 + 24;

// Read from the WAL-index header at the start of the -shm file (sqlite.org/walformat.html): the
// frames the WAL holds and how many of them a checkpoint has copied into the database.
struct WalProgress {
    std::uint32_t frames = 0;
    std::uint32_t backfilled = 0;
};

WalProgress walProgress(const std::filesystem::path& db) {
    const std::string shm = readAll(db.string() + "-shm");
    WalProgress progress;
    // The last field read ends at byte 100. A shorter or missing file yields zeros, which callers
    // must not take for "all copied".
    if (shm.size() < 100) return progress;
    // The index is in the machine's own byte order, so the bytes can be copied straight into the
    // integers.
    std::memcpy(&progress.frames, shm.data() + 16, sizeof progress.frames);
    std::memcpy(&progress.backfilled, shm.data() + 96, sizeof progress.backfilled);
    return progress;
}

TEST_F(ProfilePrefsFile, BackgroundCheckpointsKeepTheLogSmallAcrossBursts) {
    constexpr int kBursts = 10;
    // Short bursts are caught up with only in the pause after them, long ones also mid-way.
    constexpr int kShortBurst = 30;
    constexpr int kLongBurst = 200;
    std::map<std::string, int> expected;
    std::uintmax_t largestWal = 0;
    {
        auto prefs = openProfilePrefs(file);
        for (int burst = 0; burst < kBursts; ++burst) {
            const int writes = burst % 2 ? kLongBurst : kShortBurst;
            for (int i = 0; i < writes; ++i) {
                const std::string key = "key" + std::to_string(i % 40);
                // The value names its write: burst 3, i 45 stores 3045 under key5. Later writes to
                // a key replace earlier ones in `expected` as well, so key5 ends as 9165, from i
                // 165 of the last burst.
                prefs->setInt(key, burst * 1000 + i);
                expected[key] = burst * 1000 + i;
            }
            // Measured before the wait, when the burst has just ended and the log is likely to be
            // near its largest.
            largestWal = std::max(largestWal, walBytes(file));
            // No flush: the pause after the burst is the checkpointer's cue.
            const bool caughtUp = eventually([&] {
                // Without the first condition an unreadable index, 0 of 0 frames, would look
                // caught up.
                const auto p = walProgress(file);
                return p.frames > 0 && p.backfilled == p.frames;
            });
            ASSERT_TRUE(caughtUp) << "burst " << burst << " was never checkpointed";
        }
    }
    // Each caught-up checkpoint lets the next burst start the WAL over, so it never holds much
    // more than one burst; unchecked it would hold all of them.
    EXPECT_LT(largestWal, 3 * kLongBurst * kWalFrameBytes);

    auto prefs = openProfilePrefs(file);
    for (const auto& [key, value] : expected) EXPECT_EQ(prefs->getInt(key), value) << key;
}

TEST_F(ProfilePrefsFile, WriteLoopDoesNotGrowTheLogWithoutBound) {
    constexpr int kWrites = 20000;
    std::uintmax_t largestWal = 0;
    std::uintmax_t largestWriteLog = 0;
    {
        auto prefs = openProfilePrefs(file);
        for (int i = 1; i <= kWrites; ++i) {
            prefs->setInt("coins", i);
            // The sizes are sampled every 100 writes while the store is open, because closing it
            // would remove the evidence.
            if (i % 100 == 0) {
                largestWal = std::max(largestWal, walBytes(file));
                for (const char* log : {"profile.db-writes0", "profile.db-writes1"}) {
                    // A log that is not there at this moment is skipped, not treated as a failure.
                    std::error_code ec;
                    const auto size = std::filesystem::file_size(dir / log, ec);
                    if (!ec) largestWriteLog = std::max(largestWriteLog, size);
                }
            }
        }
    }
    // Back-to-back writes never leave a background checkpoint the pause it needs to start the
    // WAL over; unchecked it would reach ~80 MB.
    EXPECT_LT(largestWal, 24u << 20);
    // The write log is written over once stored, rather than holding every write of the run.
    EXPECT_LT(largestWriteLog, 1u << 20);
    EXPECT_EQ(openProfilePrefs(file)->getInt("coins"), kWrites);
}

TEST_F(ProfilePrefsFile, ClosingLeavesEverythingInTheDatabaseFile) {
    {
        auto prefs = openProfilePrefs(file);
        for (int i = 0; i < 250; ++i) prefs->setInt("coins", i);
        prefs->setString("Name", "the-last-write");
    }
    // SQLite deletes the WAL when the last connection closes cleanly after copying it into the
    // main file.
    EXPECT_FALSE(std::filesystem::exists(dir / "profile.db-wal"));
    EXPECT_NE(readAll(file).find("the-last-write"), std::string::npos);
}

// A child that writes to the profile as fast as it can and reports each write once it returned.
class KilledWriter {
  public:
    static constexpr int kSlots = 16;

    // After the fork the child stays in the loop until it is killed or cannot write, so only the
    // parent returns from here. If the pipe or the fork fails, readAck finds nothing to read and
    // killAfter returns 0.
    explicit KilledWriter(const std::filesystem::path& file) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            auto prefs = openProfilePrefs(file);
            for (std::int32_t i = 1;; ++i) {
                prefs->setInt("coins", i);
                prefs->setString("slot" + std::to_string(i % kSlots), std::to_string(i));
                // Sent after both setters returned, so acknowledging i covers "coins" and the
                // slot. Four bytes go into a pipe in one piece, so a kill cannot leave half a
                // number.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        }
        // The parent must give up its copy of the write end. Otherwise the read after the child's
        // death would wait for more data instead of seeing the end, and draining the pipe would
        // hang.
        close(fds[1]);
        acks_ = fds[0];
    }
    ~KilledWriter() {
        killAndReap();
        if (acks_ >= 0) close(acks_);
    }

    // Waits for `count` acknowledged writes, kills the child and returns the last write it
    // acknowledged; 0 if it died on its own.
    std::int32_t killAfter(std::int32_t count) {
        std::int32_t last = 0;
        // Stops early if the pipe ends, which means the child is gone; the check below turns that
        // into 0.
        while (last < count && readAck(last)) {
        }
        if (last < count) return 0;
        killAndReap();
        // Acknowledgements sent before the kill may still be in the pipe. They count, so the
        // result can be higher than `count`.
        while (readAck(last)) {
        }
        return killedBySignal_ ? last : 0;
    }

  private:
    bool readAck(std::int32_t& last) {
        std::int32_t ack;
        // End of pipe or an error leaves `last` untouched, so it keeps the last acknowledged
        // number.
        if (acks_ < 0 || read(acks_, &ack, sizeof ack) != sizeof ack) return false;
        last = ack;
        return true;
    }
    void killAndReap() {
        // Guards the kill as well as the wait: a pid of -1 would signal every process this user
        // may signal. It also makes a second call, from the destructor, do nothing.
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        // Tells a child that was still writing when killed from one that had already exited by
        // itself.
        killedBySignal_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int acks_ = -1;
    bool killedBySignal_ = false;
};

TEST(ProfilePrefsKill, AcknowledgedWritesSurviveKillMidWrite) {
    // Early on, past the first background checkpoints, and past the WAL limit.
    for (std::int32_t killAt : {50, 3000, 12000}) {
        SCOPED_TRACE("killed after " + std::to_string(killAt) + " writes");
        TempDir dir;
        const auto file = dir / "profile.db";
        std::int32_t last = 0;
        {
            KilledWriter writer(file);
            last = writer.killAfter(killAt);
        }
        ASSERT_GE(last, killAt) << "the writer did not run until it was killed";

        auto prefs = openProfilePrefs(file);
        EXPECT_TRUE(corruptCopies(dir).empty());
        // The write after the last acknowledged one may or may not have made it.
        const int coins = prefs->getInt("coins");
        EXPECT_TRUE(coins == last || coins == last + 1) << "coins " << coins << ", last " << last;
        for (int slot = 0; slot < KilledWriter::kSlots; ++slot) {
            const std::string value = prefs->getString("slot" + std::to_string(slot));
            // Even the smallest kill point, 50, has gone round the 16 slots, so an empty slot
            // means a lost write. Stopping here also keeps std::stoi from throwing on empty text.
            ASSERT_FALSE(value.empty()) << "slot " << slot;
            const int stored = std::stoi(value);
            // The newest acknowledged write that went to this slot. With last 50 and slot 3, (50 -
            // 3) % 16 is 15, giving 35, and 35 % 16 is 3 again. Slot 2 gives 50 itself.
            const int lastAcked = last - (last - slot) % KilledWriter::kSlots;
            EXPECT_EQ(stored % KilledWriter::kSlots, slot);
            EXPECT_GE(stored, lastAcked) << "slot " << slot;
            // The child may have stored one more write than it managed to acknowledge.
            EXPECT_LE(stored, last + 1) << "slot " << slot;
        }
    }
}

struct CorruptFixture {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

void PrintTo(const CorruptFixture& c, std::ostream* out) {
    *out << c.name;
}

class ProfilePrefsCorrupt : public ::testing::TestWithParam<CorruptFixture> {
  protected:
    TempDir dir;
    std::filesystem::path file = dir / "profile.db";
};

TEST_P(ProfilePrefsCorrupt, FileIsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    GetParam().make(file);
    // Both files are read before the store is opened, since opening moves them away.
    const std::string original = readAll(file);
    const bool hadWal = std::filesystem::exists(dir / "profile.db-wal");
    const std::string originalWal = hadWal ? readAll(dir / "profile.db-wal") : "";

    LogCapture log;
    {
        auto prefs = openProfilePrefs(file);
        ASSERT_TRUE(prefs);
        // One fixture holds a readable "coins" of 5 in a table of the wrong shape; it must not be
        // picked up either.
        EXPECT_EQ(prefs->getInt("coins"), 0);
        prefs->setInt("coins", 77);
    }

    const auto copies = corruptCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print whole binary files.
    EXPECT_TRUE(readAll(copies[0]) == original) << "the moved file lost its bytes";
    if (hadWal) {
        EXPECT_TRUE(readAll(copies[0].string() + "-wal") == originalWal);
    }
    EXPECT_THAT(log.text(), HasSubstr("is not a valid database"));
    EXPECT_THAT(log.text(), HasSubstr(copies[0].filename().string()));
    // One short line, however many problems an integrity check lists.
    const std::string text = log.text();
    const auto at = text.find("is not a valid database");
    // If the message is on the first line, rfind returns npos, and adding one wraps to 0, the
    // start of the text.
    const auto lineStart = text.rfind('\n', at) + 1;
    EXPECT_LT(text.find('\n', at) - lineStart, 600u) << text;
    if (std::string_view(GetParam().name) == "DamagedCells") {
        // SQLite's integrity check stops at 100 problems by default, so the log can say no more
        // than "100 or more".
        EXPECT_THAT(text, HasSubstr("integrity check found 100 or more problems: On tree page"));
    }

    // The fresh store is a real file that keeps its values.
    EXPECT_EQ(openProfilePrefs(file)->getInt("coins"), 77);
    // Looks in the file itself, because a store that had fallen back to memory would also accept
    // writes.
    ASSERT_TRUE(readRow(file, "coins"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProfilePrefsCorrupt,
    ::testing::Values(
        CorruptFixture{"Text", [](const auto& f) { writeAll(f, "coins=5000\ngems=20\n"); }},
        CorruptFixture{"TextWithStaleWal",
                       [](const auto& f) {
                           writeAll(f, std::string(8192, '\x5a'));
                           writeAll(f.string() + "-wal", "left over from an older profile");
                       }},
        CorruptFixture{"DamagedPages",
                       [](const auto& f) {
                           fillWithKeys(f);
                           std::string bytes = readAll(f);
                           // Makes sure there are pages behind the header to wreck; a one-page
                           // file would come out undamaged.
                           ASSERT_GT(bytes.size(), 3 * 4096u);
                           // Keep the header page, wreck the pages behind it.
                           for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = '\x7f';
                           writeAll(f, bytes);
                       }},
        // Pages whose cells point past their end: the integrity check lists a hundred problems.
        CorruptFixture{"DamagedCells",
                       [](const auto& f) {
                           fillWithKeys(f);
                           std::string bytes = readAll(f);
                           // The first three pages stay intact. In a leaf page the two-byte,
                           // big-endian cell pointers start at byte 8, so the even offsets from 8
                           // to 58 are the high bytes of 26 pointers. With 0f there, each one
                           // points to somewhere between 3840 and 4095, the last 256 bytes of the
                           // page.
                           for (std::size_t page = 3; page < bytes.size() / 4096; ++page)
                               for (std::size_t k = 8; k < 60; k += 2)
                                   bytes[page * 4096 + k] = '\x0f';
                           writeAll(f, bytes);
                       }},
        CorruptFixture{"ForeignPrefsTable",
                       [](const auto& f) { execSql(f, "CREATE TABLE prefs(a, b);"); }},
        // Our columns are there, but no row of ours could ever be inserted.
        CorruptFixture{"PrefsTableWithAColumnWeCannotFill",
                       [](const auto& f) {
                           execSql(f,
                                   "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value, "
                                   "owner TEXT NOT NULL);"
                                   "INSERT INTO prefs VALUES('coins', 'int', 5, 'someone');");
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfilePrefsFile, RepeatedCorruptionKeepsEveryCopy) {
    writeAll(file, "first broken profile");
    // The returned store is dropped at once, which closes it, so the next writeAll replaces a
    // fresh database that nobody has open.
    openProfilePrefs(file);
    writeAll(file, "second broken profile");
    openProfilePrefs(file);

    const auto copies = corruptCopies(dir);
    ASSERT_EQ(copies.size(), 2u);
    // Both copies may carry the same second in their names, so the contents are sorted and the
    // test does not depend on which name came first.
    std::vector<std::string> contents = {readAll(copies[0]), readAll(copies[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents,
              (std::vector<std::string>{"first broken profile", "second broken profile"}));
}

TEST_F(ProfilePrefsFile, UnopenableLocationFallsBackToMemory) {
    writeAll(dir / "not-a-folder", "x");
    const auto blocked = dir / "not-a-folder" / "profile.db";

    LogCapture log;
    auto prefs = openProfilePrefs(blocked);
    ASSERT_TRUE(prefs);
    prefs->setInt("coins", 5);
    EXPECT_EQ(prefs->getInt("coins"), 5);
    EXPECT_THAT(log.text(), HasSubstr("Cannot use the profile database"));
    EXPECT_THAT(log.text(), HasSubstr(blocked.string()));
    // The plain file standing where a folder was expected must be neither replaced nor moved
    // aside.
    EXPECT_EQ(readAll(dir / "not-a-folder"), "x");
}

// Permissions do not bind root, so the store is opened by an unprivileged child when needed.
int asUnprivileged(const std::function<bool()>& check) {
    return runInChild([&] {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group. The child does this, so the test process keeps its own rights. Exit code 2 keeps
        // a failure here apart from a failed check, which is 1.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
        return check() ? 0 : 1;
    });
}

TEST_F(ProfilePrefsFile, UnwritableProfileIsServedFromMemoryWithItsValues) {
    {
        auto prefs = openProfilePrefs(file);
        prefs->setInt("coins", 640);
        prefs->setString("Name", "Ada");
    }
    // Others may enter the folder and read, but not create files in it.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);  // the folder is not the player's either
    // With 0444 the file itself refuses writes. With 0666 it would accept them, but the folder
    // does not let the other user create the WAL beside it.
    for (mode_t fileMode : {0444, 0666}) {
        ASSERT_EQ(chmod(file.c_str(), fileMode), 0);
        const int result = asUnprivileged([&] {
            auto prefs = openProfilePrefs(file);
            const bool readBack =
                prefs->getInt("coins") == 640 && prefs->getString("Name") == "Ada";
            prefs->setInt("coins", 1);  // kept for the run, not written to the file
            return readBack && prefs->getInt("coins") == 1;
        });
        ASSERT_NE(result, 2) << "could not drop privileges";
        EXPECT_EQ(result, 0) << "file mode " << std::oct << fileMode;

        // Read by the parent from disk: the 1 that the child set must have stayed in its memory,
        // and a profile that is merely read-only must not be set aside as corrupt.
        auto row = readRow(file, "coins");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value, "640");
        EXPECT_TRUE(corruptCopies(dir).empty());
    }
}

}  // namespace
}  // namespace cc
