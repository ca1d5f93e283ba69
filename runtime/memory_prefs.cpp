/*
 * Keeps player preferences in memory only, in one ordered map from key to a value that is an int,
 * a float or a string. The setters go through set() and the numeric getters through get(), so a
 * key holds one value of one type, and a write of another type replaces both. A read gives the
 * caller's fallback when the key is absent or holds another type.
 */
#include <map>
#include <string>
#include <variant>

#include "platform/prefs.h"

namespace cc {
namespace {

class MemoryPrefs final : public PlayerPrefs {
  public:
    int getInt(std::string_view key, int fallback) override { return get<int>(key, fallback); }
    float getFloat(std::string_view key, float fallback) override {
        return get<float>(key, fallback);
    }
    std::string getString(std::string_view key, std::string_view fallback) override {
        auto it = values_.find(key);
        if (it == values_.end() || !std::holds_alternative<std::string>(it->second))
            return std::string(fallback);
        return std::get<std::string>(it->second);
    }
    void setInt(std::string_view key, int value) override { set(key, value); }
    void setFloat(std::string_view key, float value) override { set(key, value); }
    void setString(std::string_view key, std::string_view value) override {
        set(key, std::string(value));
    }
    bool hasKey(std::string_view key) override { return values_.find(key) != values_.end(); }
    Type typeOf(std::string_view key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return Type::None;
        // Same order as the alternatives of Value.
        constexpr Type types[] = {Type::Int, Type::Float, Type::String};
        // A stored float has index 1, which picks Type::Float; adding or moving an alternative of
        // Value means changing this table too.
        return types[it->second.index()];
    }
    void flush() override {}

  private:
    using Value = std::variant<int, float, std::string>;

    // No conversion between types: getFloat on a key written by setInt(key, 3) gives the fallback,
    // not 3.0.
    template <class T>
    T get(std::string_view key, T fallback) const {
        auto it = values_.find(key);
        if (it == values_.end() || !std::holds_alternative<T>(it->second)) return fallback;
        return std::get<T>(it->second);
    }

    void set(std::string_view key, Value value) {
        auto it = values_.find(key);
        if (it == values_.end())
            values_.emplace(std::string(key), std::move(value));
        else
            it->second = std::move(value);
    }

    // std::less<> lets find() compare a string_view directly, so a lookup builds no temporary
    // string.
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace

std::unique_ptr<PlayerPrefs> makeMemoryPrefs() {
    return std::make_unique<MemoryPrefs>();
}

}  // namespace cc
