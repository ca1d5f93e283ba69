// The profile store on SQLite: one row per key, holding the value's type beside the value so a
// read of another type can be told apart from a stored value.
//
//   prefs(key TEXT PRIMARY KEY, type TEXT ('int' | 'float' | 'string'), value)
//
// A set on the frame thread only appends one record to a small write log of our own beside the
// database (<file>-writes0 and -writes1) and returns: once that write() is in the kernel the
// value survives a crash of the game. A thread of its own then stores the records in SQLite,
// many to a transaction, in WAL mode with synchronous=NORMAL, and runs the checkpoints that fsync
// the WAL into the database file. The frame thread never waits for SQLite, a lock or an fsync.
// Being the only writer, that thread lets every checkpoint catch up, so the WAL starts over and
// stays small however fast the game writes. At open, records the database does not hold yet
// (the game was killed) are stored first; a clean close deletes the write logs.
//
// A batch SQLite cannot store (a full disk, an I/O error) stays pending: it is tried again with
// the next writes, every second, at flush() and at close; records kept in the write log are
// stored at the next start even if the game quits first. The player is told through Notices.
//
// Reads are served from a copy of the table loaded at open and kept in step with every write.
// The game is the only writer of its profile, so the copy cannot go stale.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/notice.h"
#include "platform/prefs.h"

