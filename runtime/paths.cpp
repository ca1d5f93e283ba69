/*
 * Picks the per-user data folder from the environment, falling back to the home directory, and
 * creates it before returning its path.
 */
#include "runtime/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/log.h"

namespace cc {
namespace {

std::filesystem::path homeDir() {
    // An empty HOME counts as unset; the password entry is tried next, then the temporary folder.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::temp_directory_path();
}

}  // namespace

std::filesystem::path defaultDataDir() {
    std::filesystem::path base;
    // XDG treats a relative value as invalid: it must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else
        base = homeDir() / ".local" / "share";
    std::filesystem::path dir = base / "citycruise";
    std::error_code ec;
    // The error code overload reports failure through ec instead of throwing.
    std::filesystem::create_directories(dir, ec);
    if (ec) logError("Cannot create the data folder " + dir.string() + ": " + ec.message());
    return dir;
}

}  // namespace cc
