/*
 * Checks decoded game tables against each other and passes what it finds to a sink, so one run can
 * report many problems instead of stopping at the first. CheckDecodedTables drives the whole set:
 * it fills an EntityIndex from the hero rows, gathers the text ids, then checks the entity rows
 * against both and the scene rows against the index. The index must be full before
 * CheckEntityTable or CheckSceneRow runs, because a row not yet added would be reported as
 * missing. The two checker classes keep references, so row, index and sink must outlive them.
 */
#include "game/tables/TableChecks.h"

#include <initializer_list>
#include <set>

#include "game/tables/BattleRowChecks.h"
#include "game/tables/LanguageList.h"
#include "game/tables/TextIds.h"

namespace game {
namespace {

// Highest achievement count an unlock rule can ask for.
constexpr std::int32_t kAchievementCount = 9;
// A skill's level-up prices cover levels 1 to 15, so no skill goes past 16.
constexpr std::int32_t kMaxSkillLevel = 16;

// Rows the game asks for by number: what a new player owns, and the cards, weapons and
// monsters the battle makes by id.
constexpr std::int32_t kRowsUsedByNumber[] = {
    1,   100, 301, 400, 401, 402, 403, 405, 406, 407, 408, 409, 410, 500,
    501, 502, 503, 505, 506, 507, 508, 509, 510, 511, 512, 513, 514, 516,
    517, 518, 519, 520, 600, 601, 602, 603, 615, 617, 621, 623,
};

// The range of skill_type for a kind, when the kind gives it a meaning.
struct SkillTypeRange {
    RowKind kind;
    std::int32_t first;
    std::int32_t last;
    std::string_view meaning;
};
// Both ends are allowed: a skill with type 1 or 9 passes, 0 or 10 is reported. Kinds without an
// entry here get no skill_type check.
constexpr std::array<SkillTypeRange, 4> kSkillTypes{{
    {RowKind::Hero, 0, 10, "hero ability"},
    {RowKind::Skill, 1, 9, "skill effect"},
    {RowKind::Weapon, 0, 10, "weapon type"},
    {RowKind::Monster, 0, 17, "monster type"},
}};

// These repeat the Stage range of kRowKindRanges, and CheckSceneId spells the numbers out in its
// message, so all three must change together.
constexpr std::int32_t kFirstStage = 300;
constexpr std::int32_t kLastStage = 399;
// The default deal draws 0 to 100; a threshold of 101 makes every default deal a non-monster.
constexpr std::int32_t kMaxThreshold = 101;
// Below this many strong monsters dealing insists on a monster, so capped entries must
// together allow at least that many.
constexpr std::int32_t kStrongMonsterFloor = 5;

// An open upper end prints as "600 and up" for the monsters, not as the largest 32-bit number.
std::string Range(std::int32_t first, std::int32_t last) {
    if (last == std::numeric_limits<std::int32_t>::max()) {
        return std::to_string(first) + " and up";
    }
    return std::to_string(first) + " to " + std::to_string(last);
}

// The checks of one entity row that need the other rows or the texts. The public methods change no
// state, so their order sets just the order of the reports.
class EntityChecker {
  public:
    EntityChecker(const EntityIndex::Entry& row, const EntityIndex& all,
                  const TableProblemSink& sink)
        : row_(row), r_(row.record), all_(all), sink_(sink) {}

    void TextRefs(const std::function<bool(std::int32_t)>& hasText) const {
        const std::array<std::pair<std::string_view, std::int32_t>, 3> refs{{
            {"name_lan_id", r_.name_lan_id},
            {"desc_lan_id", r_.desc_lan_id},
            {"lockdesc_lan_id", r_.lockdesc_lan_id},
        }};
        for (const auto& [field, id] : refs) {
            // An id of 0 or below counts as no text reference and is passed over.
            if (id > 0 && !hasText(id)) {
                Error(field, "text " + std::to_string(id) + " does not exist");
            }
        }
    }

    // Lock types other than 1 and 2 pass here whatever lockvalue holds. Has also compares the
    // kind, so under rule 1 the id of an existing weapon is reported just like an unknown id.
    void UnlockRule() const {
        if (r_.locktype == 1 && !all_.Has(r_.lockvalue, RowKind::Stage)) {
            Error("lockvalue", "unlock rule 1 needs a stage, but " + std::to_string(r_.lockvalue) +
                                   " is no stage row");
        }
        if (r_.locktype == 2 && (r_.lockvalue < 0 || r_.lockvalue > kAchievementCount)) {
            Error("lockvalue", "unlock rule 2 counts achievements, 0 to " +
                                   std::to_string(kAchievementCount) + ", not " +
                                   std::to_string(r_.lockvalue));
        }
    }

