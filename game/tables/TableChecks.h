#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/tables/TableTypes.h"

// The rules a set of game tables must meet for the game to run on it. The table compiler
// reports them against its sources; the content update refuses downloaded tables that break
// them. One function per table kind.
namespace game {

// The kinds of rows of the entity table, each with its own id range.
enum class RowKind { Hero, Skill, Stage, Weapon, Card, CardSkill, Monster };

struct RowKindRange {
    RowKind kind;
    std::string_view plural;
    std::int32_t first;
    std::int32_t last;
};

// In the order the rows go into the table.
inline constexpr std::array<RowKindRange, 7> kRowKindRanges{{
    {RowKind::Hero, "heroes", 1, 99},
    {RowKind::Skill, "hero skills", 100, 199},
    {RowKind::Stage, "stages", 300, 399},
    {RowKind::Weapon, "weapons", 400, 498},
    {RowKind::Card, "card kinds", 500, 514},
    {RowKind::CardSkill, "card skills", 516, 520},
    {RowKind::Monster, "monsters", 600, std::numeric_limits<std::int32_t>::max()},
}};

const RowKindRange& RangeOf(RowKind kind);
// The kind whose range holds `id`, or null.
const RowKindRange* KindOfId(std::int32_t id);

// What a check found: the row (none for the table as a whole), the field (empty for the whole
// row) and what is wrong.
struct TableProblem {
    std::optional<std::int32_t> row;
    std::string_view field;
    std::string message;
};
using TableProblemSink = std::function<void(const TableProblem& problem)>;

// The entity rows by id, each with the kind it was given as, in the order added.
class EntityIndex {
  public:
    struct Entry {
        HeroConfig record;
        RowKind kind;
    };

    // False, and nothing added, when the id is already there.
    bool Add(const HeroConfig& record, RowKind kind);
    const Entry* Find(std::int32_t id) const;
    bool Has(std::int32_t id, RowKind kind) const;
    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
    std::map<std::int32_t, std::size_t> byId_;
};

// Entity rows: the id lies in its kind's range.
void CheckEntityId(std::int32_t id, const RowKindRange& kind, const TableProblemSink& sink);
// Entity rows: the icon names an icon resource.
void CheckEntityIcon(const HeroConfig& record, const TableProblemSink& sink);
// What needs every entity row and the texts: text references, unlock rules, kind rules, the
// rows the game asks for by number and the battle's tuning rows (BattleRowChecks.h).
void CheckEntityTable(const EntityIndex& entities, const std::function<bool(std::int32_t)>& hasText,
                      const TableProblemSink& sink);

inline constexpr std::int32_t kSceneFallbackRow = 1;
// Scene rows: a stage id or the fallback row.
void CheckSceneId(std::int32_t id, const TableProblemSink& sink);
// The scene table as a whole: it has the fallback row.
void CheckSceneFallback(bool present, const TableProblemSink& sink);
// One scene row against the entity rows: its stage, dealt monsters and cards.
void CheckSceneRow(const SceneConfig& row, const EntityIndex& entities,
                   const TableProblemSink& sink);

// Decoded language rows: each id once, a text for every language, every text the game asks for.
void CheckLanguageTable(const LanguageConfigTable& table, const TableProblemSink& sink);

// Every problem of a decoded set of the three tables, each as "<table> row <id>: <field>:
// <message>"; empty when the game can run on them.
std::vector<std::string> CheckDecodedTables(const HeroConfigTable& hero,
                                            const SceneConfigTable& scene,
                                            const LanguageConfigTable& language);

}  // namespace game
