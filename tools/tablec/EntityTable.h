#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

#include "game/tables/TableTypes.h"
#include "tools/tablec/Diagnostics.h"
#include "tools/tablec/TableSource.h"
#include "tools/tablec/TextSource.h"

namespace tablec {

// The kinds of rows of the entity table, each from its own source file and id range.
enum class RowKind { Hero, Skill, Stage, Weapon, Card, CardSkill, Monster };

struct RowKindInfo {
    RowKind kind;
    std::string_view file;
    std::string_view plural;
    std::int32_t first;
    std::int32_t last;
};

// In the order the rows go into the table.
inline constexpr std::array<RowKindInfo, 7> kRowKinds{{
    {RowKind::Hero, "heroes.txt", "heroes", 1, 99},
    {RowKind::Skill, "skills.txt", "hero skills", 100, 199},
    {RowKind::Stage, "stages.txt", "stages", 300, 399},
    {RowKind::Weapon, "weapons.txt", "weapons", 400, 498},
    {RowKind::Card, "cards.txt", "card kinds", 500, 514},
    {RowKind::CardSkill, "cardskills.txt", "card skills", 516, 520},
    {RowKind::Monster, "monsters.txt", "monsters", 600, std::numeric_limits<std::int32_t>::max()},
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
    // The checks that need every row and the texts: kind rules and references.
    void Check(const TextTable& texts, Diagnostics& diagnostics) const;

    const EntityRow* Find(std::int32_t id) const;
    bool Has(std::int32_t id, RowKind kind) const;
    game::HeroConfigTable Table() const;

  private:
    std::vector<EntityRow> rows_;
    std::map<std::int32_t, std::size_t> index_;
};

}  // namespace tablec
