#pragma once
// The window the render tests draw into: hidden, no vsync, its settings and data in a
// scratch folder so no test touches the player's.
#include <filesystem>

#include "render/window/game_window.h"

namespace cc::testing {

inline render::WindowOptions hiddenWindowOptions(int width, int height,
                                                 const std::filesystem::path& scratch) {
    render::WindowOptions o;
    o.settings.width = width;
    o.settings.height = height;
    o.settings.vsync = false;
    o.hidden = true;
    o.dataDir = scratch / "data";
    o.configDir = scratch / "config";
    return o;
}

}  // namespace cc::testing