namespace cc {
namespace {

using Clock = std::chrono::steady_clock;

// The WAL is checkpointed once writes pause and whenever it has grown this many pages.
constexpr int kCheckpointPages = 100;
// How often the writer looks for a pause in the writes.
constexpr std::chrono::milliseconds kTick{50};
// The writer takes the writes waiting at most this often.
constexpr std::chrono::milliseconds kTakeEvery{1};
// While writes fail: new writes are tried again this soon, and no writes every this long.
constexpr std::chrono::milliseconds kRetryOnWrite{100};
constexpr std::chrono::milliseconds kRetryEvery{1000};
// Past this size the write log switches to its other file once the first is all stored.
constexpr off_t kWriteLogSwitchBytes = 64 * 1024;
// Writes stored in one transaction at most.
constexpr std::size_t kChunk = 256;
// Another process holding the write lock (a second copy of the game, the sqlite3 shell) is
// waited for briefly, by the writer thread, rather than failing the batch at once.
constexpr int kBusyTimeoutMs = 100;
// How many problems of a failed integrity check and how many unreadable keys the log names.
constexpr int kProblemsLogged = 3;
constexpr int kBadRowsLogged = 10;
constexpr std::string_view kNoticeId = "profile";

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

// Keys, values and paths go into the log with control characters escaped, so one log line
// stays one line whatever a key holds.
std::string escaped(std::string_view text, std::size_t limit = 200) {
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        if (c == '\\')
            out += "\\\\";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::string escapedPath(const std::filesystem::path& p) {
    return escaped(p.string(), 4096);
}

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

// Every row of the first column of `sql`.
int queryRows(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) out.emplace_back(columnText(stmt, 0));
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

int queryText(sqlite3* db, const char* sql, std::string& out) {
    std::vector<std::string> rows;
    const int rc = queryRows(db, sql, rows);
    if (rc == SQLITE_OK && !rows.empty()) out = rows.front();
    return rc;
}

// An integrity check reports one problem a line, up to a hundred: the log gets how many and
// the first few.
std::string summariseCheck(const std::vector<std::string>& rows) {
    std::vector<std::string_view> problems;
    for (const auto& row : rows) {
        std::string_view rest = row;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            const auto line = rest.substr(0, end);
            if (!line.empty() && !line.starts_with("*** in database")) problems.push_back(line);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
    }
    // The check stops counting at 100.
    std::string out =
        fmt::format("integrity check found {}{} problem{}", problems.size(),
                    problems.size() >= 100 ? " or more" : "", problems.size() == 1 ? "" : "s");
    for (std::size_t i = 0; i < problems.size() && i < kProblemsLogged; ++i)
        out += (i == 0 ? ": " : "; ") + escaped(problems[i], 120);
    if (problems.size() > kProblemsLogged) out += "; ...";
    return out;
}

// A stored value in the type the game wrote it with.
using Value = std::variant<int, float, std::string>;

std::string_view typeName(const Value& v) {
    constexpr std::string_view names[] = {kTypeInt, kTypeFloat, kTypeString};
    return names[v.index()];
}

void setValue(PlayerPrefs& into, const std::string& key, const Value& v) {
    if (const int* i = std::get_if<int>(&v))
        into.setInt(key, *i);
    else if (const float* f = std::get_if<float>(&v))
        into.setFloat(key, *f);
    else
        into.setString(key, std::get<std::string>(v));
}

// What a row holds, for the log line about a row we cannot read.
std::string describeColumn(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            return fmt::format("the integer {}", sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT:
            return fmt::format("the number {}", sqlite3_column_double(stmt, column));
        case SQLITE_TEXT:
            return fmt::format("the text \"{}\"", escaped(columnText(stmt, column), 40));
        case SQLITE_BLOB:
            return fmt::format("{} bytes of binary", sqlite3_column_bytes(stmt, column));
        default:
            return "nothing (NULL)";
    }
}

// The value of one row, or why it cannot be read as its type. A row in the range and type we
// write always reads back; anything else (an edit by hand, another tool) reads as absent rather
// than as some other number.
std::optional<Value> rowValue(sqlite3_stmt* stmt, std::string& problem) {
    const std::string_view type = columnText(stmt, 1);
    const int column = sqlite3_column_type(stmt, 2);
    if (type == kTypeInt) {
        if (column == SQLITE_INTEGER) {
            const std::int64_t v = sqlite3_column_int64(stmt, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return Value(static_cast<int>(v));
        }
    } else if (type == kTypeFloat) {
        // SQLite stores a NaN float as NULL.
        if (column == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
        if (column == SQLITE_FLOAT || column == SQLITE_INTEGER) {
            const double v = sqlite3_column_double(stmt, 2);
            if (!std::isfinite(v) || std::abs(v) <= std::numeric_limits<float>::max())
                return Value(static_cast<float>(v));
        }
    } else if (type == kTypeString) {
        if (column == SQLITE_TEXT) return Value(std::string(columnText(stmt, 2)));
    } else {
        problem = fmt::format("its type \"{}\" is none of int, float, string", escaped(type, 40));
        return std::nullopt;
    }
    problem = fmt::format("an {} row holds {}", type, describeColumn(stmt, 2));
    return std::nullopt;
}

// Loads every readable row of the prefs table into `into`; rows that cannot be read are named
// in the log, once. False if the table could not be read whole.
bool copyRows(sqlite3* db, PlayerPrefs& into, const std::filesystem::path& file) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr) != SQLITE_OK) return false;
    int rc;
    int unreadable = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const std::string key(columnText(stmt, 0));
        std::string problem;
        if (auto value = rowValue(stmt, problem)) {
            setValue(into, key, *value);
            continue;
        }
        if (unreadable++ < kBadRowsLogged)
            logWarn(
                fmt::format("Profile database {}: key \"{}\" reads as absent: {}; the row is "
                            "left as it is until the game writes that key",
                            escapedPath(file), escaped(key), problem));
    }
    if (unreadable > kBadRowsLogged)
        logWarn(fmt::format("Profile database {}: {} more keys read as absent for the same reason",
                            escapedPath(file), unreadable - kBadRowsLogged));
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// ---- the write log ------------------------------------------------------------------------

struct Write {
    std::uint64_t seq = 0;
    std::string key;
    Value value;
    bool logged = false;  // in a write log file, so it survives a crash of the game
};

std::uint32_t crc32(const char* data, std::size_t size, std::uint32_t crc = 0) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// One record: magic, payload size, sequence number, CRC of sequence number and payload, then
// the payload: type index, key size, key, value (int64, double or the string's bytes). Records
// follow each other from the start of a file; a file's valid records are those up to the first
// torn, damaged or older one, since a file is written over from its start once all it holds is
// stored.
constexpr std::uint32_t kRecordMagic = 0x31574343;  // "CCW1"
constexpr std::size_t kRecordHeader = 4 + 4 + 8 + 4;

template <class T>
void put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T>
T take(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void encode(const Write& w, std::string& out) {
    std::string payload;
    put<std::uint8_t>(payload, static_cast<std::uint8_t>(w.value.index()));
    put<std::uint32_t>(payload, static_cast<std::uint32_t>(w.key.size()));
    payload += w.key;
    if (const int* i = std::get_if<int>(&w.value))
        put<std::int64_t>(payload, *i);
    else if (const float* f = std::get_if<float>(&w.value))
        put<double>(payload, *f);
    else
        payload += std::get<std::string>(w.value);
    out.clear();
    put<std::uint32_t>(out, kRecordMagic);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(payload.size()));
    put<std::uint64_t>(out, w.seq);
    std::string checked;
    put<std::uint64_t>(checked, w.seq);
    checked += payload;
    put<std::uint32_t>(out, crc32(checked.data(), checked.size()));
    out += payload;
}

// The valid records at the start of `bytes`; `end` is where they stop.
std::vector<Write> decodeAll(const std::string& bytes, std::size_t& end) {
    std::vector<Write> writes;
    std::size_t pos = 0;
    std::uint64_t lastSeq = 0;
    while (bytes.size() - pos >= kRecordHeader) {
        const char* h = bytes.data() + pos;
        const auto size = take<std::uint32_t>(h + 4);
        const auto seq = take<std::uint64_t>(h + 8);
        if (take<std::uint32_t>(h) != kRecordMagic || size < 5 ||
            size > bytes.size() - pos - kRecordHeader || seq <= lastSeq)
            break;
        const char* payload = h + kRecordHeader;
        if (crc32(payload, size, crc32(h + 8, 8)) != take<std::uint32_t>(h + 16)) break;
        const auto index = take<std::uint8_t>(payload);
        const auto keySize = take<std::uint32_t>(payload + 1);
        if (keySize > size - 5) break;
        const char* value = payload + 5 + keySize;
        const std::size_t valueSize = size - 5 - keySize;
        Write w;
        w.seq = seq;
        w.key.assign(payload + 5, keySize);
        w.logged = true;
        if (index == 0 && valueSize == 8)
            w.value = static_cast<int>(take<std::int64_t>(value));
        else if (index == 1 && valueSize == 8)
            w.value = static_cast<float>(take<double>(value));
        else if (index == 2)
            w.value = std::string(value, valueSize);
        else
            break;
        writes.push_back(std::move(w));
        lastSeq = seq;
        pos += kRecordHeader + size;
    }
    end = pos;
    return writes;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
    return std::filesystem::path(p.string() + std::string(suffix));
}

constexpr std::string_view kWriteLogSuffixes[] = {"-writes0", "-writes1"};

std::string readFile(int fd) {
    std::string bytes;
    char buf[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = pread(fd, buf, sizeof buf, at);
        if (n <= 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
        at += n;
    }
    return bytes;
}

std::string values(std::size_t n) {
    return fmt::format("{} value{}", n, n == 1 ? "" : "s");
}

// What the player is told, from what SQLite or the system said.
std::string forThePlayer(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return "the profile cannot be written";
        default:
            return "the profile cannot be written to the disk";
    }
}

std::string cannotSaveNotice(std::string_view why) {
    return fmt::format(
        "Progress cannot be saved right now ({}). The game keeps trying and saves it as soon as "
        "it can.",
        why);
}

constexpr auto kSavedAgainLasts = std::chrono::seconds(6);
constexpr std::string_view kSavedAgainNotice = "Progress is being saved again.";

class SqlitePrefs final : public PlayerPrefs {
  public:
    static std::unique_ptr<PlayerPrefs> open(const std::filesystem::path& file, Notices* notices,
                                             OpenError& error) {
        auto prefs = std::unique_ptr<SqlitePrefs>(new SqlitePrefs(file, notices));
        if (!prefs->setUp(error)) return nullptr;
        prefs->openWriteLogs();
        try {
            prefs->writer_ = std::thread([p = prefs.get()] { p->run(); });
        } catch (const std::system_error& e) {
            error = {OpenFailure::Unavailable,
                     std::string("no thread for the writes: ") + e.what()};
            prefs->closeAfterFailure();
            return nullptr;
        }
        return prefs;
    }

