/*
 * Builds table rows for tests and puts them into the data manager. The install functions serialise
 * the rows and pass the bytes to ParseTable(), so test data takes the same decoding path as real
 * table blobs.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/tables/DataManager.h"
#include "game/tables/TableTypes.h"
#include "game/tables/ThriftSerialize.h"

namespace testing_tables {

// An empty list is left unset instead of being stored as an empty one, so the row looks like one
// whose field was absent. The skill type is marked as set even when it is 0.
inline game::HeroConfig Entity(std::int32_t id, std::vector<std::int32_t> attValue = {},
                               std::vector<std::int32_t> levelAtt = {},
                               std::int32_t skillType = 0) {
    game::HeroConfig row;
    row.__set_id(id);
    row.__set_model("m");
    if (!attValue.empty())
        row.__set_att_value(attValue);
    if (!levelAtt.empty())
        row.__set_level_att(levelAtt);
    row.__set_skill_type(skillType);
    return row;
}

inline std::vector<game::HeroConfig> Entities(const std::vector<std::int32_t>& ids) {
    std::vector<game::HeroConfig> rows;
    for (std::int32_t id : ids)
        rows.push_back(Entity(id));
    return rows;
}

// The position in the list is the language: the first text belongs to language 1. An empty list
// gives a row without any text.
inline game::LanguageConfig Text(std::int32_t id, std::vector<std::string> texts) {
    game::LanguageConfig row;
    row.__set_id(id);
    row.__set_lang(std::move(texts));
    return row;
}

// Decodes the rows into the data manager as its entity or language table.
inline void InstallEntities(std::vector<game::HeroConfig> rows) {
    // The new rows replace the table of an earlier call. The manager decodes its own copies, so
    // the caller's rows have no link to them.
    game::HeroConfigTable table;
    table.__set_Data(std::move(rows));
    game::DataManager::Instance().ParseTable(game::ETXT_NAME::HeroConfig,
                                             game::ThriftSerialize::Serialize(table));
}

// Replaces the language table, but not the label rows that Language has already gathered; those
// need Language::Reset().
inline void InstallTexts(std::vector<game::LanguageConfig> rows) {
    game::LanguageConfigTable table;
    table.__set_Data(std::move(rows));
    game::DataManager::Instance().ParseTable(game::ETXT_NAME::LanguageConfig,
                                             game::ThriftSerialize::Serialize(table));
}

}  // namespace testing_tables
