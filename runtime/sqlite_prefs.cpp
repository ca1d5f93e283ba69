// The profile store on SQLite: one row per key, holding the value's type beside the value so a
// read of another type can be told apart from a stored value.
//
//   prefs(key TEXT PRIMARY KEY, type TEXT ('int' | 'float' | 'string'), value)
//
// Every set is its own committed upsert in WAL mode with synchronous=NORMAL: once it returns,
// the value survives a crash of the game (not necessarily a power cut). A commit only appends to
// the WAL; it never fsyncs. The fsyncs are in the checkpoints that copy the WAL back into the
// database file, and those run on a thread of their own with a connection of their own, so a
// write on the frame thread does not wait for one (they cost 1-2 ms here, tens of ms on a busy
// disk). The WAL is checkpointed once writes pause and every 100 pages it grows.
//
// Reads are served from a copy of the table loaded at open and kept in step with every write;
// a read through SQLite costs several microseconds of locking in WAL mode. The game is the only
// writer of its profile, so the copy cannot go stale.
#include <sqlite3.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/prefs.h"

namespace cc {
namespace {

// A busy stretch of writes is checkpointed every this many WAL pages without waiting for a pause.
constexpr int kCheckpointPages = 100;
// How often the checkpointer looks for a pause in the writes.
constexpr std::chrono::milliseconds kCheckpointTick{50};
// SQLite can only start the WAL over once a checkpoint has caught up with it, which a background
// checkpoint never does while writes keep arriving faster than it runs. Past this size (16 MB)
// the frame thread waits for a checkpoint so the file stops growing. Game code writes nowhere
// near that often; only a write loop gets here. The file then keeps that size until the store
// closes: no journal_size_limit, since cutting it back costs the next write ~15 ms of ftruncate.
constexpr int kWalLimitPages = 4096;
// Another process holding the write lock (a second copy of the game, the sqlite3 shell) is
// waited for briefly rather than failing the write at once.
constexpr int kBusyTimeoutMs = 100;
constexpr int kFailureLogInterval = 100;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

constexpr std::string_view kTypeInt = "int";
constexpr std::string_view kTypeFloat = "float";
constexpr std::string_view kTypeString = "string";

// An empty string_view may carry a null pointer, which SQLite would store as NULL.
void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

std::string_view columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))};
}

class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    sqlite3_stmt* get() const { return stmt_; }
    void finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when a read or write is done with it, so it holds no read transaction open.
class Use {
  public:
    explicit Use(const Statement& s) : stmt_(s.get()) {}
    ~Use() { sqlite3_reset(stmt_); }
    sqlite3_stmt* operator*() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_;
};

enum class OpenFailure { NotADatabase, Unavailable };

struct OpenError {
    OpenFailure kind = OpenFailure::Unavailable;
    std::string reason;
};

bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Closes without the checkpoint SQLite normally runs on close: a file we are about to move
// aside must keep its bytes, and a WAL left beside it must stay with it.
void closeUntouched(sqlite3* db) {
    if (!db) return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}

int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out = std::string(columnText(stmt, 0));
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Loads every row of the prefs table into `into`. False if the table could not be read whole.
bool copyRows(sqlite3* db, PlayerPrefs& into) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const std::string key(columnText(stmt, 0));
        const std::string_view type = columnText(stmt, 1);
        // SQLite stores a NaN float as NULL.
        const bool null = sqlite3_column_type(stmt, 2) == SQLITE_NULL;
        if (type == kTypeInt)
            into.setInt(key, static_cast<int>(sqlite3_column_int64(stmt, 2)));
        else if (type == kTypeFloat)
            into.setFloat(key, null ? std::numeric_limits<float>::quiet_NaN()
                                    : static_cast<float>(sqlite3_column_double(stmt, 2)));
        else if (type == kTypeString)
            into.setString(key, columnText(stmt, 2));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// Runs the WAL checkpoints of one database on its own thread and its own connection. The frame
