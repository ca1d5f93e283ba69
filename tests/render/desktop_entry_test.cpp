// The menu entry and software-centre metadata point at the game and at each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "tests/platform/temp_dir.h"

namespace {

// Reads the desktop entry and the metainfo XML from the source tree and checks them against the
// built binary and each other. One id ties them together: it names both files and the icon and
// appears inside the XML, so renaming it in one place alone fails a test.
const std::filesystem::path kData = std::filesystem::path(CITYCRUISE_SOURCE_DIR) / "data";
constexpr const char* kId = "io.citycruise.CityCruise";

// Splits each line at its first equals sign, so values may contain more. Sections are not told
// apart: a key repeated further down replaces the earlier value.
std::map<std::string, std::string> desktopEntry() {
    std::map<std::string, std::string> keys;
    std::istringstream in(cc::testing::readAll(kData / (std::string(kId) + ".desktop")));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "[Desktop Entry]");
    while (std::getline(in, line))
        if (auto eq = line.find('='); eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    return keys;
}

TEST(DesktopEntry, LaunchesTheGameWithItsIcon) {
    auto keys = desktopEntry();
    EXPECT_EQ(keys["Type"], "Application");
    // Exec must be the bare file name; a path or an argument would fail.
    EXPECT_EQ(keys["Exec"], std::filesystem::path(CITYCRUISE_BINARY).filename().string());
    EXPECT_EQ(keys["Icon"], kId);
    EXPECT_TRUE(std::filesystem::exists(kData / (std::string(kId) + ".svg")));
    EXPECT_EQ(keys["Terminal"], "false");
    EXPECT_EQ(keys["Categories"].rfind("Game;", 0), 0u);
}

TEST(DesktopEntry, MetainfoNamesTheSameComponent) {
    const std::string xml = cc::testing::readAll(kData / (std::string(kId) + ".metainfo.xml"));
    EXPECT_NE(xml.find(std::string("<id>") + kId + "</id>"), std::string::npos);
    EXPECT_NE(xml.find(std::string("<launchable type=\"desktop-id\">") + kId + ".desktop"),
              std::string::npos);
    EXPECT_NE(xml.find("<binary>citycruise</binary>"), std::string::npos);
}

}  // namespace