    void KindRules() const {
        // A kind appears at most once in kSkillTypes, so a row gets at most one skill_type report.
        for (const SkillTypeRange& range : kSkillTypes) {
            if (range.kind == row_.kind &&
                (r_.skill_type < range.first || r_.skill_type > range.last)) {
                Error("skill_type", std::string(range.meaning) + " " +
                                        std::to_string(r_.skill_type) + " is outside " +
                                        Range(range.first, range.last));
            }
        }
        switch (row_.kind) {
            case RowKind::Hero:
                // The empty test must come first, as it keeps att_value[0] from being read on an
                // empty list.
                if (r_.att_value.empty() || r_.att_value[0] < 1) {
                    Error("att_value",
                          "needs the health at level 1 (1 or more) as its first value");
                }
                if (r_.level_att.empty()) {
                    Error("level_att", "needs the health gained per level as its first value");
                }
                // The isset flag tells a field the row never gave from one that holds a wrong
                // number, so the row gets one of the two messages, not both.
                if (!r_.__isset.start_weapon) {
                    Error("start_weapon", "missing; a hero needs a weapon");
                } else if (!all_.Has(r_.start_weapon, RowKind::Weapon)) {
                    Error("start_weapon", std::to_string(r_.start_weapon) + " is no weapon row");
                }
                break;
            case RowKind::Skill:
                // Further values are allowed; just the first two are required.
                if (r_.att_value.size() < 2) {
                    Error("att_value", "needs two values: the power and the charges at level 1");
                }
                if (r_.max_level < 1 || r_.max_level > kMaxSkillLevel) {
                    Error("max_level", "must be 1 to " + std::to_string(kMaxSkillLevel) + ", not " +
                                           std::to_string(r_.max_level));
                }
                break;
            default:
                break;
        }
    }

  private:
    // The problem carries `field` as a view, so it must name text that outlives the sink call; the
    // callers pass string literals.
    void Error(std::string_view field, std::string message) const {
        sink_(TableProblem{r_.id, field, std::move(message)});
    }

    const EntityIndex::Entry& row_;
    const HeroConfig& r_;
    const EntityIndex& all_;
    const TableProblemSink& sink_;
};

// One list of a parallel group. `values` refers into the scene row, and `given` is the isset flag,
// which keeps a list given as empty apart from one left out.
struct ListField {
    std::string_view name;
    const std::vector<std::int32_t>& values;
    bool given;
};

// The checks of one scene row: its own id and threshold first, then its two groups of parallel
// lists, where entry i of each list describes the same monster or card.
class SceneChecker {
  public:
    SceneChecker(const SceneConfig& row, const EntityIndex& entities, const TableProblemSink& sink)
        : r_(row), entities_(entities), sink_(sink) {}

    void Run() {
        // The fallback row 1 lies outside the stage range, so it passes without a stage row. Other
        // ids outside the range are left to CheckSceneId.
        if (r_.id >= kFirstStage && r_.id <= kLastStage && !entities_.Has(r_.id, RowKind::Stage)) {
            Error({}, "no stage row has this id");
        }
        if (r_.monster_totle_pct < 0 || r_.monster_totle_pct > kMaxThreshold) {
            Error("monster_totle_pct", "must be 0 to " + std::to_string(kMaxThreshold) + ", not " +
                                           std::to_string(r_.monster_totle_pct));
        }
        // The list named first is the lead: the others are measured against its length, and
        // CheckMonsters loops over it.
        const bool monstersAligned = CheckParallel({
            {"monster_ids", r_.monster_ids, r_.__isset.monster_ids},
            {"monster_pct", r_.monster_pct, r_.__isset.monster_pct},
            {"monsteratt_min", r_.monsteratt_min, r_.__isset.monsteratt_min},
            {"monsteratt_max", r_.monsteratt_max, r_.__isset.monsteratt_max},
            {"monster_num_max", r_.monster_num_max, r_.__isset.monster_num_max},
        });
        // CheckMonsters reads the other lists at positions taken from monster_ids, so unequal
        // lengths would make it read past an end. A group left out altogether also counts as
        // aligned, so a row with no monsters still reaches the report that dealing needs one.
        if (monstersAligned) {
            CheckMonsters();
        }
        const bool othersAligned = CheckParallel({
            {"other_ids", r_.other_ids, r_.__isset.other_ids},
            {"other_pct", r_.other_pct, r_.__isset.other_pct},
            {"other_min", r_.other_min, r_.__isset.other_min},
            {"other_max", r_.other_max, r_.__isset.other_max},
        });
        // Same length rule as for the monsters, but an empty group is no problem here: a scene
        // need not deal other cards.
        if (othersAligned) {
            CheckOthers();
        }
    }

