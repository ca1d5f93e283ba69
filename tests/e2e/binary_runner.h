#pragma once
// Runs the game binary as a player's shell would, capturing what it prints.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace cc::test {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs without a display, so the binary takes its headless path even when the
// tests run inside a desktop session or under Xvfb. `env` adds env(1) arguments.
inline RunResult runGame(const std::string& arguments, const std::string& env = "") {
    RunResult r;
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + env + " " +
                                std::string(CITYCRUISE_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string scriptPath(const std::string& name) {
    return std::string(CITYCRUISE_SCRIPTS) + "/" + name;
}

}  // namespace cc::test
