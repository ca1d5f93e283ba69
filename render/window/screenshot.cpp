/*
 * Reads the back buffer into memory, turns it upright and writes it as a PNG, with a separate
 * helper that picks a file name not yet taken.
 */
#include "render/window/screenshot.h"

#include <cstring>
#include <ctime>

#include <stb_image_write.h>

#include "platform/log.h"
#include "render/gl/gl.h"

namespace cc::render {

namespace fs = std::filesystem;

std::vector<std::uint8_t> flipRows(const std::vector<std::uint8_t>& rgb, int width, int height) {
    std::vector<std::uint8_t> out(rgb.size());
    const std::size_t row = std::size_t(width) * 3;
    // With 3 rows, output row 0 comes from source row 2, row 1 stays and row 2 comes from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[std::size_t(y) * row], &rgb[std::size_t(height - 1 - y) * row], row);
    return out;
}

bool saveScreenshot(const fs::path& file, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
    // The default alignment of 4 pads each row: 5 pixels are 15 bytes but would take 16,
    // overrunning the tightly sized buffer and skewing the picture.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    const auto top = flipRows(rgb, width, height);
    // A failure to create the folder is not reported here; the PNG write then fails and logs it.
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.c_str(), width, height, 3, top.data(), width * 3)) {
        logError("cannot write the screenshot " + file.string());
        return false;
    }
    logInfo("screenshot saved to " + file.string());
    return true;
}

fs::path screenshotPath(const fs::path& dataDir, std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path folder = dataDir / "screenshots";
    fs::path file = folder / ("citycruise-" + std::string(stamp) + ".png");
    std::error_code ec;
    // An error while checking makes exists() return false, which ends the search with the current
    // name.
    for (int n = 2; fs::exists(file, ec); ++n)
        file = folder / ("citycruise-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace cc::render