  private:
    void Error(std::string_view field, std::string message) const {
        sink_(TableProblem{r_.id, field, std::move(message)});
    }

    // Messages count entries from 1, so index 0 reads "entry 1: ".
    static std::string Entry(std::size_t i) { return "entry " + std::to_string(i + 1) + ": "; }
    static std::string Entries(std::size_t n) {
        return std::to_string(n) + (n == 1 ? " entry" : " entries");
    }

    // Lists that go together must all be given, with as many entries as the first.
    bool CheckParallel(std::initializer_list<ListField> lists) {
        bool anyGiven = false;
        for (const ListField& list : lists) {
            anyGiven = anyGiven || list.given;
        }
        // A group may be left out as a whole; giving just part of it is what breaks the rule.
        if (!anyGiven) {
            return true;
        }
        bool aligned = true;
        const ListField& lead = *lists.begin();
        // The loop goes on after a mismatch so that each bad list gets its own report. With 3
        // monster_ids and 2 monster_pct, the second is reported as "has 2 entries but monster_ids
        // has 3 entries".
        for (const ListField& list : lists) {
            if (!list.given) {
                Error(list.name, "missing; it goes together with " + std::string(lead.name));
                aligned = false;
            } else if (list.values.size() != lead.values.size()) {
                Error(list.name, "has " + Entries(list.values.size()) + " but " +
                                     std::string(lead.name) + " has " +
                                     Entries(lead.values.size()));
                aligned = false;
            }
        }
        return aligned;
    }

    // Needs the five monster lists to be of equal length, which CheckParallel has established.
    void CheckMonsters() {
        bool anyDealt = false;
        bool anyUncapped = false;
        // 64 bits wide, because a few caps near the 32-bit maximum would overflow a 32-bit sum.
        std::int64_t capTotal = 0;
        for (std::size_t i = 0; i < r_.monster_ids.size(); ++i) {
            const std::int32_t id = r_.monster_ids[i];
            // An id below 1 is an entry without a monster. It is skipped before the weight is
            // looked at, so its weight and cap cannot satisfy the dealing rules below.
            if (id < 1) {
                continue;
            }
            // No skip after this report: the entry still counts as dealt below, so one wrong id
            // does not also cause the report that nothing can be dealt.
            if (!entities_.Has(id, RowKind::Monster)) {
                Error("monster_ids", Entry(i) + std::to_string(id) + " is no monster row");
            }
            if (r_.monsteratt_min[i] > r_.monsteratt_max[i]) {
                Error("monsteratt_min", Entry(i) + std::to_string(r_.monsteratt_min[i]) +
                                            " is above monsteratt_max " +
                                            std::to_string(r_.monsteratt_max[i]));
            }
            if (r_.monster_pct[i] >= 1) {
                anyDealt = true;
                // A cap below 1 means no cap, and one such entry is enough to lift the total rule.
                if (r_.monster_num_max[i] < 1) {
                    anyUncapped = true;
                } else {
                    capTotal += r_.monster_num_max[i];
                }
            }
        }
        // Caps of 2 and 2 add up to 4, below the floor of 5, and are reported; 2 and 3 pass. When
        // nothing is dealt the total would be 0, so the else keeps that case to a single report.
        if (!anyDealt) {
            Error("monster_ids",
                  "no entry has a monster and a weight of 1 or more; dealing needs one");
        } else if (!anyUncapped && capTotal < kStrongMonsterFloor) {
            Error("monster_num_max", "every dealt monster is capped and the caps add up to " +
                                         std::to_string(capTotal) + "; they must allow at least " +
                                         std::to_string(kStrongMonsterFloor) +
                                         " or dealing can find no monster");
        }
    }

