#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace cc {

class Notices;

// The player's persistent key-value store. Each value keeps the type it was written with;
// reading a key as another type, or a key that was never written, yields the fallback.
class PlayerPrefs {
  public:
    enum class Type { None, Int, Float, String };

    virtual ~PlayerPrefs() = default;
    virtual int getInt(std::string_view key, int fallback = 0) = 0;
    virtual float getFloat(std::string_view key, float fallback = 0.0f) = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = {}) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool hasKey(std::string_view key) = 0;
    // The type the key was last written with; None when absent. For tools such as the console.
    virtual Type typeOf(std::string_view key) = 0;

    // A set returns at once. A write the store cannot take yet (a full disk, say) stays pending
    // and is retried until it lands; reads see it meanwhile. These say what is still pending.
    virtual bool isPending(std::string_view /*key*/) { return false; }
    virtual std::size_t pendingCount() { return 0; }
    // Why writes are pending; empty when none are.
    virtual std::string pendingReason() { return {}; }

    // Waits until every write so far is stored, or has been tried once more and failed, then
    // moves the stored ones into the database file. For pauses, quitting and tools, not frames.
    virtual void flush() = 0;
};

// For tests and throwaway runs: nothing is kept and nothing is ever pending.
std::unique_ptr<PlayerPrefs> makeMemoryPrefs();

// Opens (creating if needed) the profile database at `file`. A file that is not a valid database
// is moved aside to a dated name (e.g. profile.db.corrupt-20261223-044800), a clear line is
// logged, and a fresh store is started; nothing is deleted. A location that cannot be opened or
// written is logged as an error and served by an in-memory store for the rest of the run, whose
// writes all stay pending. A row of an unknown type or a value its type cannot hold reads as
// absent (logged once) and is left as it is until the game writes that key.
//
// While writes cannot be stored, `notices` (if given) shows the player so, and says when they
// can be again.
std::unique_ptr<PlayerPrefs> openProfilePrefs(const std::filesystem::path& file,
                                              Notices* notices = nullptr);

}  // namespace cc
