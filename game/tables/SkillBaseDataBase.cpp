#include "game/tables/SkillBaseDataBase.h"

#include <utility>

#include "game/tables/ThriftSerialize.h"

namespace game {

void SkillBaseDataBase::ParseData(std::span<const std::uint8_t> bytes) {
    // Decoded aside, so a blob that fails half way leaves no partial table behind.
    Common::Config::Table::SkillBaseConfigTable fresh;
    ThriftSerialize::DeSerialize(fresh, bytes);
    m_Data = std::move(fresh);
    m_bLoaded = true;
}

const SkillBaseDataBase::Row* SkillBaseDataBase::GetConfig(std::int32_t id) const {
    const auto found = m_Data.skillBaseConfigMap.find(id);
    return found == m_Data.skillBaseConfigMap.end() ? nullptr : &found->second;
}

}  // namespace game
