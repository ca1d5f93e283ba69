/*
 * Appends JSON objects to a file, one timestamped line each. append() calls open() itself, so
 * callers need no set-up. The first attempt settles the outcome: later calls find either the open
 * stream or the failure mark and return at once.
 */
#include "runtime/jsonl_writer.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

namespace cc {

JsonlWriter::JsonlWriter(std::filesystem::path file) : file_(std::move(file)) {}

JsonlWriter::~JsonlWriter() {
    if (out_) std::fclose(out_);
}

bool JsonlWriter::open() {
    if (out_) return true;
    if (openFailed_) return false;
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // Append mode keeps the lines already in the file; "e" sets close-on-exec, so programs started
    // later do not inherit the descriptor.
    out_ = std::fopen(file_.c_str(), "ae");
    openFailed_ = out_ == nullptr;
    return out_ != nullptr;
}

bool JsonlWriter::append(nlohmann::ordered_json line) {
    if (!open()) return false;
    line["timestamp"] = utcTimestampNow();
    // Replace rather than throw on text that is not valid UTF-8.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    // Flushed per line so a crash loses none that was written.
    return std::fwrite(text.data(), 1, text.size(), out_) == text.size() && std::fflush(out_) == 0;
}

std::string utcTimestampNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part strftime cannot print: 1700000000007 ms leaves 7, padded to "007".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", text, millis);
}

}  // namespace cc
