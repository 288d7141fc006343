/*
 * Pins the exact path strings built for data files, installed assets and saved assets on each
 * platform. The tests set the base folders and the platform through static setters, then compare
 * the results as text, so none of the folders has to exist. Those settings are shared by the whole
 * process, which is why the fixture resets them after each test.
 */
#include "game/resources/FilePath.h"

#include "engine/core/AppPaths.h"

#include <gtest/gtest.h>

namespace {

using game::EAssetType;
using game::ERuntimePlatform;
using game::FilePath;

class FilePathTest : public ::testing::Test {
  protected:
    FilePathTest() {
        eng::AppPaths::SetPersistentDataPath("/tmp/tc-data");
        eng::AppPaths::SetStreamingAssetsPath("/opt/tc/assets");
        eng::AppPaths::SetTemporaryCachePath("/tmp/tc-cache");
    }
    ~FilePathTest() override {
        eng::AppPaths::Reset();
        FilePath::Reset();
    }
};

TEST_F(FilePathTest, DataFilesLieInTheAndroidFolderOrTheStreamingAssets) {
    EXPECT_EQ(FilePath::GetDataFilePath("battledata", false), "/tmp/tc-data/android/battledata");
    EXPECT_EQ(FilePath::GetDataFilePath("battledata", true), "/opt/tc/assets/battledata");
    // An empty name yields the folder itself, with its closing slash.
    EXPECT_EQ(FilePath::GetDataFilePath("", false), "/tmp/tc-data/android/");
    EXPECT_EQ(FilePath::GetDataFilePath("ResBundle/Depends.assetBundle", false),
              "/tmp/tc-data/android/ResBundle/Depends.assetBundle");
}

TEST_F(FilePathTest, AssetTypeNames) {
    // Indexed by the numeric value of the enum, so inserting or reordering enumerators shifts the
    // expected names. Values 1 and 10 have no name.
    const char* names[] = {"Txt",       "",    "UI",   "Music", "Sound",   "Effect", "Model",
                           "Animation", "Map", "Icon", "",      "Version", "Texture"};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(FilePath::GetAssetTypeName(static_cast<EAssetType>(i)), names[i]) << i;
    EXPECT_EQ(FilePath::GetAssetTypeName(EAssetType::Movie), "");
    EXPECT_EQ(FilePath::GetAssetTypeName(EAssetType::Max), "");
}

TEST_F(FilePathTest, PackagedLayoutsPerPlatform) {
    FilePath::SetApplicationDataPath("/opt/tc/data");
    struct Case {
        ERuntimePlatform platform;
        const char* install;
        const char* save;
    };
    // Android and iPhone install paths start from the persistent folder, while iPhone saves go to
    // the cache folder. Only Other uses the application data path set above.
    const Case cases[] = {
        {ERuntimePlatform::Android, "/tmp/tc-data!/assets/Sound/",
         "/tmp/tc-data/StreamingAssets/Android/"},
        {ERuntimePlatform::IPhonePlayer, "/tmp/tc-data/Raw/Sound/",
         "/tmp/tc-cache/StreamingAssets/iOS/"},
        {ERuntimePlatform::Editor, "", ""},
        {ERuntimePlatform::Other, "file:///opt/tc/data/Resources/ResTxt/",
         "/opt/tc/data/StreamingAssets/Web/"},
    };
    for (const auto& c : cases) {
        FilePath::SetPlatform(c.platform);
        const int p = static_cast<int>(c.platform);
        EXPECT_EQ(FilePath::GetInstallPath(EAssetType::Sound), c.install) << p;
        EXPECT_EQ(FilePath::GetSavePath(false), c.save) << p;
        EXPECT_EQ(FilePath::GetSavePath(true), std::string("file://") + c.save) << p;
        EXPECT_EQ(FilePath::GetSavePath(EAssetType::UI, false), std::string(c.save) + "UI/") << p;
    }
}

TEST_F(FilePathTest, ApplicationDataDefaultsToTheAssetFolder) {
    // The fixture sets no application data path, so the streaming assets folder stands in for it.
    EXPECT_EQ(FilePath::ApplicationDataPath(), "/opt/tc/assets");
}

}  // namespace
