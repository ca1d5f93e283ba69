#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace cc {

// The developer log: free text for whoever reads the log file, never shown to the player.
// Safe to call from any thread.
void logInfo(std::string_view message);
void logWarn(std::string_view message);
void logError(std::string_view message);

// Every message is written as one line: control characters are escaped (\n, \r, \t, \x1b,
// \u009b), so text from outside (a URL, a name) can never fake a log line. This is the escape.
std::string escapeLogText(std::string_view text);

// Sends the log to `logFile` (appended, parent folders created) and, when `toStderr` is set, to
// stderr as well. An empty path logs to stderr only. Until this is called everything goes to
// stderr. If the file cannot be opened the error is logged and stderr is kept.
void initLogging(const std::filesystem::path& logFile, bool toStderr);

}  // namespace cc
