#pragma once

#include <string>

#include "platform/log.h"
#include "temp_dir.h"

namespace cc::testing {

// Sends the developer log to a file for the life of the test, then back to stderr.
class LogCapture {
  public:
    LogCapture() : file_(dir_ / "test.log") { initLogging(file_, false); }
    ~LogCapture() { initLogging({}, true); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return readAll(file_); }

  private:
    TempDir dir_;
    std::filesystem::path file_;
};

}  // namespace cc::testing
