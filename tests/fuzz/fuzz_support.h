#pragma once
// What every fuzz target shares: the developer log kept off the terminal.
#include <unistd.h>
#include <filesystem>
#include <string>

#include "platform/log.h"

namespace cc::fuzz {

// A private folder for this fuzzing process.
inline const std::filesystem::path& workDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("citycruise-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Log lines go to a bounded file, not to the fuzzer's output.
inline void quietLog() {
    static const bool done = [] {
        initLogging(workDir() / "fuzz.log", false);
        return true;
    }();
    (void)done;
}

}  // namespace cc::fuzz
