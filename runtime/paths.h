#pragma once

#include <filesystem>

namespace cc {

// The game's data folder (profile database, event log, logs, screenshots):
// $XDG_DATA_HOME/citycruise, or ~/.local/share/citycruise when XDG_DATA_HOME is unset or not an
// absolute path. Created if missing; a failure to create it is logged and the path still returned.
std::filesystem::path defaultDataDir();

}  // namespace cc
