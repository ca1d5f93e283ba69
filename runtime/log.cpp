#include "platform/log.h"

#include <exception>
#include <memory>
#include <system_error>
#include <vector>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace cc {
namespace {

constexpr const char* kLoggerName = "citycruise";
constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";
// Keeps a few sessions of history without letting the log grow without bound.
constexpr std::size_t kMaxLogBytes = 5 * 1024 * 1024;
constexpr std::size_t kKeptLogFiles = 3;

std::shared_ptr<spdlog::logger> makeLogger(std::vector<spdlog::sink_ptr> sinks) {
    auto logger = std::make_shared<spdlog::logger>(kLoggerName, sinks.begin(), sinks.end());
    logger->set_pattern(kPattern);
    logger->set_level(spdlog::level::info);
    // Every line reaches the file at once, so a crash keeps the lines that led to it.
    logger->flush_on(spdlog::level::info);
    return logger;
}

spdlog::sink_ptr stderrSink() {
    return std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
}

std::shared_ptr<spdlog::logger> logger() {
    // The default logger until initLogging() runs: stderr only.
    static const bool installed = [] {
        spdlog::set_default_logger(makeLogger({stderrSink()}));
        return true;
    }();
    (void)installed;
    return spdlog::default_logger();
}

void write(spdlog::level::level_enum level, std::string_view message) {
    logger()->log(level, spdlog::string_view_t(message.data(), message.size()));
}

}  // namespace

void logInfo(std::string_view message) {
    write(spdlog::level::info, message);
}
void logWarn(std::string_view message) {
    write(spdlog::level::warn, message);
}
void logError(std::string_view message) {
    write(spdlog::level::err, message);
}

void initLogging(const std::filesystem::path& logFile, bool toStderr) {
    logger();  // make sure the stderr default exists before it is replaced
    std::vector<spdlog::sink_ptr> sinks;
    std::string fileError;
    if (!logFile.empty()) {
        std::error_code ec;
        if (logFile.has_parent_path())
            std::filesystem::create_directories(logFile.parent_path(), ec);
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                logFile.string(), kMaxLogBytes, kKeptLogFiles));
        } catch (const std::exception& e) {
            fileError = e.what();
        }
    }
    if (toStderr || sinks.empty()) sinks.push_back(stderrSink());
    spdlog::set_default_logger(makeLogger(std::move(sinks)));
    if (!fileError.empty())
        logError("Cannot write the log file " + logFile.string() + ": " + fileError);
}

}  // namespace cc
