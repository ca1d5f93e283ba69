/*
 * Chooses the folder that game data is read from. The sources are gathered first, then tried in
 * order, and each rejected folder is kept with its reason so that the error text can list them.
 * Gathering is apart from choosing, so the choice can be run on any set of sources. The
 * process-wide result is worked out on first use and kept.
 */
#include "runtime/content_dir.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace cc {
namespace {

namespace fs = std::filesystem;

// Usable: a folder whose listing can be read. What is inside is the catalogues' business:
// they name the file that is missing or wrong.
std::optional<std::string> whyUnusable(const fs::path& dir) {
    // The error_code overloads report through ec instead of throwing. A path that cannot be
    // examined makes exists return false and so reads as "missing"; opening the listing is what
    // tests read permission.
    std::error_code ec;
    if (!fs::exists(dir, ec)) return "missing";
    if (!fs::is_directory(dir, ec)) return "not a folder";
    fs::directory_iterator listing(dir, ec);
    if (ec) return "unreadable: " + ec.message();
    return std::nullopt;
}

bool isInside(const fs::path& file, const fs::path& folder) {
    // An empty folder has no components to differ and would match every file.
    if (folder.empty()) return false;
    const fs::path f = file.lexically_normal(), d = folder.lexically_normal();
    // Paths are compared by component, so /a/build2/app is not inside /a/build, as a plain text
    // prefix would suggest. Symbolic links are not resolved.
    auto [end, _] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
    return end == d.end();
}

}  // namespace

std::string ContentDirLookup::error() const {
    std::string text = "no readable game data folder; tried:";
    for (size_t i = 0; i < tried.size(); ++i) text += (i ? ", " : " ") + tried[i];
    return text;
}

ContentDirLookup findContentDir(const ContentDirSources& s) {
    ContentDirLookup lookup;
    auto consider = [&](const fs::path& dir, const char* what) {
        if (auto why = whyUnusable(dir)) {
            lookup.tried.push_back(dir.string() + " (" + what + ", " + *why + ")");
            return false;
        }
        lookup.found = dir;
        return true;
    };
    if (s.overrideDir) {
        consider(*s.overrideDir, "CITYCRUISE_CONTENT_DIR");
        // Returned whether or not the override was usable, so a wrong one never falls through to
        // the other folders.
        return lookup;
    }
    // For /opt/x/bin/app and ../share/y this tries /opt/x/share/y. An empty program path is
    // skipped, as the result would depend on the working directory.
    if (!s.executable.empty() &&
        consider((s.executable.parent_path() / s.installRelative).lexically_normal(),
                 "beside the program"))
        return lookup;
    if (isInside(s.executable, s.buildTree)) consider(s.sourceContent, "source tree");
    return lookup;
}

ContentDirSources currentContentDirSources() {
    ContentDirSources s;
    // A variable set to an empty string counts as not set.
    if (const char* dir = std::getenv("CITYCRUISE_CONTENT_DIR"); dir && *dir) s.overrideDir = dir;
    std::error_code ec;
    // On failure the path comes back empty, which rules out both the installed folder and the
    // source tree.
    s.executable = fs::read_symlink("/proc/self/exe", ec);
    s.installRelative = CITYCRUISE_INSTALL_CONTENT_RELATIVE;
    s.buildTree = CITYCRUISE_BINARY_DIR;
    s.sourceContent = fs::path(CITYCRUISE_SOURCE_DIR) / "content" / "data";
    return s;
}

const ContentDirLookup& contentDirLookup() {
    static const ContentDirLookup lookup = findContentDir(currentContentDirSources());
    return lookup;
}

fs::path contentDir() {
    const ContentDirLookup& lookup = contentDirLookup();
    if (lookup.found) return *lookup.found;
    // Reached when nothing was usable: the path returned here has not passed the check.
    const ContentDirSources s = currentContentDirSources();
    return s.overrideDir ? *s.overrideDir : s.sourceContent;
}

}  // namespace cc