    // Whether an id may stand in other_ids. The kind stored with the row decides, so an id that
    // lies in a weapon range but has no row is refused.
    bool Dealable(std::int32_t id) const {
        const EntityIndex::Entry* row = entities_.Find(id);
        if (row == nullptr) {
            return false;
        }
        switch (row->kind) {
            case RowKind::Weapon:
            case RowKind::CardSkill:
                return true;
            case RowKind::Card:
                // The dealer has no rule for the red gem (514): an entry for it would deal a
                // monster.
                return id <= 513;
            default:
                return false;
        }
    }

    // Needs the four lists to be of equal length. The weight in other_pct is not looked at, so an
    // entry with weight 0 must still name a dealable row and have its minimum at or below its
    // maximum.
    void CheckOthers() {
        for (std::size_t i = 0; i < r_.other_ids.size(); ++i) {
            const std::int32_t id = r_.other_ids[i];
            if (id < 1) {
                continue;
            }
            if (!Dealable(id)) {
                Error("other_ids", Entry(i) + std::to_string(id) +
                                       " is no weapon, card kind (500 to 513) or card skill row");
            }
            if (r_.other_min[i] > r_.other_max[i]) {
                Error("other_min", Entry(i) + std::to_string(r_.other_min[i]) +
                                       " is above other_max " + std::to_string(r_.other_max[i]));
            }
        }
    }

