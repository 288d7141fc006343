/*
 * Works out asset kinds from resource names and builds the folder and file paths that go with a
 * kind and a platform. The base folders come from eng::AppPaths, and the platform is the one
 * compiled in. Both the application data folder and the platform can be replaced at run time
 * through one shared set of overrides, which the path builders consult on each call, so a change
 * takes effect at once and lasts until Reset.
 */
#include "game/resources/FilePath.h"

#include "engine/core/AppPaths.h"
#include "game/resources/ResourcePaths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace game {
namespace {

// An empty optional means that the value is not overridden.
struct PathOverrides {
    std::optional<std::string> applicationDataPath;
    std::optional<ERuntimePlatform> platform;
};

PathOverrides& Overrides() {
    static PathOverrides overrides;
    return overrides;
}

// Editor is not among the results; it can only come from SetPlatform.
constexpr ERuntimePlatform BuiltPlatform() {
#if defined(__ANDROID__)
    return ERuntimePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return ERuntimePlatform::IPhonePlayer;
#else
    return ERuntimePlatform::Other;
#endif
}

// The kinds a name suffix can select, in table order.
constexpr std::array<EAssetType, 15> kNamedKinds = {
    EAssetType::Txt,   EAssetType::Lua,    EAssetType::UI,      EAssetType::Music,
    EAssetType::Sound, EAssetType::Effect, EAssetType::Model,   EAssetType::Animation,
    EAssetType::Scene, EAssetType::Icon,   EAssetType::Version, EAssetType::Texture,
    EAssetType::Movie, EAssetType::Font,   EAssetType::Atlas,
};

}  // namespace

// Only the text from the last underscore on counts, in any letter case: "Main_Panel_UIPKG" is cut
// to "_UIPKG", lowered to "_uipkg" and found as UI. Max stands for an empty name, a name without
// an underscore or an unknown suffix.
EAssetType FilePath::GetAssetType(std::string_view strName) {
    if (strName.empty())
        return EAssetType::Max;
    const auto underscore = strName.rfind('_');
    if (underscore == std::string_view::npos)
        return EAssetType::Max;
    // The underscore stays in, as the suffixes compared below begin with it.
    std::string suffix(strName.substr(underscore));
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (EAssetType kind : kNamedKinds) {
        if (ResourcePaths::GetNameSuffix(kind) == suffix)
            return kind;
    }
    return EAssetType::Max;
}

// The flag chooses the base folder: streaming assets when true, otherwise the "android" folder
// under the persistent data path, whatever Platform() says.
std::string FilePath::GetDataFilePath(std::string_view fileName, bool isReadStreamingAssets) {
    if (isReadStreamingAssets)
        return StreamingAssetsPath() + "/" + std::string(fileName);
    return PersistentDataPath() + "/android/" + std::string(fileName);
}

// The table is indexed by the enum's number, so its order must follow EAssetType: Texture is 12
// and reads the last of the 13 entries. Empty entries hold the place of kinds without a folder
// name, and kinds from 13 up give an empty name through the range check.
std::string FilePath::GetAssetTypeName(EAssetType eType) {
    static const std::array<const char*, 13> names = {
        "Txt",       "",    "UI",   "Music", "Sound",   "Effect", "Model",
        "Animation", "Map", "Icon", "",      "Version", "Texture"};
    const auto index = static_cast<std::int32_t>(eType);
    if (index < 0 || index >= static_cast<std::int32_t>(names.size()))
        return "";
    return names[static_cast<std::size_t>(index)];
}

// On Android, Music gives the persistent path followed by "!/assets/Music/". For Other the kind
// plays no part, and the result is one fixed folder.
std::string FilePath::GetInstallPath(EAssetType eType) {
    switch (Platform()) {
        case ERuntimePlatform::Android:
            return PersistentDataPath() + "!/assets/" + GetAssetTypeName(eType) + "/";
        case ERuntimePlatform::IPhonePlayer:
            return PersistentDataPath() + "/Raw/" + GetAssetTypeName(eType) + "/";
        case ERuntimePlatform::Editor:
            return "";
        case ERuntimePlatform::Other:
            break;
    }
    return "file://" + ApplicationDataPath() + "/Resources/ResTxt/";
}

std::string FilePath::GetSavePath(bool bWWW) {
    std::string path;
    switch (Platform()) {
        case ERuntimePlatform::Android:
            path = PersistentDataPath() + "/StreamingAssets/Android/";
            break;
        case ERuntimePlatform::IPhonePlayer:
            path = TemporaryCachePath() + "/StreamingAssets/iOS/";
            break;
        case ERuntimePlatform::Editor:
            path = "";
            break;
        case ERuntimePlatform::Other:
            path = ApplicationDataPath() + "/StreamingAssets/Web/";
            break;
    }
    return bWWW ? "file://" + path : path;
}

// Adds the kind's folder to the base: UI on Android ends in "/StreamingAssets/Android/UI/". In the
// editor the base is empty, so without the prefix the result is the relative path "UI/".
std::string FilePath::GetSavePath(EAssetType eType, bool bWWW) {
    return GetSavePath(bWWW) + GetAssetTypeName(eType) + "/";
}

std::string FilePath::PersistentDataPath() {
    return eng::AppPaths::PersistentDataPath();
}

std::string FilePath::StreamingAssetsPath() {
    return eng::AppPaths::StreamingAssetsPath();
}

std::string FilePath::TemporaryCachePath() {
    return eng::AppPaths::TemporaryCachePath();
}

std::string FilePath::ApplicationDataPath() {
    const auto& overridden = Overrides().applicationDataPath;
    // Tests whether an override was set, not whether it has text, so an empty path set on purpose
    // is returned as it is.
    return overridden ? *overridden : StreamingAssetsPath();
}

void FilePath::SetApplicationDataPath(std::string path) {
    Overrides().applicationDataPath = std::move(path);
}

ERuntimePlatform FilePath::Platform() {
    // The override wins over the built-in platform and thereby steers both the install and the
    // save paths.
    return Overrides().platform.value_or(BuiltPlatform());
}

void FilePath::SetPlatform(ERuntimePlatform platform) {
    Overrides().platform = platform;
}

void FilePath::Reset() {
    // Drops both overrides together.
    Overrides() = PathOverrides{};
}

}  // namespace game
