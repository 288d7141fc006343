/*
 * Moves recordings and the two files a session starts from between disk and memory.
 * CurrentSettingsBytes and CurrentSaveBytes take the bytes, InstallStartFiles puts a recording's
 * copies back in the same two places, and LoadRecording and SaveRecording wrap the text format
 * with file access and error messages.
 */
#include "game/replay/ReplayFiles.h"

#include <system_error>

#include "engine/core/AppPaths.h"
#include "engine/core/AtomicFile.h"
#include "game/player/GameData.h"

namespace game {
namespace {

std::string SettingsPath() {
    return eng::AppPaths::PersistentDataPath() + "/settings.txt";
}

// An empty file and an absent one stay apart: the first gives an empty string, the second nothing.
// A file that is there but cannot be read counts as absent.
std::optional<std::string> BytesOf(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::string bytes;
    if (!eng::ReadWholeFile(path, bytes))
        return std::nullopt;
    return bytes;
}

bool Install(const std::optional<std::string>& bytes, const std::string& path, std::string& error) {
    std::error_code ec;
    // No bytes means the session began without this file, so one left in the folder has to go.
    if (!bytes) {
        std::filesystem::remove(path, ec);
        return true;
    }
    // The error code is not looked at, since a folder that could not be made shows up as a failed
    // write below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string why;
    if (eng::WriteFileAtomically(path, *bytes, &why))
        return true;
    error = "cannot write " + path + ": " + why;
    return false;
}

}  // namespace

std::optional<std::string> CurrentSettingsBytes() {
    return BytesOf(SettingsPath());
}

std::optional<std::string> CurrentSaveBytes() {
    return BytesOf(GameData::SavePath());
}

bool InstallStartFiles(const Recording& recording, std::string& error) {
    // The save is not touched when the settings fail, so the error names the first file that
    // failed.
    return Install(recording.startSettings, SettingsPath(), error) &&
           Install(recording.startSave, GameData::SavePath(), error);
}

std::optional<Recording> LoadRecording(const std::filesystem::path& file, std::string& error) {
    std::string text;
    std::string why;
    if (!eng::ReadWholeFile(file.string(), text, &why)) {
        error = "cannot read the recording " + file.string() + ": " + why;
        return std::nullopt;
    }
    ParsedRecording parsed = ParseRecording(text, file.string());
    if (!parsed.recording)
        error = parsed.error;
    return std::move(parsed.recording);
}

bool SaveRecording(const Recording& recording, const std::filesystem::path& file,
                   std::string& error) {
    if (eng::WriteFileAtomically(file.string(), WriteRecording(recording), &error))
        return true;
    error = "cannot write the recording " + file.string() + ": " + error;
    return false;
}

}  // namespace game
