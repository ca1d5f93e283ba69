// Screenshot files: rows flipped out of GL's order, names that never overwrite.
#include <gtest/gtest.h>

#include <fstream>

#include "render/window/screenshot.h"
#include "tests/platform/temp_dir.h"

namespace cc::render {
namespace {

TEST(Screenshot, RowsComeOutTopDown) {
    // Two rows of two pixels, bottom row first as GL reads them.
    const std::vector<std::uint8_t> gl{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    EXPECT_EQ(flipRows(gl, 2, 2), (std::vector<std::uint8_t>{3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}));
}

TEST(Screenshot, NamesCarryTheTimeAndNeverOverwrite) {
    cc::testing::TempDir dir;
    const auto when = std::chrono::system_clock::now();
    const auto first = screenshotPath(dir.path(), when);
    EXPECT_EQ(first.parent_path(), dir.path() / "screenshots");
    EXPECT_EQ(first.extension(), ".png");
    std::filesystem::create_directories(first.parent_path());
    std::ofstream(first) << "taken";
    const auto second = screenshotPath(dir.path(), when);
    EXPECT_NE(second, first);
    EXPECT_EQ(second.stem().string(), first.stem().string() + "-2");
}

}  // namespace
}  // namespace cc::render
