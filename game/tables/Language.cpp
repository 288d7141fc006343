/*
 * Turns text ids and label texts into strings of the current language. An id leads to a language
 * row, TextFor picks the text by the shared Type, and WithLineFeeds unescapes it.
 * ChangeConfigString writes such texts into the entity rows themselves, so it needs the language
 * table decoded first and has to run again after Type changes. TranslateLabelText works from its
 * own copy of the label rows.
 */
#include "game/tables/Language.h"

#include "engine/core/Log.h"
#include "game/tables/DataManager.h"

namespace game {
namespace {

// The table holds a backslash and an n as two characters; each pair shrinks to one line feed. The
// search resumes at the replaced spot, as the line feed cannot start a new match.
std::string WithLineFeeds(std::string text) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
        text.replace(at, 2, 1, '\n');
    return text;
}

// The row's text for the current language, falling back to its first text.
const std::string* TextFor(const LanguageConfig& row) {
    if (row.lang.empty())
        return nullptr;
    // Language numbers start at 1 and elements at 0, so type 3 reads element 2. A row with only
    // two texts then gives its first.
    const std::int32_t type = Language::Type;
    if (type >= 1 && static_cast<std::size_t>(type) <= row.lang.size())
        return &row.lang[static_cast<std::size_t>(type) - 1];
    return &row.lang.front();
}

// N comes from the id list, so the bound follows the list's length. Negative indexes are refused
// before the cast would make them huge.
template <std::size_t N>
std::string TextAt(const DataManager& tables, const std::array<std::int32_t, N>& ids,
                   std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= N)
        return "";
    return Language::GetLanguage(tables, ids[static_cast<std::size_t>(i)]);
}

}  // namespace

std::string Language::GetLanguage(std::int32_t id) {
    return GetLanguage(DataManager::Instance(), id);
}

std::string Language::GetLanguage(const DataManager& tables, std::int32_t id) {
    if (id == 0)
        return "";
    const LanguageConfig* row = tables.GetLanguageConfig(id);
    if (row == nullptr) {
        eng::Log::Error("GetLanguage config=null id=" + std::to_string(id));
        return "";
    }
    // This changes the shared setting for good, not just for this lookup.
    if (Type == 0)
        Type = 1;
    const std::string* text = TextFor(*row);
    return text ? WithLineFeeds(*text) : "";
}

std::string Language::GetLanguageName() {
    if (Type < 0 || static_cast<std::size_t>(Type) >= lt.size())
        return std::string(lt[1]);
    return std::string(lt[static_cast<std::size_t>(Type)]);
}

std::string Language::GetChegnjiuTip(std::int32_t i) {
    return TextAt(DataManager::Instance(), chengjiu, i);
}

std::string Language::GetStageTip(std::int32_t i) {
    return GetStageTip(DataManager::Instance(), i);
}

std::string Language::GetStageTip(const DataManager& tables, std::int32_t i) {
    return TextAt(tables, stageTip, i);
}

// The text ids stay in the rows, which is why this can be repeated for another language. A
// positive id without a language row overwrites the field with the empty text.
void Language::ChangeConfigString() {
    for (HeroConfig& row : DataManager::Instance().GetAllConfigList()) {
        if (row.name_lan_id > 0)
            row.__set_name(GetLanguage(row.name_lan_id));
        if (row.desc_lan_id > 0)
            row.__set_desc(GetLanguage(row.desc_lan_id));
        if (row.lockdesc_lan_id > 0)
            row.__set_lockdesc(GetLanguage(row.lockdesc_lan_id));
    }
}

std::string Language::TranslateLabelText(std::string_view text) {
    std::string current(text);
    if (current.empty())
        return current;
    // The rows are copied on the first call that finds the table decoded and kept until Reset, so
    // a table decoded later is not picked up. Before that nothing is stored and the next call
    // tries again.
    if (changList.empty()) {
        const LanguageConfigTable* table = DataManager::Instance().GetLanguageTable();
        if (table == nullptr)
            return current;
        for (const LanguageConfig& row : table->Data) {
            if (row.id >= 2000)
                changList.push_back(row);
        }
    }
    // There is no early exit, so replacements can chain: if one row turns A into B and a later
    // row's first text is B, that row is applied too.
    for (const LanguageConfig& row : changList) {
        if (row.lang.empty() || row.lang.front() != current)
            continue;
        if (const std::string* translated = TextFor(row))
            current = *translated;
    }
    return current;
}

void Language::Reset() {
    Type = 1;
    changList.clear();
}

}  // namespace game