    ~SqlitePrefs() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (writer_.joinable()) writer_.join();
        closeWriteLogs();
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
        values_->setInt(key, value);
        enqueue(key, Value(value));
    }
    void setFloat(std::string_view key, float value) override {
        values_->setFloat(key, value);
        enqueue(key, Value(value));
    }
    void setString(std::string_view key, std::string_view value) override {
        values_->setString(key, value);
        enqueue(key, Value(std::string(value)));
    }

    bool isPending(std::string_view key) override {
        auto it = lastWrite_.find(key);
        return it != lastWrite_.end() && it->second > stored_.load(std::memory_order_acquire);
    }
    std::size_t pendingCount() override {
        const std::uint64_t stored = stored_.load(std::memory_order_acquire);
        return static_cast<std::size_t>(
            std::count_if(lastWrite_.begin(), lastWrite_.end(),
                          [&](const auto& kv) { return kv.second > stored; }));
    }
    std::string pendingReason() override {
        std::lock_guard lock(mutex_);
        return failing_ ? reason_ : std::string();
    }

    void flush() override {
        std::unique_lock lock(mutex_);
        const std::uint64_t ticket = ++flushesWanted_;
        wake_.notify_one();
        flushed_.wait(lock, [&] { return flushesDone_ >= ticket; });
    }

