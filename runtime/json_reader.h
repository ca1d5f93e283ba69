#pragma once
// Strict reading of the game's JSON settings and catalogues: every entry is
// checked, unknown ones are refused, and the first problem is kept as an
// error naming the file and the entry (never the value, which may be a key).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace cc {

using Json = nlohmann::json;

// A settings or catalogue file's text; on failure `error` names the file.
inline std::optional<std::string> readSettingsFile(const std::filesystem::path& file,
                                                   std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The document in `text`; on a syntax error `error` names the file, the line and the column.
inline std::optional<Json> parseJsonDocument(const std::string& text, const std::string& source,
                                             std::string& error) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // `byte` counts from 1 and points at the character where reading stopped.
        const size_t upto = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < upto; ++i) {
            if (text[i] == '\n')
                ++line, column = 1;
            else
                ++column;
        }
        // The library's own words for what went wrong, without its prefix and position.
        std::string why = e.what();
        if (const size_t colon = why.find(": ", why.find("parse error")); colon != why.npos)
            why = why.substr(colon + 2);
        error = source + ": not valid JSON at line " + std::to_string(line) + ", column " +
                std::to_string(column) + ": " + why;
        return std::nullopt;
    } catch (const Json::exception& e) {
        // A number too large for a double (1e999): the library gives no position for it.
        std::string why = e.what();
        if (const size_t bracket = why.find("] "); bracket != why.npos)
            why = why.substr(bracket + 2);
        error = source + ": not valid JSON: " + why;
        return std::nullopt;
    }
}

// Reads one object of the file; the first problem wins and names its entry.
class JsonReader {
  public:
    JsonReader(const std::string& source, std::string& error) : source_(source), error_(error) {}

    bool fail(const std::string& entry, const std::string& what) {
        if (error_.empty()) error_ = source_ + ": entry \"" + entry + "\" " + what;
        return false;
    }
    bool ok() const { return error_.empty(); }

    // `j` must be an object holding only `known` entries.
    bool object(const Json& j, const std::string& path, std::initializer_list<const char*> known) {
        if (!j.is_object()) return fail(path.empty() ? "(top level)" : path, "must be an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool isKnown = false;
            for (const char* k : known) isKnown = isKnown || it.key() == k;
            if (!isKnown) return fail(join(path, it.key()), "is not a known setting");
        }
        return true;
    }

    void text(const Json& j, const std::string& path, const char* key, std::string& out,
              bool required) {
        if (!ok()) return;
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) fail(join(path, key), "is missing");
            return;
        }
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            fail(join(path, key), "must be a non-empty text");
            return;
        }
        out = it->get<std::string>();
    }

    void number(const Json& j, const std::string& path, const char* key, double& out, double lo,
                double hi) {
        if (!ok()) return;
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
            std::ostringstream range;
            range << "must be a number from " << lo << " to " << hi;
            fail(join(path, key), range.str());
            return;
        }
        out = it->get<double>();
    }

    void integer(const Json& j, const std::string& path, const char* key, int& out, int lo, int hi,
                 bool required = false) {
        if (!ok()) return;
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) fail(join(path, key), "is missing");
            return;
        }
        if (!wholeNumberIn(*it, lo, hi)) {
            fail(join(path, key),
                 "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return;
        }
        out = it->get<int>();
    }

    void flag(const Json& j, const std::string& path, const char* key, bool& out) {
        if (!ok()) return;
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_boolean()) {
            fail(join(path, key), "must be true or false");
            return;
        }
        out = it->get<bool>();
    }

    // A whole number from lo to hi, read at its full width: 4294967297 is not 1, nor is
    // 18446744073709551615 -1.
    static bool wholeNumberIn(const Json& j, long long lo, long long hi) {
        if (j.is_number_unsigned())
            return hi >= 0 && j.get<unsigned long long>() <= static_cast<unsigned long long>(hi) &&
                   (lo <= 0 || j.get<unsigned long long>() >= static_cast<unsigned long long>(lo));
        return j.is_number_integer() && j.get<long long>() >= lo && j.get<long long>() <= hi;
    }

    static std::string join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

  private:
    const std::string& source_;
    std::string& error_;
};

}  // namespace cc
