// Fuzz target: stored preference rows. The input is turned into rows of the profile's
// `prefs` table, written with SQLite itself, then read back through PlayerPrefs as the
// game would: no row, however odd its types, may crash the reader.
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Reads the fuzz input a piece at a time; past its end everything reads as empty.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t byte() { return size ? (--size, *data++) : 0; }
    std::string text() {
        const std::size_t n = std::min<std::size_t>(byte() % 24, size);
        std::string s(reinterpret_cast<const char*>(data), n);
        data += n, size -= n;
        return s;
    }
    std::int64_t integer() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = v << 8 | byte();
        return std::int64_t(v);
    }
};

// One value in any of SQLite's storage classes; type names the game writes come often.
void bindValue(sqlite3_stmt* stmt, int index, Bytes& in) {
    static const char* const kTypes[] = {"int", "float", "string", "Int", ""};
    switch (in.byte() % 7) {
        case 0:
            sqlite3_bind_null(stmt, index);
            break;
        case 1:
            sqlite3_bind_int64(stmt, index, in.integer());
            break;
        case 2: {
            const std::int64_t bits = in.integer();
            double d;
            static_assert(sizeof d == sizeof bits);
            std::memcpy(&d, &bits, sizeof d);
            sqlite3_bind_double(stmt, index, d);
            break;
        }
        case 3: {
            const std::string s = in.text();
            sqlite3_bind_blob(stmt, index, s.data(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case 4:
            sqlite3_bind_text(stmt, index, kTypes[in.byte() % 5], -1, SQLITE_STATIC);
            break;
        default: {
            const std::string s = in.text();
            sqlite3_bind_text(stmt, index, s.data(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cc::fuzz::quietLog();
    namespace fs = std::filesystem;
    const fs::path dir = cc::fuzz::workDir() / "prefs";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "profile.db";
    // The game makes the file and its table; whatever columns it has, the rows fill them.
    {
        auto prefs = cc::openProfilePrefs(file);
        prefs->setInt("coins", 1);
        prefs->flush();
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    int columns = 0;
    {
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &info, nullptr);
        while (sqlite3_step(info) == SQLITE_ROW) ++columns;
        sqlite3_finalize(info);
    }
    if (columns == 0) std::abort();
    std::string insert = "INSERT OR REPLACE INTO prefs VALUES(?";
    for (int i = 1; i < columns; ++i) insert += ", ?";
    insert += ")";
    Bytes in{data, size};
    std::vector<std::string> keys = {"coins"};
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr) != SQLITE_OK) std::abort();
    for (int row = 0; row < 16 && in.size; ++row) {
        // The first column is the key: mostly text, so the game can ask for it by name.
        const std::string key = in.text();
        if (in.byte() % 8)
            sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        else
            bindValue(stmt, 1, in);
        keys.push_back(key);
        for (int c = 2; c <= columns; ++c) bindValue(stmt, c, in);
        sqlite3_step(stmt);  // a constraint may refuse the row: so may a damaged file
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    auto prefs = cc::openProfilePrefs(file);
    for (const std::string& key : keys) {
        const auto type = prefs->typeOf(key);
        const bool has = prefs->hasKey(key);
        if (has != (type != cc::PlayerPrefs::Type::None)) std::abort();
        (void)prefs->getInt(key, 7);
        (void)prefs->getFloat(key, 7.0f);
        (void)prefs->getString(key, "fallback");
    }
    prefs->setString("after", "read");  // still writable after reading whatever was there
    if (prefs->getString("after") != "read") std::abort();
    prefs->flush();
    return 0;
}
