/*
 * Checks the static tables that turn an asset kind or an asset name into folders, file names and
 * extensions. The first test walks the kinds one by one through four lookups, the second checks
 * two functions whose paths are made of those same pieces, and the third goes the other way, from
 * a name's ending back to its kind. No files are opened and the tests share no state, so they can
 * run in any order.
 */
#include "game/resources/FilePath.h"
#include "game/resources/ResourcePaths.h"

#include <gtest/gtest.h>

namespace {

using game::EAssetType;
using game::FilePath;
using game::ResourcePaths;

// Each row states what the four lookups must return for one kind. The last two rows are numbers
// cast to the enum, 40 and -1, and must give the same empty answers as Max, so a lookup needs a
// default for values it does not know.
TEST(ResourcePaths, KindsTable) {
    struct Row {
        EAssetType kind;
        const char* storeFolder;
        bool underBuildResData;
        const char* bundleFolder;
        const char* extension;
    };
    const Row rows[] = {
        {EAssetType::Txt, "ResTxt", false, "ResTxt/", ".bytes"},
        {EAssetType::Lua, "", false, "ResLua/", ".assetBundle"},
        {EAssetType::UI, "ResUI/UIPKG", true, "ResBundle/", ".assetBundle"},
        {EAssetType::Music, "ResMusic", false, "", ""},
        {EAssetType::Sound, "ResSound", false, "ResBundle/", ".assetBundle"},
        {EAssetType::Effect, "ResEffect/EffectPKG", true, "ResBundle/", ".assetBundle"},
        {EAssetType::Model, "ResModel/ModelPKG", true, "ResBundle/", ".assetBundle"},
        {EAssetType::Animation, "ResAni", false, "ResBundle/", ".assetBundle"},
        {EAssetType::Scene, "ResMap/MapPKG", false, "ResBundle/", ".sceneBundle"},
        {EAssetType::Icon, "ResIcon", false, "ResBundle/", ".assetBundle"},
        {EAssetType::AssetDataEnd, "", false, "", ""},
        {EAssetType::Version, "Version", false, "", ""},
        {EAssetType::Texture, "ResUI/Texture", true, "ResBundle/", ".assetBundle"},
        {EAssetType::Movie, "ResMovie", false, "", ""},
        {EAssetType::Font, "Resfont", true, "ResBundle/", ".assetBundle"},
        {EAssetType::Other, "", false, "", ".assetBundle"},
        {EAssetType::Atlas, "ResUI/Atlas", true, "ResBundle/", ".assetBundle"},
        {EAssetType::Max, "", false, "", ""},
        {static_cast<EAssetType>(40), "", false, "", ""},
        {static_cast<EAssetType>(-1), "", false, "", ""},
    };
    for (const auto& row : rows) {
        // The failure message prints the kind as a number, which also identifies the rows that
        // have no enumerator.
        const int value = static_cast<int>(row.kind);
        EXPECT_EQ(ResourcePaths::GetResourcePath(row.kind), row.storeFolder) << value;
        EXPECT_EQ(ResourcePaths::IsUnderBuildResData(row.kind), row.underBuildResData) << value;
        EXPECT_EQ(ResourcePaths::GetAssetDocumentPath(row.kind), row.bundleFolder) << value;
        EXPECT_EQ(ResourcePaths::GetResourceSuffix(row.kind), row.extension) << value;
    }
}

// A store path gets the BuildResData/ prefix where the table's flag is true. UI gives
// BuildResData/ + ResUI/UIPKG + / + the name, while Txt is just ResTxt/ + the name. Bundle folders
// already end in a slash, so ResBundle/ + MainUI_uipkg + .assetBundle needs no separator.
TEST(ResourcePaths, StorePathsAndBundleFileNames) {
    EXPECT_EQ(ResourcePaths::GetStorePath(EAssetType::Txt, "HeroConfig_txtpkg"),
              "ResTxt/HeroConfig_txtpkg");
    EXPECT_EQ(ResourcePaths::GetStorePath(EAssetType::Sound, "jinbi_soundpkg"),
              "ResSound/jinbi_soundpkg");
    EXPECT_EQ(ResourcePaths::GetStorePath(EAssetType::UI, "MainUI_uipkg"),
              "BuildResData/ResUI/UIPKG/MainUI_uipkg");
    EXPECT_EQ(ResourcePaths::GetStorePath(EAssetType::Effect, "huixue_yici_effectpkg"),
              "BuildResData/ResEffect/EffectPKG/huixue_yici_effectpkg");
    EXPECT_EQ(ResourcePaths::GetBundleFileName(EAssetType::UI, "MainUI_uipkg"),
              "ResBundle/MainUI_uipkg.assetBundle");
    EXPECT_EQ(ResourcePaths::GetBundleFileName(EAssetType::Txt, "HeroConfig_txtpkg"),
              "ResTxt/HeroConfig_txtpkg.bytes");
}

// The kind comes from the text after the last underscore, compared without regard to case. So
// a_uipkg_01 is judged by 01 and gives Max, and eff_ui_HudText_effectpkg is an Effect despite the
// ui inside it. The underscore is required, as uipkg alone is Max, but nothing has to stand before
// it.
TEST(FilePath, KindOfAName) {
    const std::pair<const char*, EAssetType> cases[] = {
        {"HeroConfig_txtpkg", EAssetType::Txt},
        {"logo1_soundpkg", EAssetType::Sound},
        {"bgm_MUSICPKG", EAssetType::Music},
        {"MainUI_uipkg", EAssetType::UI},
        {"MainUI_UiPkg", EAssetType::UI},
        {"eff_ui_HudText_effectpkg", EAssetType::Effect},
        {"x_luapkg", EAssetType::Lua},
        {"x_modelpkg", EAssetType::Model},
        {"x_anipkg", EAssetType::Animation},
        {"x_scenepkg", EAssetType::Scene},
        {"hero_1_iconpkg", EAssetType::Icon},
        {"x_versionpkg", EAssetType::Version},
        {"x_texpkg", EAssetType::Texture},
        {"x_moviepkg", EAssetType::Movie},
        {"x_fontpkg", EAssetType::Font},
        {"x_atlaspkg", EAssetType::Atlas},
        {"nounderscore", EAssetType::Max},
        {"ends_", EAssetType::Max},
        {"", EAssetType::Max},
        {"hero_01", EAssetType::Max},
        {"a_uipkg_01", EAssetType::Max},
        {"_uipkg", EAssetType::UI},
        {"uipkg", EAssetType::Max},
        {"x_uipkgs", EAssetType::Max},
    };
    // The quotes make the empty name visible in a failure message.
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(FilePath::GetAssetType(name), kind) << '"' << name << '"';
}

}  // namespace
