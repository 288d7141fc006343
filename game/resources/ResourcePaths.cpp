/*
 * Answers path questions about a resource kind from one constant table. RowOf turns the enum value
 * into a row, or null when it is out of range, and the getters turn null into an empty string or
 * false. GetStorePath and GetBundleFileName join those pieces with a name to form the two kinds of
 * path.
 */
#include "game/resources/ResourcePaths.h"

#include "engine/resources/ResourceBundle.h"

#include <array>

namespace game {
namespace {

// storeFolder has no trailing slash and GetStorePath adds one; bundleFolder carries its own
// because GetBundleFileName joins the parts as they are.
struct KindRow {
    const char* nameSuffix;
    const char* storeFolder;
    bool underBuildResData;
    const char* bundleFolder;
    const char* fileExtension;
};

constexpr const char* kBundle = ".assetBundle";

// Indexed by EAssetType value 0..16.
const std::array<KindRow, 17>& Rows() {
    // Position is the key: a row inserted, removed or moved shifts the paths of the kinds after
    // it. The rows at 10 and 15 have no name suffix but must stay to hold their places. A row
    // stores bare char pointers, so the scene extension has to be null-terminated.
    static const std::array<KindRow, 17> rows = {{
        {"_txtpkg", "ResTxt", false, "ResTxt/", ".bytes"},
        {"_luapkg", "", false, "ResLua/", kBundle},
        {"_uipkg", "ResUI/UIPKG", true, "ResBundle/", kBundle},
        {"_musicpkg", "ResMusic", false, "", ""},
        {"_soundpkg", "ResSound", false, "ResBundle/", kBundle},
        {"_effectpkg", "ResEffect/EffectPKG", true, "ResBundle/", kBundle},
        {"_modelpkg", "ResModel/ModelPKG", true, "ResBundle/", kBundle},
        {"_anipkg", "ResAni", false, "ResBundle/", kBundle},
        {"_scenepkg", "ResMap/MapPKG", false, "ResBundle/", eng::kSceneBundleExtension.data()},
        {"_iconpkg", "ResIcon", false, "ResBundle/", kBundle},
        {"", "", false, "", ""},
        {"_versionpkg", "Version", false, "", ""},
        {"_texpkg", "ResUI/Texture", true, "ResBundle/", kBundle},
        {"_moviepkg", "ResMovie", false, "", ""},
        {"_fontpkg", "Resfont", true, "ResBundle/", kBundle},
        {"", "", false, "", kBundle},
        {"_atlaspkg", "ResUI/Atlas", true, "ResBundle/", kBundle},
    }};
    return rows;
}

const KindRow* RowOf(EAssetType eType) {
    const auto index = static_cast<std::int32_t>(eType);
    // Checked as a signed number so that a negative value is caught too: -1 and 17 both give null,
    // 0 to 16 a row.
    if (index < 0 || index >= static_cast<std::int32_t>(Rows().size()))
        return nullptr;
    return &Rows()[static_cast<std::size_t>(index)];
}

}  // namespace

std::string ResourcePaths::GetResourcePath(EAssetType eType) {
    const KindRow* row = RowOf(eType);
    return row ? row->storeFolder : "";
}

std::string ResourcePaths::GetAssetDocumentPath(EAssetType eType) {
    const KindRow* row = RowOf(eType);
    return row ? row->bundleFolder : "";
}

std::string ResourcePaths::GetResourceSuffix(EAssetType eType) {
    const KindRow* row = RowOf(eType);
    return row ? row->fileExtension : "";
}

// The view points at string literals, so it stays valid after the call.
std::string_view ResourcePaths::GetNameSuffix(EAssetType eType) {
    const KindRow* row = RowOf(eType);
    return row ? row->nameSuffix : "";
}

bool ResourcePaths::IsUnderBuildResData(EAssetType eType) {
    const KindRow* row = RowOf(eType);
    return row && row->underBuildResData;
}

// For the "_uipkg" row and the name "main_uipkg" this gives "BuildResData/ResUI/UIPKG/main_uipkg";
// the "_txtpkg" row has no prefix, so "a_txtpkg" gives "ResTxt/a_txtpkg". No file extension is
// added.
std::string ResourcePaths::GetStorePath(EAssetType eType, std::string_view name) {
    std::string path = IsUnderBuildResData(eType) ? "BuildResData/" : "";
    path += GetResourcePath(eType);
    path += '/';
    path += name;
    return path;
}

// "main_uipkg" in the "_uipkg" row becomes "ResBundle/main_uipkg.assetBundle". A row with neither
// folder nor extension, such as "_musicpkg", returns the name unchanged.
std::string ResourcePaths::GetBundleFileName(EAssetType eType, std::string_view name) {
    return GetAssetDocumentPath(eType) + std::string(name) + GetResourceSuffix(eType);
}

}  // namespace game
