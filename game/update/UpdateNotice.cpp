/*
 * Looks up one text by reading and parsing the language table from disk on each call, so it needs
 * no table already in memory. `UpdateFailureNotice` goes through `TextBeforeStart` with its own
 * text id and an English sentence as the fallback. Nothing is kept between calls.
 */
#include "game/update/UpdateNotice.h"

#include "engine/core/AtomicFile.h"
#include "game/resources/FilePath.h"
#include "game/tables/TableTypes.h"
#include "game/tables/TextIds.h"
#include "game/tables/ThriftSerialize.h"
#include "game/update/InstallGate.h"

#include <thrift/Thrift.h>

#include <span>

namespace game {
namespace {

constexpr const char* kEnglish =
    "Part of the update was refused or failed. Your progress is safe and the game still "
    "starts. Details are in the log.";

bool ReadLanguageTable(LanguageConfigTable& table) {
    const std::string name = "ResTxt/LanguageConfig_txtpkg.bytes";
    std::string bytes;
    std::string error;
    // The second path is tried only when the first cannot be read; a table that is read but does
    // not parse gives false without another attempt.
    if (!ReadUpdateFile(FilePath::GetDataFilePath(name, false), bytes, error) &&
        !eng::ReadWholeFile(FilePath::GetDataFilePath(name, true), bytes))
        return false;
    try {
        ThriftSerialize::DeSerialize(
            table, std::span<const std::uint8_t>(
                       reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const apache::thrift::TException&) {
        return false;
    }
    return true;
}

}  // namespace

std::string UpdateFailureNotice(std::int32_t language) {
    return TextBeforeStart(TextIds::updateRefused, language, kEnglish);
}

std::string TextBeforeStart(std::int32_t id, std::int32_t language, const std::string& fallback) {
    LanguageConfigTable table;
    if (!ReadLanguageTable(table))
        return fallback;
    for (const LanguageConfig& row : table.Data) {
        if (row.id != id || row.lang.empty())
            continue;
        // Languages count from 1 and `lang` from 0, so language 3 reads `lang[2]`. Zero, negative
        // and too large numbers, and empty texts, end at the first text.
        const std::size_t index = language >= 1 ? static_cast<std::size_t>(language - 1) : 0;
        const std::string& text = index < row.lang.size() ? row.lang[index] : row.lang.front();
        return text.empty() ? row.lang.front() : text;
    }
    return fallback;
}

}  // namespace game