  private:
    SqlitePrefs(std::filesystem::path file, Notices* notices)
        : file_(std::move(file)), notices_(notices) {}

    // ---- open, on the caller's thread ----

    bool setUp(OpenError& error) {
        int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) return fail(error, rc);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);

        // Until the journal switch below nothing is written, so a file that turns out not to be
        // ours is moved aside exactly as it was found. The check is the first read of the
        // header: a file that is no database at all fails here.
        std::vector<std::string> check;
        rc = queryRows(db_, "PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return fail(error, rc);
        if (check.size() != 1 || check.front() != "ok") {
            error = {OpenFailure::NotADatabase, summariseCheck(check)};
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
                                escapedPath(file_), mode));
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
        if (!copyRows(db_, *values_, file_)) return fail(error, sqlite3_errcode(db_));
        sqlite3_wal_hook(db_, &SqlitePrefs::onWalCommit, this);
        return true;
    }

    // A prefs table made by something else (other columns, no unique key, a column our rows
    // cannot fill) is not ours.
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
        // Every insert would fail on a column that must be filled and has no default.
        std::vector<std::string> unfillable;
        rc = queryRows(db_,
                       "SELECT name FROM pragma_table_info('prefs') WHERE \"notnull\" AND "
                       "dflt_value IS NULL AND name NOT IN ('key', 'type', 'value')",
                       unfillable);
        if (rc != SQLITE_OK) {
            fail(error, rc);
            return false;
        }
        if (!unfillable.empty()) {
            error = {OpenFailure::NotADatabase,
                     fmt::format("unexpected prefs table: column \"{}\" must be filled and the "
                                 "game has nothing to put there",
                                 escaped(unfillable.front(), 60))};
            return false;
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

    // Opens both write logs and takes up what a killed run left in them: their records go to
    // the copy the game reads and are stored first.
    void openWriteLogs() {
        std::vector<Write> found;
        for (int i = 0; i < 2; ++i) {
            const auto path = withSuffix(file_, kWriteLogSuffixes[i]);
            logs_[i].fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (logs_[i].fd < 0) {
                logWarn(
                    fmt::format("Profile write log {} cannot be opened ({}); a write made "
                                "moments before the game is killed may be lost",
                                escapedPath(path), std::strerror(errno)));
                continue;
            }
            std::size_t end = 0;
            auto writes = decodeAll(readFile(logs_[i].fd), end);
            // Whatever follows the valid records is older than them; gone, it cannot be taken
            // for records of this run once the file is written over.
            if (ftruncate(logs_[i].fd, static_cast<off_t>(end)) != 0) {
                close(logs_[i].fd);
                logs_[i].fd = -1;
                logWarn(
                    fmt::format("Profile write log {} cannot be written ({}); a write made "
                                "moments before the game is killed may be lost",
                                escapedPath(path), std::strerror(errno)));
            }
            logs_[i].head = static_cast<off_t>(end);
            if (!writes.empty()) logs_[i].lastSeq = writes.back().seq;
            for (auto& w : writes) found.push_back(std::move(w));
        }
        std::sort(found.begin(), found.end(),
                  [](const Write& a, const Write& b) { return a.seq < b.seq; });
        if (!found.empty()) {
            logInfo(
                fmt::format("Profile database {}: storing {} writes the last run left in its "
                            "write log",
                            escapedPath(file_), found.size()));
            seq_ = found.back().seq;
        }
        // The file written last carries on; the other is written over once this one is stored.
        active_ = logs_[1].lastSeq > logs_[0].lastSeq ? 1 : 0;
        for (auto& w : found) {
            setValue(*values_, w.key, w.value);
            lastWrite_[w.key] = w.seq;
            queue_.push_back(std::move(w));
        }
    }

    void closeWriteLogs() {
        const bool allStored = carried_.empty() && queue_.empty();
        for (int i = 0; i < 2; ++i) {
            if (logs_[i].fd < 0) continue;
            // What is not stored yet must outlive a power cut after quitting too.
            if (!allStored) fdatasync(logs_[i].fd);
            close(logs_[i].fd);
            if (allStored) ::unlink(withSuffix(file_, kWriteLogSuffixes[i]).c_str());
        }
    }

    // ---- writes, on the frame thread ----

    void enqueue(std::string_view key, Value value) {
        Write w;
        w.key = std::string(key);
        w.value = std::move(value);
        bool wasIdle;
        {
            std::lock_guard lock(mutex_);
            w.seq = ++seq_;
            w.logged = appendToLog(w);
            wasIdle = queue_.empty();
            lastWrite_[w.key] = w.seq;
            queue_.push_back(std::move(w));
        }
        // The writer takes the whole queue when it wakes, so one wake per batch is enough.
        if (wasIdle) wake_.notify_one();
    }

    // Under mutex_. One write() into the page cache; no fsync.
    bool appendToLog(const Write& w) {
        WriteLog& log = logs_[active_];
        if (log.fd < 0) return false;
        encode(w, record_);
        const ssize_t n = pwrite(log.fd, record_.data(), record_.size(), log.head);
        if (n == static_cast<ssize_t>(record_.size())) {
            log.head += n;
            log.lastSeq = w.seq;
            logFailureReported_ = false;
            return true;
        }
        if (!logFailureReported_) {
            logFailureReported_ = true;
            logWarn(
                fmt::format("Profile write log {}: {}; until it can be written again a write "
                            "is only safe once the database holds it",
                            escapedPath(withSuffix(file_, kWriteLogSuffixes[active_])),
                            n < 0 ? std::strerror(errno) : "short write"));
        }
        return false;
    }

    // ---- the writer thread ----

    static int onWalCommit(void* self, sqlite3*, const char*, int walPages) {
        static_cast<SqlitePrefs*>(self)->walPages_ = walPages;
        return SQLITE_OK;
    }

    void run() {
        std::unique_lock lock(mutex_);
        bool writtenSinceCheckpoint = false;
        bool writtenThisTick = false;
        for (;;) {
            const bool idle = wake_.wait_for(lock, kTick, [&] {
                return stop_ || flushesWanted_ > flushesDone_ || (!queue_.empty() && !failing_);
            }) == false;
            // Writes streaming in are taken a millisecond's worth at a time: each take holds the
            // lock the frame thread needs, and a writer descheduled while holding it on a busy
            // machine would stall a frame.
            if (!idle && !failing_)
                wake_.wait_until(lock, lastTake_ + kTakeEvery,
                                 [&] { return stop_ || flushesWanted_ > flushesDone_; });
            lastTake_ = Clock::now();
            const bool stopping = stop_;
            const std::uint64_t flushTicket = flushesWanted_;
            const bool flushing = flushTicket > flushesDone_;
            const auto now = Clock::now();
            const bool anything = !queue_.empty() || !carried_.empty();
            bool attempt = anything;
            if (anything && failing_)
                attempt = stopping || flushing || now >= lastTry_ + kRetryEvery ||
                          (!queue_.empty() && now >= lastTry_ + kRetryOnWrite);
            if (attempt) {
                // Taken in O(1), so the frame thread never waits behind a long backlog.
                std::vector<Write> batch;
                batch.swap(carried_);
                std::deque<Write> taken;
                taken.swap(queue_);
                lock.unlock();
                const std::uint64_t last = coalesce(batch, taken);
                taken = {};
                int rc = SQLITE_OK;
                const bool ok = storeInChunks(batch, rc);
                lock.lock();
                lastTry_ = now;
                if (ok) {
                    // The notice changes before the writes show as stored, so whoever sees
                    // them stored sees the notice gone.
                    if (failing_) recovered(batch.size());
                    stored_.store(last, std::memory_order_release);
                    writtenSinceCheckpoint = writtenThisTick = true;
                    reuseWriteLogs(lock, last);
                } else {
                    carried_ = std::move(batch);
                    failed(rc);
                }
            }
            // A pause (a tick with no writes) is the moment to catch up with the WAL; so is a
            // flush, and a WAL that has grown.
            const bool paused = idle && !writtenThisTick;
            if (idle) writtenThisTick = false;
            if (writtenSinceCheckpoint &&
                (flushing || stopping || paused || walPages_ >= kCheckpointPages)) {
                lock.unlock();
                checkpoint();
                lock.lock();
                writtenSinceCheckpoint = false;
            }
            if (flushing) {
                flushesDone_ = flushTicket;
                flushed_.notify_all();
            }
            if (stopping) break;
        }
        if (!carried_.empty()) closingWithPending();
    }

    // Keeps the last write of each key, `more` being the newer: the database only needs a key's
    // latest value, so a write loop costs one row per batch. Returns the newest seq.
    static std::uint64_t coalesce(std::vector<Write>& batch, std::deque<Write>& more) {
        std::vector<Write> out;
        out.reserve(batch.size() + more.size());  // no reallocation: `at` views their keys
        std::unordered_map<std::string_view, std::size_t> at;
        std::uint64_t last = 0;
        auto add = [&](Write& w) {
            last = std::max(last, w.seq);
            if (auto it = at.find(w.key); it != at.end()) {
                Write& kept = out[it->second];
                kept.seq = w.seq;
                kept.value = std::move(w.value);
                kept.logged = w.logged;
                return;
            }
            out.push_back(std::move(w));
            at.emplace(out.back().key, out.size() - 1);
        };
        for (auto& w : batch) add(w);
        for (auto& w : more) add(w);
        batch = std::move(out);
        return last;
    }

    // Stores the batch, a chunk to a transaction, checkpointing between chunks once the WAL has
    // grown: on a nearly full disk a long backlog then fits in the space the database and a
    // small WAL need. True once all of it is stored.
    bool storeInChunks(const std::vector<Write>& batch, int& rc) {
        for (std::size_t done = 0; done < batch.size();) {
            const std::size_t n = std::min(kChunk, batch.size() - done);
            if (!store(batch, done, n, rc)) {
                // The WAL keeps its size once grown: copied back and cut to nothing it gives
                // its space to the database, which may be all the chunk needs.
                checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
                if (!store(batch, done, n, rc)) return false;
            }
            done += n;
            if (done < batch.size() && walPages_ >= kCheckpointPages) checkpoint();
        }
        return true;
    }

    // One transaction for a chunk. With the only writer being this thread, nothing
    // else can hold the lock but another process.
    bool store(const std::vector<Write>& batch, std::size_t from, std::size_t count, int& rc) {
        rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            storeError_ = fmt::format("{} (code {})", escaped(sqlite3_errmsg(db_)), rc);
            return false;
        }
        sqlite3_stmt* q = upsert_.get();
        for (std::size_t i = from; i < from + count; ++i) {
            const Write& w = batch[i];
            bindText(q, 1, w.key);
            bindText(q, 2, typeName(w.value));
            if (const int* i = std::get_if<int>(&w.value))
                sqlite3_bind_int64(q, 3, *i);
            else if (const float* f = std::get_if<float>(&w.value))
                sqlite3_bind_double(q, 3, static_cast<double>(*f));
            else
                bindText(q, 3, std::get<std::string>(w.value));
            rc = sqlite3_step(q);
            sqlite3_reset(q);
            if (rc != SQLITE_DONE) break;
            rc = SQLITE_OK;
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return true;
        storeError_ = fmt::format("{} (code {})", escaped(sqlite3_errmsg(db_)), rc);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    // Under mutex_. Everything up to `stored` is in the database, so a write log file holding
    // nothing newer may be written over from its start. The file not being written to is
    // emptied first, once all it holds is stored: were the active one written over while the
    // other still held old records, a killed run would replay those old values on top of newer
    // ones whose records are gone. Emptying it runs outside the lock; the frame thread only
    // ever writes to the active file.
    void reuseWriteLogs(std::unique_lock<std::mutex>& lock, std::uint64_t stored) {
        const int inactive = 1 - active_;
        if (logs_[inactive].lastSeq != 0) {
            if (logs_[inactive].lastSeq > stored) return;
            lock.unlock();
            const bool emptied = ftruncate(logs_[inactive].fd, 0) == 0;
            lock.lock();
            if (!emptied) return;
            logs_[inactive].head = 0;
            logs_[inactive].lastSeq = 0;
        }
        WriteLog& active = logs_[active_];
        if (seq_ == stored) {
            active.head = 0;  // all stored: start this file over
        } else if (active.head >= kWriteLogSwitchBytes) {
            active_ = inactive;
            logs_[inactive].head = 0;
        }
    }

    // Under mutex_: told once per stretch of failures, not once per write.
    void failed(int rc) {
        reason_ = storeError_;
        if (failing_ && rc == failedCode_) return;
        const bool first = !failing_;
        failing_ = true;
        failedCode_ = rc;
        logError(fmt::format(
            "Profile database {}: cannot store writes: {}; {} pending and tried again until "
            "they are stored",
            escapedPath(file_), reason_, values(carried_.size())));
        if (notices_ && first) notices_->show(kNoticeId, cannotSaveNotice(forThePlayer(rc)));
    }

    void recovered(std::size_t count) {
        failing_ = false;
        failedCode_ = 0;
        logInfo(
            fmt::format("Profile database {}: the pending writes are stored ({} in the last "
                        "batch); saving works again",
                        escapedPath(file_), count));
        if (notices_) notices_->show(kNoticeId, kSavedAgainNotice, kSavedAgainLasts);
    }

    void closingWithPending() {
        const auto kept = std::count_if(carried_.begin(), carried_.end(),
                                        [](const Write& w) { return w.logged; });
        logError(fmt::format(
            "Profile database {}: closing with {} not stored ({}); {} of them stay in the write "
            "log and are stored at the next start, {} lost",
            escapedPath(file_), values(carried_.size()), reason_, kept,
            static_cast<long>(carried_.size()) - kept));
    }

    void checkpoint(int mode = SQLITE_CHECKPOINT_PASSIVE) {
        // The only writer is this thread, so a passive checkpoint copies everything and the next
        // batch starts the WAL over. BUSY means another process is checkpointing it already.
        const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, nullptr, nullptr);
        walPages_ = 0;
        if (rc == SQLITE_OK || rc == SQLITE_BUSY) {
            checkpointFailing_ = false;
            return;
        }
        if (checkpointFailing_) return;
        checkpointFailing_ = true;
        logError(
            fmt::format("Profile database {}: checkpoint failed: {} (code {}); the writes "
                        "stay safe in the -wal file",
                        escapedPath(file_), escaped(sqlite3_errmsg(db_)), rc));
    }

    struct WriteLog {
        int fd = -1;
        off_t head = 0;             // where the next record goes
        std::uint64_t lastSeq = 0;  // the newest record it holds
    };

    const std::filesystem::path file_;
    Notices* const notices_;
    sqlite3* db_ = nullptr;  // the writer thread's once it runs
    Statement upsert_;
    std::thread writer_;

    // The frame thread's own.
    std::unique_ptr<PlayerPrefs> values_ = makeMemoryPrefs();
    std::map<std::string, std::uint64_t, std::less<>> lastWrite_;  // key -> seq of its last set

    std::atomic<std::uint64_t> stored_{0};  // every write up to this seq is in the database

    // The writer thread's own.
    int walPages_ = 0;
    bool checkpointFailing_ = false;
    Clock::time_point lastTry_{};
    Clock::time_point lastTake_{};
    std::string storeError_;  // what SQLite said of the last failed transaction

    std::mutex mutex_;  // guards everything below
    std::condition_variable wake_;
    std::condition_variable flushed_;
    bool stop_ = false;
    std::uint64_t seq_ = 0;
    std::deque<Write> queue_;     // written by the game, not yet taken by the writer
    std::vector<Write> carried_;  // taken, failed, to be tried again: one per key
    WriteLog logs_[2];
    int active_ = 0;
    std::string record_;
    bool logFailureReported_ = false;
    bool failing_ = false;
    int failedCode_ = 0;
    std::string reason_;
    std::uint64_t flushesWanted_ = 0;
    std::uint64_t flushesDone_ = 0;
};