// thread only reports commits to it, through atomics, and waits for it only in flush() and past
// kWalLimitPages.
class Checkpointer {
  public:
    // `file` must already be in WAL mode. Null, with `error` set, when no thread can be used.
    static std::unique_ptr<Checkpointer> start(const std::filesystem::path& file,
                                               std::string& error) {
        if (sqlite3_threadsafe() == 0) {
            error = "this SQLite is built without thread support";
            return nullptr;
        }
        sqlite3* db = nullptr;
        // The connection is only ever used by one thread at a time, so it needs no mutex.
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            // A connection only attaches to the WAL at its first read; before that a checkpoint
            // through it does nothing.
            std::string ignored;
            rc = queryText(db, "PRAGMA schema_version", ignored);
        }
        if (rc != SQLITE_OK) {
            error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            sqlite3_close_v2(db);
            return nullptr;
        }
        auto checkpointer = std::unique_ptr<Checkpointer>(new Checkpointer(file, db));
        try {
            checkpointer->thread_ = std::thread([c = checkpointer.get()] { c->run(); });
        } catch (const std::system_error& e) {
            error = e.what();
            return nullptr;
        }
        return checkpointer;
    }

    // Runs a last checkpoint of whatever is still pending and closes the connection.
    ~Checkpointer() {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                stop_ = true;
            }
            wake_.notify_one();
            thread_.join();
        }
        if (db_) sqlite3_close_v2(db_);
    }

    // From the frame thread, after each commit. Must not block: no mutex, and a futex wake only
    // once per kCheckpointPages the WAL grows. A wake lost to the race with the wait is picked up
    // at the next tick. Past kWalLimitPages the frame thread asks for its checkpoint itself.
    void onCommit(int walPages) {
        commits_.fetch_add(1, std::memory_order_relaxed);
        if (walPages < nudgedAtPages_) nudgedAtPages_ = 0;  // the WAL started over
        if (walPages - nudgedAtPages_ >= kCheckpointPages && walPages < kWalLimitPages) {
            nudgedAtPages_ = walPages;
            nudged_.store(true, std::memory_order_relaxed);
            wake_.notify_one();
        }
    }

    // Blocks until a checkpoint that started after this call has finished.
    void checkpointNow() {
        std::unique_lock lock(mutex_);
        const std::uint64_t ticket = ++flushesWanted_;
        wake_.notify_one();
        flushed_.wait(lock, [&] { return flushesDone_ >= ticket; });
    }

  private:
    Checkpointer(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

    void run() {
        std::unique_lock lock(mutex_);
        std::uint64_t seen = 0;          // commits counted at the previous tick
        std::uint64_t checkpointed = 0;  // commits counted before the last checkpoint began
        for (;;) {
            wake_.wait_for(lock, kCheckpointTick, [&] {
                return stop_ || flushesWanted_ > flushesDone_ ||
                       nudged_.load(std::memory_order_relaxed);
            });
            if (stop_) break;
            const std::uint64_t flushTicket = flushesWanted_;
            const bool flushing = flushTicket > flushesDone_;
            const bool nudged = nudged_.exchange(false, std::memory_order_relaxed);
            const std::uint64_t commits = commits_.load(std::memory_order_relaxed);
            // A tick without commits is a pause: the moment to catch up, which lets the next
            // write start the WAL over from its beginning.
            const bool paused = commits == seen;
            seen = commits;
            if (!flushing && (commits == checkpointed || !(paused || nudged))) continue;

            lock.unlock();
            checkpoint();
            lock.lock();
            checkpointed = commits;
            if (flushing) {
                flushesDone_ = flushTicket;
                flushed_.notify_all();
            }
        }
        lock.unlock();
        if (commits_.load(std::memory_order_relaxed) != checkpointed) checkpoint();
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    void checkpoint() {
        // PASSIVE takes no lock a writer needs: it copies what the WAL holds and leaves anything
        // newer for the next round. BUSY means another process is checkpointing it already.
        const int rc =
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc == SQLITE_OK || rc == SQLITE_BUSY) return;
        if (failures_++ % kFailureLogInterval != 0) return;
        logError(fmt::format(
            "Profile database {}: checkpoint failed: {} (code {}, {} failures so far); the "
            "writes stay safe in the -wal file",
            file_.string(), sqlite3_errmsg(db_), rc, failures_));
    }

    const std::filesystem::path file_;
    sqlite3* db_;
    std::thread thread_;
    std::atomic<std::uint64_t> commits_{0};
    std::atomic<bool> nudged_{false};
    int nudgedAtPages_ = 0;  // the frame thread's own
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable flushed_;
    bool stop_ = false;  // guarded by mutex_, as are the two below
    std::uint64_t flushesWanted_ = 0;
    std::uint64_t flushesDone_ = 0;
    long failures_ = 0;  // the checkpointer thread's own
};

class SqlitePrefs final : public PlayerPrefs {
  public:
    static std::unique_ptr<PlayerPrefs> open(const std::filesystem::path& file, OpenError& error) {
        auto prefs = std::unique_ptr<SqlitePrefs>(new SqlitePrefs(file));
        if (!prefs->setUp(error)) return nullptr;
        prefs->startCheckpointer();
        return prefs;
    }

    ~SqlitePrefs() override {
        if (checkpointer_) {
            sqlite3_wal_hook(db_, nullptr, nullptr);
            checkpointer_.reset();
        }
        upsert_.finalize();
        // A normal close checkpoints the WAL into the database and removes it.
        if (db_) sqlite3_close_v2(db_);
    }

