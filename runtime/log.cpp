#include "platform/log.h"

#include <ctime>
#include <exception>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace cc {
namespace {

constexpr const char* kLoggerName = "citycruise";
// %* is the message with its control characters escaped (see EscapedMessage).
constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %*";

// The message as one line of plain text: a name or URL holding a newline or a terminal
// escape can neither start a fake log line nor steer the terminal showing the log.
class EscapedMessage : public spdlog::custom_flag_formatter {
  public:
    void format(const spdlog::details::log_msg& msg, const std::tm&,
                spdlog::memory_buf_t& dest) override {
        const std::string text = escapeLogText({msg.payload.data(), msg.payload.size()});
        dest.append(text.data(), text.data() + text.size());
    }
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return spdlog::details::make_unique<EscapedMessage>();
    }
};
// Keeps a few sessions of history without letting the log grow without bound.
constexpr std::size_t kMaxLogBytes = 5 * 1024 * 1024;
constexpr std::size_t kKeptLogFiles = 3;

std::shared_ptr<spdlog::logger> makeLogger(std::vector<spdlog::sink_ptr> sinks) {
    auto logger = std::make_shared<spdlog::logger>(kLoggerName, sinks.begin(), sinks.end());
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    formatter->add_flag<EscapedMessage>('*').set_pattern(kPattern);
    logger->set_formatter(std::move(formatter));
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

std::string escapeLogText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c == 0xc2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // U+0080..U+009F, the C1 controls (CSI among them), written in UTF-8.
            const auto d = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += kHex[d >> 4];
            out += kHex[d & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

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