// The profile could not be opened at all: the game carries on with what it could read, and
// every write stays pending, so tools and the player see that nothing is saved.
class UnsavedPrefs final : public PlayerPrefs {
  public:
    explicit UnsavedPrefs(std::string reason) : reason_(std::move(reason)) {}
    PlayerPrefs& values() { return *values_; }

    int getInt(std::string_view k, int f) override { return values_->getInt(k, f); }
    float getFloat(std::string_view k, float f) override { return values_->getFloat(k, f); }
    std::string getString(std::string_view k, std::string_view f) override {
        return values_->getString(k, f);
    }
    bool hasKey(std::string_view k) override { return values_->hasKey(k); }
    Type typeOf(std::string_view k) override { return values_->typeOf(k); }
    void setInt(std::string_view k, int v) override { values_->setInt(k, v), written(k); }
    void setFloat(std::string_view k, float v) override { values_->setFloat(k, v), written(k); }
    void setString(std::string_view k, std::string_view v) override {
        values_->setString(k, v), written(k);
    }
    bool isPending(std::string_view k) override { return written_.find(k) != written_.end(); }
    std::size_t pendingCount() override { return written_.size(); }
    std::string pendingReason() override { return written_.empty() ? std::string() : reason_; }
    void flush() override {}

  private:
    void written(std::string_view k) {
        if (written_.find(k) == written_.end()) written_.emplace(k);
    }
    std::string reason_;
    std::unique_ptr<PlayerPrefs> values_ = makeMemoryPrefs();
    std::set<std::string, std::less<>> written_;
};

