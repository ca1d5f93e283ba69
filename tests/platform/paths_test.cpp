/*
 * Checks where the player's data folder goes, by pointing the environment at temporary folders and
 * asking defaultDataDir, which must also create the folder.
 */
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "runtime/paths.h"
#include "temp_dir.h"

namespace cc {
namespace {

using testing::TempDir;

// Sets or clears an environment variable for one test.
class ScopedEnv {
  public:
    // The name is kept as a pointer and used again in the destructor, so it has to outlive the
    // object; string literals do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied, because the setenv below may invalidate what getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was unset before is removed again, not left empty.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsXdgDataHomeAndCreatesTheFolder) {
    TempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "data").c_str());
    EXPECT_EQ(defaultDataDir(), dir / "data" / "citycruise");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "citycruise"));
}

TEST(DefaultDataDir, FallsBackToHomeWhenXdgIsUnsetEmptyOrRelative) {
    // The null pointer makes ScopedEnv unset the variable. All three values must count as no
    // setting at all.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        TempDir home;
        ScopedEnv homeVar("HOME", home.path().c_str());
        ScopedEnv xdg("XDG_DATA_HOME", value);
        EXPECT_EQ(defaultDataDir(), home / ".local" / "share" / "citycruise")
            << (value ? value : "(unset)");
        EXPECT_TRUE(std::filesystem::is_directory(home / ".local" / "share" / "citycruise"));
    }
}

}  // namespace
}  // namespace cc