    const SceneConfig& r_;
    const EntityIndex& entities_;
    const TableProblemSink& sink_;
};

// A sink that turns problems into lines naming `table`.
TableProblemSink LinesFor(std::string_view table, std::vector<std::string>& lines) {
    // The sink keeps a view of `table` and a reference to `lines`, so both must outlive it. A line
    // reads "HeroConfig row 5: icon: ..."; the row and field parts drop out when the problem has
    // none.
    return [table, &lines](const TableProblem& problem) {
        std::string line(table);
        if (problem.row)
            line += " row " + std::to_string(*problem.row);
        if (!problem.field.empty())
            line += ": " + std::string(problem.field);
        lines.push_back(line + ": " + problem.message);
    };
}

}  // namespace

// The enum value is the array position, so kRowKindRanges must list the kinds in the order RowKind
// declares them.
const RowKindRange& RangeOf(RowKind kind) {
    return kRowKindRanges[static_cast<std::size_t>(kind)];
}

// The ranges leave gaps, so ids such as 0, 250, 499, 515 and 599 give null.
const RowKindRange* KindOfId(std::int32_t id) {
    for (const RowKindRange& kind : kRowKindRanges) {
        if (id >= kind.first && id <= kind.last)
            return &kind;
    }
    return nullptr;
}

bool EntityIndex::Add(const HeroConfig& record, RowKind kind) {
    // entries_.size() is the position the record is about to take, so this must come before the
    // push_back. For a repeated id emplace changes nothing, and the first row stays.
    if (!byId_.emplace(record.id, entries_.size()).second)
        return false;
    entries_.push_back(Entry{record, kind});
    return true;
}

// The pointer goes into entries_, so a later Add can leave it dangling when the vector grows.
const EntityIndex::Entry* EntityIndex::Find(std::int32_t id) const {
    const auto found = byId_.find(id);
    return found != byId_.end() ? &entries_[found->second] : nullptr;
}

bool EntityIndex::Has(std::int32_t id, RowKind kind) const {
    const Entry* entry = Find(id);
    return entry != nullptr && entry->kind == kind;
}

// For callers that know the kind apart from the id. CheckDecodedTables picks the kind by the id,
// so there the range already holds.
void CheckEntityId(std::int32_t id, const RowKindRange& kind, const TableProblemSink& sink) {
    if (id < kind.first || id > kind.last) {
        sink(TableProblem{
            id,
            {},
            "id is outside " + Range(kind.first, kind.last) + " for " + std::string(kind.plural)});
    }
}

// An empty icon passes: a row need not name one.
void CheckEntityIcon(const HeroConfig& record, const TableProblemSink& sink) {
    if (const std::string& icon = record.icon; !icon.empty() && !icon.ends_with("_iconpkg")) {
        sink(TableProblem{record.id, "icon", "\"" + icon + "\" is not an _iconpkg resource"});
    }
}

void CheckEntityTable(const EntityIndex& entities, const std::function<bool(std::int32_t)>& hasText,
                      const TableProblemSink& sink) {
    for (const EntityIndex::Entry& row : entities.Entries()) {
        const EntityChecker checker(row, entities, sink);
        checker.TextRefs(hasText);
        checker.UnlockRule();
        checker.KindRules();
    }
    // Tests that the row exists, not its kind. These ids come from the code, not from a table, so
    // the row checks above would not notice one missing.
    for (std::int32_t id : kRowsUsedByNumber) {
        if (entities.Find(id) == nullptr) {
            sink(TableProblem{id, {}, "missing; the game uses this row by its id"});
        }
    }
    CheckRowsMadeOnDeath(entities, sink);
    CheckCardKindTuning(entities, sink);
    CheckStageRhythm(entities, sink);
}

void CheckSceneId(std::int32_t id, const TableProblemSink& sink) {
    if (id != kSceneFallbackRow && (id < kFirstStage || id > kLastStage)) {
        sink(TableProblem{
            id, {}, "id is outside the stage ids 300 to 399 (or 1, the fallback row)"});
    }
}

void CheckSceneFallback(bool present, const TableProblemSink& sink) {
    // No row can be named for a missing row, so the problem is reported for the table as a whole.
    if (!present) {
        sink(TableProblem{
            std::nullopt, {}, "has no row [1]; stages without their own row deal from it"});
    }
}

void CheckSceneRow(const SceneConfig& row, const EntityIndex& entities,
                   const TableProblemSink& sink) {
    SceneChecker(row, entities, sink).Run();
}

void CheckLanguageTable(const LanguageConfigTable& table, const TableProblemSink& sink) {
    std::set<std::int32_t> ids;
    for (const LanguageConfig& row : table.Data) {
        // A repeated row is reported but still has its texts counted below.
        if (!ids.insert(row.id).second) {
            sink(TableProblem{row.id, {}, "duplicate id"});
        }
        // Compares the number of texts, not their content, so an empty text counts as present.
        if (row.lang.size() != kLanguageCount) {
            sink(TableProblem{row.id, "lang",
                              "has " + std::to_string(row.lang.size()) +
                                  " texts; every text needs all " + std::to_string(kLanguageCount) +
                                  " languages"});
        }
    }
    // Runs after the loop because it needs the complete set of ids.
    for (std::int32_t id : TextIds::kAll) {
        if (!ids.contains(id)) {
            sink(TableProblem{id, {}, "missing; the game asks for this text"});
        }
    }
}

std::vector<std::string> CheckDecodedTables(const HeroConfigTable& hero,
                                            const SceneConfigTable& scene,
                                            const LanguageConfigTable& language) {
    std::vector<std::string> lines;
    const TableProblemSink heroSink = LinesFor("HeroConfig", lines);
    EntityIndex entities;
    for (const HeroConfig& row : hero.Data) {
        const RowKindRange* kind = KindOfId(row.id);
        // Rows of no kind and repeated rows stay out of the index. A reference to the former is
        // therefore reported as well, and references to a repeated id are checked against its
        // first row.
        if (kind == nullptr) {
            heroSink(TableProblem{row.id, {}, "id is in no kind's range"});
            continue;
        }
        if (!entities.Add(row, kind->kind)) {
            heroSink(TableProblem{row.id, {}, "duplicate id"});
            continue;
        }
        CheckEntityIcon(row, heroSink);
    }

    const TableProblemSink languageSink = LinesFor("LanguageConfig", lines);
    CheckLanguageTable(language, languageSink);
    // The set answers hasText for the entity rows, so it must be filled before CheckEntityTable
    // runs.
    std::set<std::int32_t> texts;
    for (const LanguageConfig& row : language.Data)
        texts.insert(row.id);
    CheckEntityTable(
        entities, [&texts](std::int32_t id) { return texts.contains(id); }, heroSink);

    const TableProblemSink sceneSink = LinesFor("SceneConfig", lines);
    std::set<std::int32_t> sceneIds;
    for (const SceneConfig& row : scene.Data) {
        CheckSceneId(row.id, sceneSink);
        // A repeat is not checked further; the first row with the id is. A row whose id
        // CheckSceneId refused still goes through the row checks.
        if (!sceneIds.insert(row.id).second) {
            sceneSink(TableProblem{row.id, {}, "duplicate id"});
            continue;
        }
        CheckSceneRow(row, entities, sceneSink);
    }
    // Has to follow the loop, since the fallback row may stand anywhere in the table.
    CheckSceneFallback(sceneIds.contains(kSceneFallbackRow), sceneSink);
    return lines;
}

}  // namespace game
