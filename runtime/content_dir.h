#pragma once
// Where the shipped catalogues and settings live. An installed copy reads them beside its
// binary (bin/../share/citycruise); a run from the build tree reads the source folder; the
// CITYCRUISE_CONTENT_DIR environment variable points a developer's run anywhere.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cc {

struct ContentDirSources {
    std::optional<std::filesystem::path> overrideDir;  // from the environment, when set
    std::filesystem::path executable;                  // this program's own path
    std::filesystem::path installRelative;             // from the binary's folder to the data
    std::filesystem::path buildTree;                   // the build folder of this program
    std::filesystem::path sourceContent;               // the source tree's content/data
};

struct ContentDirLookup {
    std::optional<std::filesystem::path> found;
    std::vector<std::string> tried;  // each folder looked at, with why it was passed over

    // "no readable game data folder; tried: …" for the command line.
    std::string error() const;
};

// The first usable folder: the override alone when it is set (a wrong override is an error,
// not a reason to read something else); otherwise beside the binary, then the source tree,
// but only for a program that runs from inside its build folder.
ContentDirLookup findContentDir(const ContentDirSources& sources);

// This program's sources: its environment, /proc/self/exe and the folders it was built with.
ContentDirSources currentContentDirSources();

// The folder this run uses, looked up once. When none is usable, the first folder tried (so
// file errors name a real place); the command line checks the lookup before anything else.
const ContentDirLookup& contentDirLookup();
std::filesystem::path contentDir();

}  // namespace cc
