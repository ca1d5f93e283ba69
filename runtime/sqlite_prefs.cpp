// The profile store on SQLite: one row per key, holding the value's type beside the value so a
// read of another type can be told apart from a stored value.
//
//   prefs(key TEXT PRIMARY KEY, type TEXT ('int' | 'float' | 'string'), value)
//
// Every set is its own committed upsert in WAL mode with synchronous=NORMAL: once it returns,
// the value survives a crash of the game (not necessarily a power cut). The WAL is checkpointed
// every 100 pages so a checkpoint's fsync stays short (about a millisecond here) instead of the
// 10+ ms hitch of the default 1000 pages.
#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/prefs.h"

namespace cc {
namespace {

constexpr int kAutoCheckpointPages = 100;
// Another process holding the write lock (a second copy of the game, the sqlite3 shell) is
// waited for briefly rather than failing the write at once.
constexpr int kBusyTimeoutMs = 100;
constexpr int kFailureLogInterval = 100;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kHas = "SELECT 1 FROM prefs WHERE key = ?1";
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

class SqlitePrefs final : public PlayerPrefs {
public:
    static std::unique_ptr<PlayerPrefs> open(const std::filesystem::path& file, OpenError& error) {
        auto prefs = std::unique_ptr<SqlitePrefs>(new SqlitePrefs(file));
        if (!prefs->setUp(error)) return nullptr;
        return prefs;
    }

    ~SqlitePrefs() override {
        finalizeStatements();
        // A normal close checkpoints the WAL into the database and removes it.
        if (db_) sqlite3_close_v2(db_);
    }

    int getInt(std::string_view key, int fallback) override {
        Use q(select_);
        if (!find(*q, key, kTypeInt)) return fallback;
        return static_cast<int>(sqlite3_column_int64(*q, 1));
    }

    float getFloat(std::string_view key, float fallback) override {
        Use q(select_);
        if (!find(*q, key, kTypeFloat)) return fallback;
        // SQLite stores NaN as NULL.
        if (sqlite3_column_type(*q, 1) == SQLITE_NULL)
            return std::numeric_limits<float>::quiet_NaN();
        return static_cast<float>(sqlite3_column_double(*q, 1));
    }

    std::string getString(std::string_view key, std::string_view fallback) override {
        Use q(select_);
        if (!find(*q, key, kTypeString)) return std::string(fallback);
        return std::string(columnText(*q, 1));
    }

    void setInt(std::string_view key, int value) override {
        Use q(upsert_);
        bindKeyType(*q, key, kTypeInt);
        sqlite3_bind_int64(*q, 3, value);
        commit(*q, key);
    }

    void setFloat(std::string_view key, float value) override {
        Use q(upsert_);
        bindKeyType(*q, key, kTypeFloat);
        sqlite3_bind_double(*q, 3, static_cast<double>(value));
        commit(*q, key);
    }

    void setString(std::string_view key, std::string_view value) override {
        Use q(upsert_);
        bindKeyType(*q, key, kTypeString);
        bindText(*q, 3, value);
        commit(*q, key);
    }

    bool hasKey(std::string_view key) override {
        Use q(has_);
        bindText(*q, 1, key);
        const int rc = sqlite3_step(*q);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportFailure("read", key, rc);
        return rc == SQLITE_ROW;
    }

    // Writes are already durable; this moves them from the WAL into the database file, which is
    // worth doing when the game pauses or quits.
    void flush() override {
        const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                                 nullptr);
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

        // The first statement reads the file header, so a file that is no database fails here.
        std::string mode;
        rc = queryText(db_, "PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK) return fail(error, rc);
        std::string check;
        rc = queryText(db_, "PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return fail(error, rc);
        if (check != "ok") {
            error = {OpenFailure::NotADatabase, "integrity check: " + check};
            return closeAfterFailure();
        }
        if (sqlite3_db_readonly(db_, "main") == 1) {
            error = {OpenFailure::Unavailable, "the file is read-only"};
            return closeAfterFailure();
        }
        if (mode != "wal")
            logWarn(fmt::format("Profile database {} runs in {} journal mode instead of WAL",
                                file_.string(), mode));
        const std::string pragmas = fmt::format(
            "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint={};", kAutoCheckpointPages);
        if ((rc = sqlite3_exec(db_, pragmas.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(error, rc);
        if ((rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(error, rc);
        // Take the write lock once so a folder where the WAL cannot be written is found now,
        // not at the first lost write.
        if ((rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr)) !=
            SQLITE_OK)
            return fail(error, rc);
        for (auto [stmt, sql] : {std::pair{&select_, kSelect}, {&has_, kHas}, {&upsert_, kUpsert}}) {
            rc = stmt->prepare(db_, sql);
            if (rc == SQLITE_ERROR) {
                // A database, but its prefs table has other columns: not one of ours.
                error = {OpenFailure::NotADatabase, sqlite3_errmsg(db_)};
                return closeAfterFailure();
            }
            if (rc != SQLITE_OK) return fail(error, rc);
        }
        return true;
    }

    bool fail(OpenError& error, int rc) {
        error.kind = isCorruption(rc) ? OpenFailure::NotADatabase : OpenFailure::Unavailable;
        error.reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return closeAfterFailure();
    }

    bool closeAfterFailure() {
        finalizeStatements();
        closeUntouched(db_);
        db_ = nullptr;
        return false;
    }

    void finalizeStatements() {
        select_.finalize();
        has_.finalize();
        upsert_.finalize();
    }

    bool find(sqlite3_stmt* stmt, std::string_view key, std::string_view type) {
        bindText(stmt, 1, key);
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return columnText(stmt, 0) == type;
        if (rc != SQLITE_DONE) reportFailure("read", key, rc);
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

    // A store that starts failing would otherwise log on every frame that touches it.
    void reportFailure(std::string_view what, std::string_view key, int rc) {
        if (failures_++ % kFailureLogInterval != 0) return;
        logError(fmt::format("Profile database {}: {} of \"{}\" failed: {} ({} failures so far)",
                             file_.string(), what, key, sqlite3_errmsg(db_), failures_));
    }

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    Statement select_;
    Statement has_;
    Statement upsert_;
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

// What a file we cannot write still holds, so the player sees their progress this run.
void copyReadableRows(const std::filesystem::path& file, PlayerPrefs& into) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const std::string key(columnText(stmt, 0));
                const std::string_view type = columnText(stmt, 1);
                if (type == kTypeInt)
                    into.setInt(key, static_cast<int>(sqlite3_column_int64(stmt, 2)));
                else if (type == kTypeFloat)
                    into.setFloat(key, static_cast<float>(sqlite3_column_double(stmt, 2)));
                else if (type == kTypeString)
                    into.setString(key, columnText(stmt, 2));
            }
        }
        sqlite3_finalize(stmt);
    }
    closeUntouched(db);
}

std::unique_ptr<PlayerPrefs> inMemoryInstead(const std::filesystem::path& file,
                                             std::string_view reason, bool keepContents) {
    logError(fmt::format("Cannot use the profile database {} ({}); progress is kept in memory "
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
    logError(fmt::format("Profile database {} is not a valid database ({}); moved it to {} and "
                         "started a fresh profile",
                         file.string(), error.reason, movedTo->string()));
    if (auto prefs = SqlitePrefs::open(file, error)) return prefs;
    return inMemoryInstead(file, error.reason, false);
}

}  // namespace cc
