/*
 * Gathers the rows of the entity source files into one list and turns it into the game's table.
 * Add must have run for every file before Check, because rows are also checked against each other,
 * and Table then copies out the records. Problems go to the caller's Diagnostics without stopping
 * the work, so a row can be stored although it has errors; the caller has to look at the
 * diagnostics before using the table.
 */
#include "tools/tablec/EntityTable.h"

#include <span>

#include "tools/tablec/RecordFields.h"

namespace tablec {
namespace {

using game::HeroConfig;

// The id is left out because it comes from the row's header, so ApplyFields rejects a field called
// "id".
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
        game::CheckEntityId(source.id, kind.Range(), [&](const game::TableProblem& problem) {
            diagnostics.Error(place, problem.message);
        });
        // Ids are unique over all kinds and files, hence the file name in the message. The first
        // row stays; storing the second would leave it in `rows_` with no index entry.
        if (const EntityRow* first = Find(source.id)) {
            diagnostics.Error(place, "duplicate id (first in " + first->file->path + " line " +
                                         std::to_string(first->source.line) + ")");
            continue;
        }
        EntityRow row{HeroConfig{}, &kind, &file, source};
        row.record.__set_id(source.id);
        ApplyFields<HeroConfig>(std::span(kHeroFields), file, source, row.record, diagnostics);
        game::CheckEntityIcon(row.record, [&](const game::TableProblem& problem) {
            diagnostics.Error(Place{file.path, source.LineOf(problem.field), RowSubject(source.id),
                                    problem.field},
                              problem.message);
        });
        // The index holds a position, not a pointer, as growing `rows_` can move the rows. The
        // size is read before the push, so the first row gets 0.
        index_.emplace(source.id, rows_.size());
        rows_.push_back(std::move(row));
    }
}

void EntityTable::Check(const TextTable& texts, const std::string& tablesDir,
                        Diagnostics& diagnostics) const {
    game::CheckEntityTable(
        Index(), [&texts](std::int32_t id) { return texts.Has(id); },
        [&](const game::TableProblem& problem) {
            const EntityRow* row = problem.row ? Find(*problem.row) : nullptr;
            // No stored row matches, as when a required one is missing, so there is no file or
            // line to name.
            if (row == nullptr) {
                diagnostics.Error(
                    Place{tablesDir, 0, problem.row ? RowSubject(*problem.row) : "", problem.field},
                    problem.message);
                return;
            }
            diagnostics.Error(Place{row->file->path, row->source.LineOf(problem.field),
                                    RowSubject(row->record.id), problem.field},
                              problem.message);
        });
}

// The pointer holds until the next Add, which may move the rows.
const EntityRow* EntityTable::Find(std::int32_t id) const {
    const auto found = index_.find(id);
    return found != index_.end() ? &rows_[found->second] : nullptr;
}

game::EntityIndex EntityTable::Index() const {
    game::EntityIndex index;
    for (const EntityRow& row : rows_) {
        index.Add(row.record, row.kind->kind);
    }
    return index;
}

game::HeroConfigTable EntityTable::Table() const {
    game::HeroConfigTable table;
    for (const RowKindInfo& kind : kRowKinds) {
        for (const EntityRow& row : rows_) {
            // Kinds are compared by address, so Add must be given an element of kRowKinds, as
            // FindRowKind returns, and not a copy; rows of a copied kind would silently drop out
            // here.
            if (row.kind == &kind) {
                table.Data.push_back(row.record);
            }
        }
    }
    return table;
}

}  // namespace tablec
