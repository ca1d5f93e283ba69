#pragma once
// Window settings: $XDG_CONFIG_HOME/citycruise/settings.json, written with
// the defaults on the first run and otherwise only read. Command-line flags
// override a field for one run (DesktopOptions), never in the file.
//
//   { "fullscreen": false, "width": 1280, "height": 720, "vsync": true,
//     "pauseOnFocusLoss": false, "alwaysShowControls": false }
//
// Every field is optional. A field of the wrong type or out of range is
// reported in the log and left at its default; so is a file that is not JSON,
// which is then left as it is for the player to fix.
#include <filesystem>
#include <optional>
#include <string>

namespace cc::render {

struct WindowSettings {
    bool fullscreen = false;  // desktop-sized borderless window
    int width = 1280;         // windowed size, screen pixels
    int height = 720;
    bool vsync = true;
    // Unset leaves the choice to the input layer's key map.
    std::optional<bool> pauseOnFocusLoss;
    // The on-screen driving buttons stay on while driving by keys or a pad
    // (otherwise they fade until the mouse or a finger moves).
    bool alwaysShowControls = false;

    static constexpr int kMinSize = 320;
    static constexpr int kMaxSize = 16384;
};

// Reads `file`; `problems` (if given) collects one line per rejected part.
WindowSettings loadWindowSettings(const std::filesystem::path& file,
                                  std::string* problems = nullptr);
// Writes atomically (temporary file, then rename); false on failure.
bool saveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings);
// Loads the file in the config folder, creating it with the defaults when missing.
WindowSettings loadOrCreateWindowSettings(const std::filesystem::path& configFolder);

// "1280x720" into width and height, each within the settings' bounds.
bool parseWindowSize(const std::string& text, int& width, int& height);

}  // namespace cc::render
