/*
 * Checks where the application keeps its data and cache, and that the folders are created on
 * lookup. The tests steer the lookup through environment variables, set with ScopedEnv and
 * restored at the end of the scope, and through explicit overrides. AppPaths holds state shared by
 * the whole process, so the fixture resets it before and after each test.
 */
#include "engine/core/AppPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tests/engine/core/TempDir.h"

namespace eng {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the variable changes, because setenv and unsetenv may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        // A null value means the variable is to be absent, which differs from being set to an
        // empty string.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // The pointer is kept, not the text, so the name must outlive this object; the string literals
    // used here do.
    const char* name_;
    std::optional<std::string> old_;
};

class AppPathsTest : public ::testing::Test {
  protected:
    void SetUp() override { AppPaths::Reset(); }
    void TearDown() override { AppPaths::Reset(); }
    test::TempDir dir;
};

TEST_F(AppPathsTest, DataAndCacheFollowXdgThenHomeAndAreCreated) {
    {
        ScopedEnv data("XDG_DATA_HOME", (dir.Path() + "/xdg-data").c_str());
        ScopedEnv cache("XDG_CACHE_HOME", (dir.Path() + "/xdg-cache").c_str());
        EXPECT_EQ(AppPaths::PersistentDataPath(), dir.Path() + "/xdg-data/tencards");
        EXPECT_EQ(AppPaths::TemporaryCachePath(), dir.Path() + "/xdg-cache/tencards");
        EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/xdg-data/tencards"));
        EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/xdg-cache/tencards"));
    }
    // The block above has restored the variables, and no Reset comes in between, so these lookups
    // must follow the environment as it is now rather than repeat the earlier answer.
    ScopedEnv data("XDG_DATA_HOME", "");
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    ScopedEnv home("HOME", dir.Path().c_str());
    EXPECT_EQ(AppPaths::PersistentDataPath(), dir.Path() + "/.local/share/tencards");
    EXPECT_EQ(AppPaths::TemporaryCachePath(), dir.Path() + "/.cache/tencards");
}

TEST_F(AppPathsTest, OverridesWinAndResetForgetsThem) {
    ScopedEnv home("HOME", dir.Path().c_str());
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    AppPaths::SetPersistentDataPath(dir.Path() + "/custom/data");
    // This path is returned as given; unlike the data folder, it is not checked for having been
    // created.
    AppPaths::SetStreamingAssetsPath("/game/assets");
    EXPECT_EQ(AppPaths::PersistentDataPath(), dir.Path() + "/custom/data");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/custom/data"));
    EXPECT_EQ(AppPaths::StreamingAssetsPath(), "/game/assets");
    AppPaths::SetPersistentDataPath("");
    EXPECT_EQ(AppPaths::PersistentDataPath(), dir.Path() + "/.local/share/tencards");
    AppPaths::Reset();
    EXPECT_EQ(AppPaths::StreamingAssetsPath(), "");
}

}  // namespace
}  // namespace eng
