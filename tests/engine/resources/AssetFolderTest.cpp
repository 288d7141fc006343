/*
 * Checks where the asset folder is looked for relative to a program path, and that the running
 * program can find its own path.
 */
#include "engine/resources/AssetFolder.h"

#include "tests/engine/resources/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(AssetFolder, PrefersTheFolderBesideTheProgram) {
    testing_support::TempFolder root;
    // The program file is never created: the search works from its path alone.
    const auto exe = root.Path() / "bin" / "tencards";
    EXPECT_FALSE(eng::FindAssetFolder(exe));

    // Folders are added from least to most preferred and earlier ones stay, so each new result
    // shows precedence and not just existence.
    std::filesystem::create_directories(root.Path() / "assets");
    EXPECT_EQ(eng::FindAssetFolder(exe), root.Path() / "assets");
    std::filesystem::create_directories(root.Path() / "share" / "tencards" / "assets");
    EXPECT_EQ(eng::FindAssetFolder(exe), root.Path() / "share" / "tencards" / "assets");
    std::filesystem::create_directories(root.Path() / "bin" / "assets");
    EXPECT_EQ(eng::FindAssetFolder(exe), root.Path() / "bin" / "assets");
    // A file of that name is no asset folder.
    testing_support::TempFolder other;
    other.Write("assets", "not a folder");
    EXPECT_FALSE(eng::FindAssetFolder(other.Path() / "tencards"));
}

TEST(AssetFolder, KnowsItsOwnProgram) {
    const auto self = eng::ExecutablePath();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(std::filesystem::exists(self));
}

}  // namespace
