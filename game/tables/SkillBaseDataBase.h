#pragma once

#include <cstdint>
#include <span>

#include "game/tables/AbstractDataBase.h"
#include "game/tables/TableTypes.h"

namespace game {

// Loader of the skill base table, whose rows are keyed by id in a map; never requested.
class SkillBaseDataBase : public AbstractDataBase {
  public:
    using Row = Common::Config::SkillBaseConfig;

    void ParseData(std::span<const std::uint8_t> bytes) override;
    bool IsLoaded() const override { return m_bLoaded; }

    // The row under that key, or null.
    const Row* GetConfig(std::int32_t id) const;

    Common::Config::Table::SkillBaseConfigTable m_Data;

  private:
    bool m_bLoaded = false;
};

}  // namespace game