    int getInt(std::string_view key, int fallback) override {
        return values_->getInt(key, fallback);
    }
    float getFloat(std::string_view key, float fallback) override {
        return values_->getFloat(key, fallback);
    }
    std::string getString(std::string_view key, std::string_view fallback) override {
        return values_->getString(key, fallback);
    }
    bool hasKey(std::string_view key) override { return values_->hasKey(key); }
    Type typeOf(std::string_view key) override { return values_->typeOf(key); }

    void setInt(std::string_view key, int value) override {
        Use q(upsert_);
        bindKeyType(*q, key, kTypeInt);
        sqlite3_bind_int64(*q, 3, value);
        commit(*q, key);
        values_->setInt(key, value);
    }

    void setFloat(std::string_view key, float value) override {
        Use q(upsert_);
        bindKeyType(*q, key, kTypeFloat);
        sqlite3_bind_double(*q, 3, static_cast<double>(value));
        commit(*q, key);
        values_->setFloat(key, value);
    }

    void setString(std::string_view key, std::string_view value) override {
        Use q(upsert_);
        bindKeyType(*q, key, kTypeString);
        bindText(*q, 3, value);
        commit(*q, key);
        values_->setString(key, value);
    }

    // Writes are already durable; this moves them from the WAL into the database file before it
    // returns, which is worth doing when the game pauses or quits.
    void flush() override {
        if (checkpointer_) {
            checkpointer_->checkpointNow();
            return;
        }
        const int rc =
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY) reportFailure("flush", {}, rc);
    }

  private:
    explicit SqlitePrefs(std::filesystem::path file) : file_(std::move(file)) {}

    bool setUp(OpenError& error) {
        int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) return fail(error, rc);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);

        // Until the journal switch below nothing is written, so a file that turns out not to be
        // ours is moved aside exactly as it was found. The check is the first read of the
        // header: a file that is no database at all fails here.
        std::string check;
        rc = queryText(db_, "PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return fail(error, rc);
        if (check != "ok") {
            error = {OpenFailure::NotADatabase, "integrity check: " + check};
            return closeAfterFailure();
        }
        if (!hasUsableTable(error)) return closeAfterFailure();
        if (sqlite3_db_readonly(db_, "main") == 1) {
            error = {OpenFailure::Unavailable, "the file is read-only"};
            return closeAfterFailure();
        }

        std::string mode;
        if ((rc = queryText(db_, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK)
            return fail(error, rc);
        if (mode != "wal")
            logWarn(fmt::format("Profile database {} runs in {} journal mode instead of WAL",
                                file_.string(), mode));
        const std::string setup =
            fmt::format("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; {};", kSchema);
        if ((rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(error, rc);
        // Take the write lock once so a folder where the WAL cannot be written is found now,
        // not at the first lost write.
        if ((rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr)) !=
            SQLITE_OK)
            return fail(error, rc);
        if ((rc = upsert_.prepare(db_, kUpsert)) != SQLITE_OK) return fail(error, rc);
        if (!copyRows(db_, *values_)) return fail(error, sqlite3_errcode(db_));
        return true;
    }

    // Hands the checkpoints to a background thread. Without one, SQLite checkpoints on the frame
    // thread after the commit that fills the WAL to kCheckpointPages, with its stall.
    void startCheckpointer() {
        std::string error;
        checkpointer_ = Checkpointer::start(file_, error);
        if (checkpointer_) {
            // Our hook replaces SQLite's auto-checkpoint, which is off anyway.
            sqlite3_wal_hook(db_, &SqlitePrefs::onCommit, this);
            return;
        }
        logWarn(fmt::format("Profile database {}: checkpoints run on the game thread ({})",
                            file_.string(), error));
        sqlite3_wal_autocheckpoint(db_, kCheckpointPages);
    }

    static int onCommit(void* self, sqlite3*, const char*, int walPages) {
        auto& checkpointer = *static_cast<SqlitePrefs*>(self)->checkpointer_;
        checkpointer.onCommit(walPages);
        // With no write in flight while we wait, the checkpoint catches up and the next write
        // starts the WAL over.
        if (walPages >= kWalLimitPages) checkpointer.checkpointNow();
        return SQLITE_OK;
    }

    // A prefs table made by something else (other columns, no unique key) is not ours.
    bool hasUsableTable(OpenError& error) {
        std::string count;
        int rc = queryText(
            db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
            count);
        if (rc != SQLITE_OK) {
            fail(error, rc);
            return false;
        }
        if (count == "0") return true;
        for (const char* sql : {kSelectAll, kUpsert}) {
            sqlite3_stmt* probe = nullptr;
            rc = sqlite3_prepare_v2(db_, sql, -1, &probe, nullptr);
            sqlite3_finalize(probe);
            if (rc != SQLITE_OK) {
                error = {rc == SQLITE_ERROR ? OpenFailure::NotADatabase : OpenFailure::Unavailable,
                         std::string("unexpected prefs table: ") + sqlite3_errmsg(db_)};
                return false;
            }
        }
        return true;
    }

    bool fail(OpenError& error, int rc) {
        error.kind = isCorruption(rc) ? OpenFailure::NotADatabase : OpenFailure::Unavailable;
        error.reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return closeAfterFailure();
    }

    bool closeAfterFailure() {
        upsert_.finalize();
        closeUntouched(db_);
        db_ = nullptr;
        return false;
    }

    void bindKeyType(sqlite3_stmt* stmt, std::string_view key, std::string_view type) {
        bindText(stmt, 1, key);
        bindText(stmt, 2, type);
    }

    void commit(sqlite3_stmt* stmt, std::string_view key) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) reportFailure("write", key, rc);
    }

    // The value stays in the in-memory copy, so the game carries on with it for this run. A store
    // that starts failing would otherwise log on every write.
    void reportFailure(std::string_view what, std::string_view key, int rc) {
        if (failures_++ % kFailureLogInterval != 0) return;
        logError(fmt::format(
            "Profile database {}: {} of \"{}\" failed: {} (code {}, {} failures so far)",
            file_.string(), what, key, sqlite3_errmsg(db_), rc, failures_));
    }

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    Statement upsert_;
    std::unique_ptr<PlayerPrefs> values_ = makeMemoryPrefs();
    std::unique_ptr<Checkpointer> checkpointer_;
    long failures_ = 0;
};

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
    return std::filesystem::path(p.string() + std::string(suffix));
}

