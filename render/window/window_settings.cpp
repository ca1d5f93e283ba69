/*
 * Reads and writes the window settings as JSON and parses a size given as text. Loading starts
 * from the defaults and replaces a field only when its value passes the checks, so a bad field
 * costs just itself. Complaints are gathered in a string, which loadOrCreateWindowSettings() logs
 * as one warning. Saving fills a temporary file first and then renames it over the real one.
 */
#include "render/window/window_settings.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace cc::render {

namespace fs = std::filesystem;

namespace {

// Lines are joined without a trailing newline, and an empty string means that nothing was
// rejected. A null pointer drops the complaint.
void note(std::string* problems, const std::string& line) {
    if (!problems) return;
    if (!problems->empty()) *problems += "\n";
    *problems += line;
}

void readBool(const nlohmann::json& j, const char* key, bool& out, std::string* problems) {
    if (!j.contains(key)) return;
    if (j[key].is_boolean())
        out = j[key].get<bool>();
    else
        note(problems, std::string(key) + ": expected true or false");
}

void readSize(const nlohmann::json& j, const char* key, int& out, std::string* problems) {
    if (!j.contains(key)) return;
    const auto& v = j[key];
    // The range is checked on a long long because narrowing first could let a bad value in:
    // 4294968576 cut to 32 bits is 1280.
    if (v.is_number_integer() && v.get<long long>() >= WindowSettings::kMinSize &&
        v.get<long long>() <= WindowSettings::kMaxSize)
        out = v.get<int>();
    else
        note(problems, std::string(key) + ": expected a whole number from " +
                           std::to_string(WindowSettings::kMinSize) + " to " +
                           std::to_string(WindowSettings::kMaxSize));
}

}  // namespace

WindowSettings loadWindowSettings(const fs::path& file, std::string* problems) {
    WindowSettings s;
    std::ifstream in(file);
    if (!in) return s;
    // The last argument turns exceptions off; malformed text yields a discarded value, tested
    // next.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        note(problems, "not a JSON object");
        return s;
    }
    readBool(j, "fullscreen", s.fullscreen, problems);
    readSize(j, "width", s.width, problems);
    readSize(j, "height", s.height, problems);
    readBool(j, "vsync", s.vsync, problems);
    readBool(j, "alwaysShowControls", s.alwaysShowControls, problems);
    // Read through a temporary so that a rejected value leaves the optional unset, rather than set
    // to false. The private string tells the two cases apart even when the caller passed no
    // problems.
    if (j.contains("pauseOnFocusLoss")) {
        bool pause = false;
        std::string local;
        readBool(j, "pauseOnFocusLoss", pause, &local);
        if (local.empty())
            s.pauseOnFocusLoss = pause;
        else
            note(problems, local);
    }
    return s;
}

bool saveWindowSettings(const fs::path& file, const WindowSettings& s) {
    nlohmann::json j{{"fullscreen", s.fullscreen},
                     {"width", s.width},
                     {"height", s.height},
                     {"vsync", s.vsync},
                     {"alwaysShowControls", s.alwaysShowControls}};
    if (s.pauseOnFocusLoss) j["pauseOnFocusLoss"] = *s.pauseOnFocusLoss;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The temporary file sits beside the target, so the rename stays within one folder and readers
    // never meet a half-written file.
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return false;
        out << j.dump(2) << "\n";
        // Buffered data may fail only when it reaches the disk, so it is flushed before the stream
        // is tested. The block closes the file before the rename.
        out.flush();
        if (!out) return false;
    }
    fs::rename(temp, file, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

WindowSettings loadOrCreateWindowSettings(const fs::path& folder) {
    const fs::path file = folder / "settings.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        const WindowSettings defaults;
        if (!saveWindowSettings(file, defaults))
            logWarn("cannot write " + file.string() + ": using the default window settings");
        return defaults;
    }
    std::string problems;
    WindowSettings s = loadWindowSettings(file, &problems);
    if (!problems.empty()) logWarn(file.string() + ": " + problems);
    return s;
}

// For "1280x720" the separator is at index 4, leaving "1280" and "720" to check.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto number = [](std::string_view part, int& out) {
        const auto* end = part.data() + part.size();
        auto [ptr, ec] = std::from_chars(part.data(), end, out);
        // Requiring ptr to reach the end rejects trailing text: in "1280x720x1" the second part
        // stops at its own x and fails.
        return ec == std::errc() && ptr == end && out >= WindowSettings::kMinSize &&
               out <= WindowSettings::kMaxSize;
    };
    int w = 0, h = 0;
    const std::string_view all(text);
    if (!number(all.substr(0, x), w) || !number(all.substr(x + 1), h)) return false;
    // Written only after both parts pass, so a failed parse leaves the caller's values alone.
    width = w, height = h;
    return true;
}

}  // namespace cc::render
