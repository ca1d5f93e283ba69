#pragma once
// The desktop game: what app/main.cpp calls when it may open a window.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine.h"

namespace cc {
class Console;
}

namespace cc::render {

// The command line's window flags; unset fields keep the settings file's.
struct DesktopOptions {
    std::optional<bool> fullscreen;
    std::optional<int> width, height;
    std::string scene = "Splash";
    long frames = 0;                   // quit after this many; 0 runs until closed
    std::filesystem::path screenshot;  // PNG of the last frame, when set
    std::filesystem::path dataDir;     // F12 screenshots go to its screenshots/
    std::filesystem::path configDir;   // settings.json; empty: $XDG_CONFIG_HOME/citycruise
    // A console script to play in the window instead of the free game (--play);
    // `scene` is then loaded first only when not empty, and `frames` is unused.
    Console* console = nullptr;
    std::string script;
};

// Opens the window, loads the scene and plays. Returns no value, without
// touching the world, when no window can open (`why` says why); otherwise
// the process exit code.
std::optional<int> runDesktop(World& world, const DesktopOptions& options, std::string* why);

}  // namespace cc::render
