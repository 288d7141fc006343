/*
 * Owns the three table loaders, feeds them blobs and answers lookups from the decoded rows.
 * ParseTable is where bytes come in: it decodes, marks the table as counted and runs the
 * completion callback once the third distinct table is in. Lookups go through the loader array
 * that the constructor fills, and the row lists are filtered from the entity table by id range.
 * Lookups and lists hand out pointers to the stored rows, not copies.
 */
#include "game/tables/DataManager.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"

namespace game {

DataManager::DataManager() {
    m_TxtDic.emplace(ETXT_NAME::HeroConfig, std::make_unique<HeroDataBase>());
    m_TxtDic.emplace(ETXT_NAME::LanguageConfig, std::make_unique<LanguageDataBase>());
    m_TxtDic.emplace(ETXT_NAME::SceneConfig, std::make_unique<SceneDataBase>());
    // The array only borrows the loaders that the map owns. LoaderOf casts without a check, so the
    // loader type stored under each key above must be the one the lookups name for it.
    for (const auto& [table, loader] : m_TxtDic)
        m_Loaders[static_cast<std::size_t>(table)] = loader.get();
}

bool DataManager::ParseTable(ETXT_NAME table, std::span<const std::uint8_t> bytes) {
    const auto loader = m_TxtDic.find(table);
    // Max or any other value without a loader stops here, before it could be used to index the
    // name and counter arrays.
    if (loader == m_TxtDic.end()) {
        RecordFailure("", "no loader for table " + std::to_string(static_cast<int>(table)));
        return false;
    }
    const std::string name(TXT_NAME_ARRAY[static_cast<std::size_t>(table)]);
    try {
        loader->second->ParseData(bytes);
    } catch (const std::exception& e) {
        // A failed table is not counted, so the completion callback keeps waiting until a good
        // blob for it arrives.
        RecordFailure(name, std::string("decoding failed: ") + e.what());
        return false;
    }
    // A table delivered twice counts once, so the callback waits for all three.
    bool& counted = m_Counted[static_cast<std::size_t>(table)];
    // A repeated blob has already been decoded by this point; only the counting is skipped.
    if (counted)
        return true;
    counted = true;
    ++m_iLoadCount;
    // More than 2 means all three, as each table can raise the count once per load. A fourth table
    // would need this number raised.
    if (m_iLoadCount > 2 && m_LoadAllDataCallBack) {
        // Taken first, so it runs once even if it starts another load.
        const LoadAllDataCallBack done = std::move(m_LoadAllDataCallBack);
        // Makes the test above fail from now on, whatever the move left in the member.
        m_LoadAllDataCallBack = nullptr;
        done(std::any{});
    }
    return true;
}

void DataManager::RecordFailure(std::string name, std::string reason) {
    // The log line is built first, because the next statement moves both strings away.
    eng::Log::Error("Table " + (name.empty() ? std::string("(no name)") : name) +
                    " could not be loaded: " + reason);
    m_LoadFailures.push_back({std::move(name), std::move(reason)});
}

const HeroConfig* DataManager::GetHeroConfig(std::int32_t id) const {
    return LoaderOf<HeroDataBase>(ETXT_NAME::HeroConfig).GetConfig(id);
}

// The id range is not checked: asking for id 5 here gives the same row as GetHeroConfig(5).
const HeroConfig* DataManager::GetSkillConfig(std::int32_t id) const {
    return GetHeroConfig(id);
}

const SceneConfig* DataManager::GetSceneConfig(std::int32_t id) const {
    return LoaderOf<SceneDataBase>(ETXT_NAME::SceneConfig).GetConfig(id);
}

const LanguageConfig* DataManager::GetLanguageConfig(std::int32_t id) const {
    return LoaderOf<LanguageDataBase>(ETXT_NAME::LanguageConfig).GetConfig(id);
}

const LanguageConfigTable* DataManager::GetLanguageTable() const {
    const auto& loader = LoaderOf<LanguageDataBase>(ETXT_NAME::LanguageConfig);
    return loader.IsLoaded() ? &loader.m_Data : nullptr;
}

// Uses the map because LoaderOf gives only const access. Callers may edit rows in place, but
// adding or removing rows can invalidate the pointers handed out by the lookups and lists.
std::vector<HeroConfig>& DataManager::GetAllConfigList() {
    return static_cast<HeroDataBase&>(*m_TxtDic.at(ETXT_NAME::HeroConfig)).m_Data.Data;
}

const std::vector<HeroConfig>& DataManager::AllConfigRows() const {
    return LoaderOf<HeroDataBase>(ETXT_NAME::HeroConfig).m_Data.Data;
}

std::vector<const HeroConfig*> DataManager::RowsWhere(bool (*keep)(std::int32_t id)) const {
    std::vector<const HeroConfig*> rows;
    for (const HeroConfig& row : AllConfigRows()) {
        if (keep(row.id))
            rows.push_back(&row);
    }
    return rows;
}

std::vector<const HeroConfig*> DataManager::GetHeroConfigList() const {
    return RowsWhere(&IsHeroId);
}

std::vector<const HeroConfig*> DataManager::GetSkillConfigList() const {
    return RowsWhere(&IsSkillId);
}

std::vector<const HeroConfig*> DataManager::GetStageConfigList() const {
    return RowsWhere(&IsStageId);
}

// The position in the name array is the enum value, so both must keep the same order:
// "SceneConfig_txtpkg" is found at index 2, which is SceneConfig.
ETXT_NAME DataManager::FindEnum(std::string_view name) {
    for (std::size_t i = 0; i < TXT_NAME_ARRAY.size(); ++i) {
        if (TXT_NAME_ARRAY[i] == name)
            return static_cast<ETXT_NAME>(i);
    }
    return ETXT_NAME::Max;
}

bool DataManager::IsTableLoaded(ETXT_NAME table) const {
    const auto loader = m_TxtDic.find(table);
    return loader != m_TxtDic.end() && loader->second->IsLoaded();
}

}  // namespace game