constexpr std::string_view kSidecars[] = {"-wal", "-shm", "-journal"};

bool anyExists(const std::filesystem::path& p) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return true;
    for (auto s : kSidecars)
        if (std::filesystem::exists(std::filesystem::symlink_status(withSuffix(p, s), ec)))
            return true;
    return false;
}

// Renames the database and its journal files to <file>.corrupt-YYYYMMDD-HHMMSS[-n]. The journal
// files must go with it: SQLite would replay a WAL left behind into the fresh database.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                               std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".corrupt-" + stamp;
    std::filesystem::path target = base;
    for (int n = 2; anyExists(target); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (auto s : kSidecars) {
        const auto sidecar = withSuffix(file, s);
        if (!std::filesystem::exists(std::filesystem::symlink_status(sidecar, ec))) continue;
        std::filesystem::rename(sidecar, withSuffix(target, s), ec);
        if (ec) {
            error = fmt::format("moved the database to {} but not {}: {}", target.string(),
                                sidecar.string(), ec.message());
            return std::nullopt;
        }
    }
    return target;
}

// "file:" URI for sqlite3_open_v2, with the characters URIs reserve escaped.
std::string fileUri(const std::filesystem::path& file, std::string_view query) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?" + std::string(query);
}

// What a file we cannot write still holds, so the player sees their progress this run. A WAL
// database in a folder we cannot write can only be read as immutable (its -wal is then ignored).
void copyReadableRows(const std::filesystem::path& file, PlayerPrefs& into) {
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(fileUri(file, query).c_str(), &db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        const bool copied = rc == SQLITE_OK && copyRows(db, into);
        closeUntouched(db);
        if (copied) return;
    }
}

std::unique_ptr<PlayerPrefs> inMemoryInstead(const std::filesystem::path& file,
                                             std::string_view reason, bool keepContents) {
    logError(
        fmt::format("Cannot use the profile database {} ({}); progress is kept in memory "
                    "for this run only and will not be saved",
                    file.string(), reason));
    auto prefs = makeMemoryPrefs();
    if (keepContents) copyReadableRows(file, *prefs);
    return prefs;
}

}  // namespace

std::unique_ptr<PlayerPrefs> openProfilePrefs(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    OpenError error;
    if (auto prefs = SqlitePrefs::open(file, error)) return prefs;
    if (error.kind == OpenFailure::Unavailable) return inMemoryInstead(file, error.reason, true);

    std::string moveError;
    const auto movedTo = moveAside(file, moveError);
    if (!movedTo) {
        return inMemoryInstead(
            file, fmt::format("{}; could not move it aside: {}", error.reason, moveError), false);
    }
    logError(
        fmt::format("Profile database {} is not a valid database ({}); moved it to {} and "
                    "started a fresh profile",
                    file.string(), error.reason, movedTo->string()));
    if (auto prefs = SqlitePrefs::open(file, error)) return prefs;
    return inMemoryInstead(file, error.reason, false);
}

}  // namespace cc
