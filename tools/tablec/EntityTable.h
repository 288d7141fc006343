#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/tables/TableChecks.h"
#include "game/tables/TableTypes.h"
#include "tools/tablec/Diagnostics.h"
#include "tools/tablec/TableSource.h"
#include "tools/tablec/TextSource.h"

namespace tablec {

using game::RowKind;

// Each kind of entity row comes from its own source file.
struct RowKindInfo {
    RowKind kind;
    std::string_view file;

    const game::RowKindRange& Range() const { return game::RangeOf(kind); }
};

// In the order the rows go into the table.
inline constexpr std::array<RowKindInfo, 7> kRowKinds{{
    {RowKind::Hero, "heroes.txt"},
    {RowKind::Skill, "skills.txt"},
    {RowKind::Stage, "stages.txt"},
    {RowKind::Weapon, "weapons.txt"},
    {RowKind::Card, "cards.txt"},
    {RowKind::CardSkill, "cardskills.txt"},
    {RowKind::Monster, "monsters.txt"},
}};

const RowKindInfo* FindRowKind(std::string_view fileName);

struct EntityRow {
    game::HeroConfig record;
    const RowKindInfo* kind = nullptr;
    const SourceFile* file = nullptr;
    SourceRow source;
};

// The HeroConfig rows of every kind, checked against their kind's rules.
class EntityTable {
  public:
    // Adds the rows of one source file; the file must outlive the table.
    void Add(const SourceFile& file, const RowKindInfo& kind, const std::vector<SourceRow>& rows,
             Diagnostics& diagnostics);
    // The checks that need every row and the texts: kind rules, references and the rows the
    // game uses by number (a missing one is reported against `tablesDir`).
    void Check(const TextTable& texts, const std::string& tablesDir,
               Diagnostics& diagnostics) const;

    const EntityRow* Find(std::int32_t id) const;
    // The checked rows by id and kind, as the shared checks see them.
    game::EntityIndex Index() const;
    game::HeroConfigTable Table() const;

  private:
    std::vector<EntityRow> rows_;
    std::map<std::int32_t, std::size_t> index_;
};

}  // namespace tablec
