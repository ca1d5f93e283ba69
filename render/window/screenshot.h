#pragma once
// Screenshots: the frame as drawn, read back before the buffer swap.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace cc::render {

// Reads `width` x `height` pixels of the bound framebuffer (GL rows run
// bottom up) and writes them as an RGB PNG, creating the folder. False, with
// a log line, when the file cannot be written.
bool saveScreenshot(const std::filesystem::path& file, int width, int height);

// GL's bottom-up RGB rows into top-down rows.
std::vector<std::uint8_t> flipRows(const std::vector<std::uint8_t>& rgb, int width, int height);

// DATA/screenshots/citycruise-YYYYMMDD-HHMMSS.png (local time), with -2, -3...
// added while that name is taken.
std::filesystem::path screenshotPath(const std::filesystem::path& dataDir,
                                     std::chrono::system_clock::time_point when);

}  // namespace cc::render