// The write logs go too: their records belong to the old database.
constexpr std::string_view kSidecars[] = {"-wal", "-shm", "-journal", kWriteLogSuffixes[0],
                                          kWriteLogSuffixes[1]};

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
            error = fmt::format("moved the database to {} but not {}: {}", escapedPath(target),
                                escapedPath(sidecar), ec.message());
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
        const bool copied = rc == SQLITE_OK && copyRows(db, into, file);
        closeUntouched(db);
        if (copied) return;
    }
}

std::unique_ptr<PlayerPrefs> inMemoryInstead(const std::filesystem::path& file,
                                             std::string_view reason, bool keepContents,
                                             Notices* notices) {
    logError(
        fmt::format("Cannot use the profile database {} ({}); progress is kept in memory "
                    "for this run only and will not be saved",
                    escapedPath(file), escaped(reason, 400)));
    auto prefs = std::make_unique<UnsavedPrefs>(
        fmt::format("the profile database cannot be used: {}", escaped(reason, 400)));
    if (keepContents) copyReadableRows(file, prefs->values());
    if (notices)
        notices->show(kNoticeId,
                      "Progress cannot be saved: the profile cannot be written. "
                      "Nothing from this session will be kept.");
    return prefs;
}

}  // namespace

std::unique_ptr<PlayerPrefs> openProfilePrefs(const std::filesystem::path& file, Notices* notices) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    OpenError error;
    if (auto prefs = SqlitePrefs::open(file, notices, error)) return prefs;
    if (error.kind == OpenFailure::Unavailable)
        return inMemoryInstead(file, error.reason, true, notices);

    std::string moveError;
    const auto movedTo = moveAside(file, moveError);
    if (!movedTo) {
        return inMemoryInstead(
            file, fmt::format("{}; could not move it aside: {}", error.reason, moveError), false,
            notices);
    }
    logError(
        fmt::format("Profile database {} is not a valid database ({}); moved it to {} and "
                    "started a fresh profile",
                    escapedPath(file), escaped(error.reason, 400), escapedPath(*movedTo)));
    if (auto prefs = SqlitePrefs::open(file, notices, error)) return prefs;
    return inMemoryInstead(file, error.reason, false, notices);
}

}  // namespace cc
