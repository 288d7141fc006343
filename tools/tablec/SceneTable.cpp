#include "tools/tablec/SceneTable.h"

#include <initializer_list>
#include <span>
#include <string_view>

#include "tools/tablec/RecordFields.h"

namespace tablec {
namespace {

using game::SceneConfig;

constexpr FieldSpec<SceneConfig> kSceneFields[] = {
    {"monster_ids", &SceneConfig::__set_monster_ids},
    {"monster_pct", &SceneConfig::__set_monster_pct},
    {"monsteratt_min", &SceneConfig::__set_monsteratt_min},
    {"monsteratt_max", &SceneConfig::__set_monsteratt_max},
    {"monster_totle_pct", &SceneConfig::__set_monster_totle_pct},
    {"other_ids", &SceneConfig::__set_other_ids},
    {"other_pct", &SceneConfig::__set_other_pct},
    {"other_min", &SceneConfig::__set_other_min},
    {"other_max", &SceneConfig::__set_other_max},
    {"monster_num_max", &SceneConfig::__set_monster_num_max},
};

constexpr std::int32_t kFallbackRow = 1;
constexpr std::int32_t kFirstStage = 300;
constexpr std::int32_t kLastStage = 399;
// The default deal draws 0 to 100; a threshold of 101 makes every default deal a non-monster.
constexpr std::int32_t kMaxThreshold = 101;
// Below this many strong monsters dealing insists on a monster, so capped entries must
// together allow at least that many.
constexpr std::int32_t kStrongMonsterFloor = 5;

struct ListField {
    std::string_view name;
    const std::vector<std::int32_t>& values;
    bool given;
};

class SceneChecker {
  public:
    SceneChecker(const SourceFile& file, const SceneRow& row, const EntityTable& entities,
                 Diagnostics& diagnostics)
        : file_(file), row_(row), r_(row.record), entities_(entities), diagnostics_(diagnostics) {}

    void Run() {
        if (r_.id >= kFirstStage && r_.id <= kLastStage && !entities_.Has(r_.id, RowKind::Stage)) {
            Error({}, "no stage row has this id");
        }
        if (r_.monster_totle_pct < 0 || r_.monster_totle_pct > kMaxThreshold) {
            Error("monster_totle_pct", "must be 0 to " + std::to_string(kMaxThreshold) + ", not " +
                                           std::to_string(r_.monster_totle_pct));
        }
        const bool monstersAligned = CheckParallel({
            {"monster_ids", r_.monster_ids, r_.__isset.monster_ids},
            {"monster_pct", r_.monster_pct, r_.__isset.monster_pct},
            {"monsteratt_min", r_.monsteratt_min, r_.__isset.monsteratt_min},
            {"monsteratt_max", r_.monsteratt_max, r_.__isset.monsteratt_max},
            {"monster_num_max", r_.monster_num_max, r_.__isset.monster_num_max},
        });
        if (monstersAligned) {
            CheckMonsters();
        }
        const bool othersAligned = CheckParallel({
            {"other_ids", r_.other_ids, r_.__isset.other_ids},
            {"other_pct", r_.other_pct, r_.__isset.other_pct},
            {"other_min", r_.other_min, r_.__isset.other_min},
            {"other_max", r_.other_max, r_.__isset.other_max},
        });
        if (othersAligned) {
            CheckOthers();
        }
    }

  private:
    void Error(std::string_view field, const std::string& message) {
        diagnostics_.Error(Place{file_.path, row_.source.LineOf(field), RowSubject(r_.id), field},
                           message);
    }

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
        if (!anyGiven) {
            return true;
        }
        bool aligned = true;
        const ListField& lead = *lists.begin();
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

    void CheckMonsters() {
        bool anyDealt = false;
        bool anyUncapped = false;
        std::int64_t capTotal = 0;
        for (std::size_t i = 0; i < r_.monster_ids.size(); ++i) {
            const std::int32_t id = r_.monster_ids[i];
            if (id < 1) {
                continue;
            }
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
                if (r_.monster_num_max[i] < 1) {
                    anyUncapped = true;
                } else {
                    capTotal += r_.monster_num_max[i];
                }
            }
        }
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

    bool Dealable(std::int32_t id) const {
        const EntityRow* row = entities_.Find(id);
        if (row == nullptr) {
            return false;
        }
        switch (row->kind->kind) {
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

    const SourceFile& file_;
    const SceneRow& row_;
    const SceneConfig& r_;
    const EntityTable& entities_;
    Diagnostics& diagnostics_;
};

}  // namespace

void SceneTable::Add(const SourceFile& file, const std::vector<SourceRow>& rows,
                     Diagnostics& diagnostics) {
    file_ = &file;
    for (const SourceRow& source : rows) {
        const Place place{file.path, source.line, RowSubject(source.id), {}};
        if (source.id != kFallbackRow && (source.id < kFirstStage || source.id > kLastStage)) {
            diagnostics.Error(place,
                              "id is outside the stage ids 300 to 399 (or 1, the fallback row)");
        }
        if (const auto first = index_.find(source.id); first != index_.end()) {
            diagnostics.Error(place, "duplicate id (first on line " +
                                         std::to_string(rows_[first->second].source.line) + ")");
            continue;
        }
        SceneRow row{SceneConfig{}, source};
        row.record.__set_id(source.id);
        ApplyFields<SceneConfig>(std::span(kSceneFields), file, source, row.record, diagnostics);
        index_.emplace(source.id, rows_.size());
        rows_.push_back(std::move(row));
    }
    if (!index_.contains(kFallbackRow)) {
        diagnostics.Error(Place{file.path, 0, {}, {}},
                          "has no row [1]; stages without their own row deal from it");
    }
}

void SceneTable::Check(const EntityTable& entities, Diagnostics& diagnostics) const {
    for (const SceneRow& row : rows_) {
        SceneChecker(*file_, row, entities, diagnostics).Run();
    }
}

game::SceneConfigTable SceneTable::Table() const {
    game::SceneConfigTable table;
    for (const SceneRow& row : rows_) {
        table.Data.push_back(row.record);
    }
    return table;
}

}  // namespace tablec
