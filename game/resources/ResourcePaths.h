#pragma once

#include "game/resources/AssetType.h"

#include <string>
#include <string_view>

namespace game {

// Where each asset kind lives: its folder in the built-in store and, for bundle files in the
// app's data folders, the bundle folder and file extension. Kinds without a value give "".
class ResourcePaths {
  public:
    // Store folder, e.g. "ResUI/UIPKG" for UI.
    static std::string GetResourcePath(EAssetType eType);
    // Bundle folder, e.g. "ResBundle/" for UI.
    static std::string GetAssetDocumentPath(EAssetType eType);
    // Bundle file extension, e.g. ".assetBundle" for UI, ".bytes" for Txt.
    static std::string GetResourceSuffix(EAssetType eType);
    // The name suffix that selects the kind, e.g. "_uipkg"; "" for kinds no name selects.
    static std::string_view GetNameSuffix(EAssetType eType);
    // True for the kinds whose store folder lies under "BuildResData/".
    static bool IsUnderBuildResData(EAssetType eType);

    // "BuildResData/ResUI/UIPKG/MainUI_uipkg", "ResTxt/HeroConfig_txtpkg".
    static std::string GetStorePath(EAssetType eType, std::string_view name);
    // "ResBundle/MainUI_uipkg.assetBundle", "ResTxt/HeroConfig_txtpkg.bytes".
    static std::string GetBundleFileName(EAssetType eType, std::string_view name);
};

}  // namespace game
