#pragma once

#include "game/resources/AssetType.h"

#include <string>
#include <string_view>

namespace game {

// The platform a packaged layout is built for.
enum class ERuntimePlatform { Android, IPhonePlayer, Editor, Other };

// Resource names and the app's file locations. The folders come from the engine's app paths;
// the application data folder (where the program's own data lies) is set by the app.
class FilePath {
  public:
    // The kind named by the last underscore suffix, compared without case; Max for none.
    static EAssetType GetAssetType(std::string_view strName);

    // "<persistent data>/android/<fileName>", or "<streaming assets>/<fileName>".
    static std::string GetDataFilePath(std::string_view fileName, bool isReadStreamingAssets);

    // Packaged-layout paths; the game's own flow does not use them.
    static std::string GetAssetTypeName(EAssetType eType);
    static std::string GetInstallPath(EAssetType eType);
    static std::string GetSavePath(bool bWWW);
    static std::string GetSavePath(EAssetType eType, bool bWWW);

    static std::string PersistentDataPath();
    static std::string StreamingAssetsPath();
    static std::string TemporaryCachePath();
    // Defaults to the streaming-assets folder.
    static std::string ApplicationDataPath();
    static void SetApplicationDataPath(std::string path);

    static ERuntimePlatform Platform();
    // For tests of the packaged layouts; the default is the platform built for.
    static void SetPlatform(ERuntimePlatform platform);
    // Back to the defaults above.
    static void Reset();
};

}  // namespace game
