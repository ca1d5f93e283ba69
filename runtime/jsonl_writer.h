#pragma once
// Appends JSON objects to a file, one a line, for the desktop's stand-ins of
// the analytics services.
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace cc {

// Opens the file, and makes its folders, on first use, so an unused writer
// leaves no file. An open that failed is not retried.
class JsonlWriter {
  public:
    explicit JsonlWriter(std::filesystem::path file);
    ~JsonlWriter();
    JsonlWriter(const JsonlWriter&) = delete;
    JsonlWriter& operator=(const JsonlWriter&) = delete;

    const std::filesystem::path& path() const { return file_; }
    // True once the file is open.
    bool open();
    bool openFailed() const { return openFailed_; }
    // Stamps `line` with the time ("timestamp", last) and writes it. False if
    // it could not be written.
    bool append(nlohmann::ordered_json line);

  private:
    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    bool openFailed_ = false;
};

// UTC with milliseconds, e.g. "2026-12-23T04:48:00.123Z".
std::string utcTimestampNow();

}  // namespace cc
