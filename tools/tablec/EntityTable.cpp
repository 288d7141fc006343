#include "tools/tablec/EntityTable.h"

#include <span>

#include "tools/tablec/RecordFields.h"

namespace tablec {
namespace {

using game::HeroConfig;

constexpr FieldSpec<HeroConfig> kHeroFields[] = {
    {"name", &HeroConfig::__set_name},
    {"model", &HeroConfig::__set_model},
    {"quality", &HeroConfig::__set_quality},
    {"att_value", &HeroConfig::__set_att_value},
    {"icon", &HeroConfig::__set_icon},
    {"desc", &HeroConfig::__set_desc},
    {"type", &HeroConfig::__set_type},
    {"skill_type", &HeroConfig::__set_skill_type},
    {"level_att", &HeroConfig::__set_level_att},
    {"locktype", &HeroConfig::__set_locktype},
    {"lockvalue", &HeroConfig::__set_lockvalue},
    {"lockvalue1", &HeroConfig::__set_lockvalue1},
    {"lockdesc", &HeroConfig::__set_lockdesc},
    {"max_level", &HeroConfig::__set_max_level},
    {"start_weapon", &HeroConfig::__set_start_weapon},
    {"name_lan_id", &HeroConfig::__set_name_lan_id},
    {"desc_lan_id", &HeroConfig::__set_desc_lan_id},
    {"lockdesc_lan_id", &HeroConfig::__set_lockdesc_lan_id},
};

// Highest achievement count an unlock rule can ask for.
constexpr std::int32_t kAchievementCount = 9;
// A skill's level-up prices cover levels 1 to 15, so no skill goes past 16.
constexpr std::int32_t kMaxSkillLevel = 16;

// The range of skill_type for a kind, when the kind gives it a meaning.
struct SkillTypeRange {
    RowKind kind;
    std::int32_t first;
    std::int32_t last;
    std::string_view meaning;
};
constexpr std::array<SkillTypeRange, 4> kSkillTypes{{
    {RowKind::Hero, 0, 10, "hero ability"},
    {RowKind::Skill, 1, 9, "skill effect"},
    {RowKind::Weapon, 0, 10, "weapon type"},
    {RowKind::Monster, 0, 17, "monster type"},
}};

std::string Range(std::int32_t first, std::int32_t last) {
    if (last == std::numeric_limits<std::int32_t>::max()) {
        return std::to_string(first) + " and up";
    }
    return std::to_string(first) + " to " + std::to_string(last);
}

Place At(const EntityRow& row, std::string_view field) {
    return Place{row.file->path, row.source.LineOf(field), RowSubject(row.record.id), field};
}

void CheckTextRefs(const EntityRow& row, const TextTable& texts, Diagnostics& diagnostics) {
    const HeroConfig& r = row.record;
    const std::array<std::pair<std::string_view, std::int32_t>, 3> refs{{
        {"name_lan_id", r.name_lan_id},
        {"desc_lan_id", r.desc_lan_id},
        {"lockdesc_lan_id", r.lockdesc_lan_id},
    }};
    for (const auto& [field, id] : refs) {
        if (id > 0 && !texts.Has(id)) {
            diagnostics.Error(At(row, field), "text " + std::to_string(id) + " does not exist");
        }
    }
}

void CheckUnlockRule(const EntityRow& row, const EntityTable& all, Diagnostics& diagnostics) {
    const HeroConfig& r = row.record;
    if (r.locktype == 1 && !all.Has(r.lockvalue, RowKind::Stage)) {
        diagnostics.Error(
            At(row, "lockvalue"),
            "unlock rule 1 needs a stage, but " + std::to_string(r.lockvalue) + " is no stage row");
    }
    if (r.locktype == 2 && (r.lockvalue < 0 || r.lockvalue > kAchievementCount)) {
        diagnostics.Error(At(row, "lockvalue"), "unlock rule 2 counts achievements, 0 to " +
                                                    std::to_string(kAchievementCount) + ", not " +
                                                    std::to_string(r.lockvalue));
    }
}

void CheckKindRules(const EntityRow& row, const EntityTable& all, Diagnostics& diagnostics) {
    const HeroConfig& r = row.record;
    for (const SkillTypeRange& range : kSkillTypes) {
        if (range.kind == row.kind->kind &&
            (r.skill_type < range.first || r.skill_type > range.last)) {
            diagnostics.Error(At(row, "skill_type"),
                              std::string(range.meaning) + " " + std::to_string(r.skill_type) +
                                  " is outside " + Range(range.first, range.last));
        }
    }
    switch (row.kind->kind) {
        case RowKind::Hero:
            if (r.att_value.empty() || r.att_value[0] < 1) {
                diagnostics.Error(At(row, "att_value"),
                                  "needs the health at level 1 (1 or more) as its first value");
            }
            if (r.level_att.empty()) {
                diagnostics.Error(At(row, "level_att"),
                                  "needs the health gained per level as its first value");
            }
            if (!r.__isset.start_weapon) {
                diagnostics.Error(At(row, "start_weapon"), "missing; a hero needs a weapon");
            } else if (!all.Has(r.start_weapon, RowKind::Weapon)) {
                diagnostics.Error(At(row, "start_weapon"),
                                  std::to_string(r.start_weapon) + " is no weapon row");
            }
            break;
        case RowKind::Skill:
            if (r.att_value.size() < 2) {
                diagnostics.Error(At(row, "att_value"),
                                  "needs two values: the power and the charges at level 1");
            }
            if (r.max_level < 1 || r.max_level > kMaxSkillLevel) {
                diagnostics.Error(At(row, "max_level"), "must be 1 to " +
                                                            std::to_string(kMaxSkillLevel) +
                                                            ", not " + std::to_string(r.max_level));
            }
            break;
        default:
            break;
    }
}

}  // namespace

const RowKindInfo* FindRowKind(std::string_view fileName) {
    for (const RowKindInfo& kind : kRowKinds) {
        if (kind.file == fileName) {
            return &kind;
        }
    }
    return nullptr;
}

void EntityTable::Add(const SourceFile& file, const RowKindInfo& kind,
                      const std::vector<SourceRow>& rows, Diagnostics& diagnostics) {
    for (const SourceRow& source : rows) {
        const Place place{file.path, source.line, RowSubject(source.id), {}};
        if (source.id < kind.first || source.id > kind.last) {
            diagnostics.Error(place, "id is outside " + Range(kind.first, kind.last) + " for " +
                                         std::string(kind.plural));
        }
        if (const EntityRow* first = Find(source.id)) {
            diagnostics.Error(place, "duplicate id (first in " + first->file->path + " line " +
                                         std::to_string(first->source.line) + ")");
            continue;
        }
        EntityRow row{HeroConfig{}, &kind, &file, source};
        row.record.__set_id(source.id);
        ApplyFields<HeroConfig>(std::span(kHeroFields), file, source, row.record, diagnostics);
        if (const std::string& icon = row.record.icon;
            !icon.empty() && !icon.ends_with("_iconpkg")) {
            diagnostics.Error(At(row, "icon"), "\"" + icon + "\" is not an _iconpkg resource");
        }
        index_.emplace(source.id, rows_.size());
        rows_.push_back(std::move(row));
    }
}

void EntityTable::Check(const TextTable& texts, Diagnostics& diagnostics) const {
    for (const EntityRow& row : rows_) {
        CheckTextRefs(row, texts, diagnostics);
        CheckUnlockRule(row, *this, diagnostics);
        CheckKindRules(row, *this, diagnostics);
    }
}

const EntityRow* EntityTable::Find(std::int32_t id) const {
    const auto found = index_.find(id);
    return found != index_.end() ? &rows_[found->second] : nullptr;
}

bool EntityTable::Has(std::int32_t id, RowKind kind) const {
    const EntityRow* row = Find(id);
    return row != nullptr && row->kind->kind == kind;
}

game::HeroConfigTable EntityTable::Table() const {
    game::HeroConfigTable table;
    for (const RowKindInfo& kind : kRowKinds) {
        for (const EntityRow& row : rows_) {
            if (row.kind == &kind) {
                table.Data.push_back(row.record);
            }
        }
    }
    return table;
}

}  // namespace tablec
