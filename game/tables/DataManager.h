#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callback.h"
#include "game/app/Singleton.h"
#include "game/resources/AssetInfo.h"
#include "game/tables/AbstractDataBase.h"
#include "game/tables/HeroDataBase.h"
#include "game/tables/LanguageDataBase.h"
#include "game/tables/SceneDataBase.h"

namespace game {

// The live tables, in the order of their resource names.
enum class ETXT_NAME : std::int32_t {
    HeroConfig = 0,
    LanguageConfig = 1,
    SceneConfig = 2,
    Max = 3
};

// A table that could not be loaded, kept so the loading screen can say which and why.
struct TableLoadFailure {
    // The table resource name; empty when the loader was handed no name.
    std::string name;
    std::string reason;
};

// Loads the three live tables once at start-up and answers lookups by id. Frame thread only.
class DataManager : public Singleton<DataManager> {
  public:
    using LoadAllDataCallBack = eng::Callback<void(const std::any&)>;

    static constexpr std::array<std::string_view, 3> TXT_NAME_ARRAY{
        "HeroConfig_txtpkg", "LanguageConfig_txtpkg", "SceneConfig_txtpkg"};

    DataManager();

    // These two are in DataManagerLoad.cpp (tc_game_data_load), so the lookups link no resources.
    // Makes sure the private data folder exists, then requests every table resource;
    // `callBack` runs once, with no payload, when all three tables have been decoded.
    void LoadAllData(LoadAllDataCallBack callBack);
    // The resource manager's finish callback; `param` is the table resource name.
    void LoadTxtCallBack(std::int32_t resid, const CallbackParam& param);
    // Decodes `bytes` as the table and counts it toward the completion callback. A blob that
    // fails is logged and recorded in LoadFailures(); false then.
    bool ParseTable(ETXT_NAME table, std::span<const std::uint8_t> bytes);

    // Rows by id (the first in table order), or null. Both search the entity table.
    const HeroConfig* GetHeroConfig(std::int32_t id) const;
    const HeroConfig* GetSkillConfig(std::int32_t id) const;
    const SceneConfig* GetSceneConfig(std::int32_t id) const;
    const LanguageConfig* GetLanguageConfig(std::int32_t id) const;
    // Null until the language table has been decoded.
    const LanguageConfigTable* GetLanguageTable() const;

    // The entity table's rows themselves, for in-place localisation.
    std::vector<HeroConfig>& GetAllConfigList();
    // The same rows in table order, to read without making a list.
    const std::vector<HeroConfig>& AllConfigRows() const;
    // New lists of the heroes (id up to 99), hero skills (100 to 199) and stages (300 to 399),
    // in table order.
    std::vector<const HeroConfig*> GetHeroConfigList() const;
    std::vector<const HeroConfig*> GetSkillConfigList() const;
    std::vector<const HeroConfig*> GetStageConfigList() const;

    static bool IsHeroId(std::int32_t id) { return id <= 99; }
    static bool IsSkillId(std::int32_t id) { return id >= 100 && id < 200; }
    static bool IsStageId(std::int32_t id) { return id >= 300 && id < 400; }

    // The table of a resource name, or Max.
    static ETXT_NAME FindEnum(std::string_view name);

    bool IsTableLoaded(ETXT_NAME table) const;
    // Distinct tables decoded since the last LoadAllData.
    std::int32_t LoadCount() const { return m_iLoadCount; }
    // Tables that failed since the last LoadAllData, in the order they failed.
    const std::vector<TableLoadFailure>& LoadFailures() const { return m_LoadFailures; }

  private:
    template <class Loader>
    const Loader& LoaderOf(ETXT_NAME table) const {
        return static_cast<const Loader&>(*m_Loaders[static_cast<std::size_t>(table)]);
    }
    void RecordFailure(std::string name, std::string reason);
    std::vector<const HeroConfig*> RowsWhere(bool (*keep)(std::int32_t id)) const;

    std::map<ETXT_NAME, std::unique_ptr<AbstractDataBase>> m_TxtDic;
    // The same loaders by table, for lookups on every dealt card.
    std::array<AbstractDataBase*, TXT_NAME_ARRAY.size()> m_Loaders{};
    std::int32_t m_iLoadCount = 0;
    std::array<bool, 3> m_Counted{};
    LoadAllDataCallBack m_LoadAllDataCallBack;
    std::vector<TableLoadFailure> m_LoadFailures;
};

}  // namespace game
