// Finding the shipped data: installed beside the binary, the source tree only for a build-tree
// run, an override that is taken at its word.
#include <gtest/gtest.h>
#include <fstream>

#include "runtime/content_dir.h"
#include "tests/platform/temp_dir.h"

namespace cc {
namespace {

namespace fs = std::filesystem;

class ContentDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root / "usr/bin");
        fs::create_directories(root / "usr/share/citycruise");
        fs::create_directories(root / "build");
        fs::create_directories(root / "src/content/data");
    }
    ContentDirSources sources(const fs::path& executable) const {
        ContentDirSources s;
        s.executable = executable;
        s.installRelative = "../share/citycruise";
        s.buildTree = root.path() / "build";
        s.sourceContent = root.path() / "src/content/data";
        return s;
    }
    cc::testing::TempDir root;
};

TEST_F(ContentDirTest, EachProgramFindsItsOwnData) {
    struct Case {
        const char* executable;
        bool installedDataPresent;
        const char* expected;  // under root, or "" for none
    };
    const Case cases[] = {
        {"usr/bin/citycruise", true, "usr/share/citycruise"},
        // An installed copy never falls back to a source tree that happens to exist.
        {"usr/bin/citycruise", false, ""},
        {"build/citycruise", false, "src/content/data"},
        {"build/tests/citycruise_tests", false, "src/content/data"},
        // A neighbour of the build folder with a similar name is not inside it.
        {"build-other/citycruise", false, ""},
    };
    for (const Case& c : cases) {
        if (!c.installedDataPresent) fs::remove_all(root / "usr/share/citycruise");
        const ContentDirLookup found = findContentDir(sources(root / c.executable));
        if (*c.expected)
            EXPECT_EQ(found.found, (root / c.expected).lexically_normal()) << c.executable;
        else
            EXPECT_FALSE(found.found) << c.executable;
        fs::create_directories(root / "usr/share/citycruise");
    }
}

TEST_F(ContentDirTest, AWrongOverrideIsAnErrorNamingIt) {
    ContentDirSources s = sources(root / "build/citycruise");
    s.overrideDir = root / "nowhere";
    const ContentDirLookup lookup = findContentDir(s);
    EXPECT_FALSE(lookup.found);
    ASSERT_EQ(lookup.tried.size(), 1u);
    EXPECT_NE(lookup.error().find((root / "nowhere").string() + " (CITYCRUISE_CONTENT_DIR, missing)"),
              std::string::npos);

    s.overrideDir = root / "src/content/data";
    EXPECT_EQ(findContentDir(s).found, root / "src/content/data");
}

TEST_F(ContentDirTest, TheErrorListsEveryFolderTriedWithWhy) {
    fs::remove_all(root / "usr/share/citycruise");
    std::ofstream(root / "usr/share/citycruise") << "a file, not a folder";
    fs::remove_all(root / "src/content/data");
    const ContentDirLookup lookup = findContentDir(sources(root / "build/../usr/bin/x"));
    EXPECT_FALSE(lookup.found);
    ASSERT_EQ(lookup.tried.size(), 1u) << lookup.error();  // not in the build tree: no source look
    EXPECT_NE(lookup.tried[0].find("not a folder"), std::string::npos);

    fs::remove_all(root / "usr/share/citycruise");
    const ContentDirLookup fromBuild = findContentDir(sources(root / "build/citycruise"));
    ASSERT_EQ(fromBuild.tried.size(), 2u);
    EXPECT_NE(fromBuild.error().find("beside the program, missing"), std::string::npos);
    EXPECT_NE(fromBuild.error().find("source tree, missing"), std::string::npos);
}

}  // namespace
}  // namespace cc
