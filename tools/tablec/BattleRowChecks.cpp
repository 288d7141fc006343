/*
 * Reports rows 615 and 621 when their skill_type is one whose death makes the battle deal such a
 * row again. It looks the rows up by id in the entity table, so it belongs after the last
 * EntityTable::Add, and a row that is absent is passed over.
 */
#include "tools/tablec/BattleRowChecks.h"

#include <array>
#include <cstdint>

#include "game/battle/BattleEnums.h"
#include "tools/tablec/RecordFields.h"

namespace tablec {
namespace {

// The monster rows the battle makes when a monster of one of these types dies.
constexpr std::array<std::int32_t, 2> kRowsMadeOnDeath{615, 621};
// The error text below spells these types out as 6, 16 and 17, so a change here needs a matching
// change there.
constexpr std::array<std::int32_t, 3> kTypesThatMakeARow{
    game::EMType_callnormal, game::EMType_fenghuang, game::EMType_fenghuangdan};

}  // namespace

void CheckRowsMadeOnDeath(const EntityTable& entities, Diagnostics& diagnostics) {
    for (std::int32_t id : kRowsMadeOnDeath) {
        const EntityRow* row = entities.Find(id);
        if (row == nullptr || row->file == nullptr)
            continue;
        const std::int32_t type = row->record.skill_type;
        for (std::int32_t maker : kTypesThatMakeARow) {
            if (type != maker)
                continue;
            diagnostics.Error(
                Place{row->file->path, row->source.LineOf("skill_type"), RowSubject(id),
                      "skill_type"},
                "monster type " + std::to_string(type) +
                    " comes back whenever it dies; the battle deals this row when a monster "
                    "of type 6, 16 or 17 dies, so it must be a monster that stays dead");
        }
    }
}

}  // namespace tablec
