/*
 * Reads the scene rows into records, checks them and yields the scene table in source order. One
 * Add call has to bring all the rows: it remembers a single file for later messages and ends by
 * testing for the fallback row. Check then compares the stored rows with the entity table, which
 * must be complete by that time.
 */
#include "tools/tablec/SceneTable.h"

#include <span>

#include "game/tables/TableChecks.h"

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

}  // namespace

void SceneTable::Add(const SourceFile& file, const std::vector<SourceRow>& rows,
                     Diagnostics& diagnostics) {
    file_ = &file;
    for (const SourceRow& source : rows) {
        const Place place{file.path, source.line, RowSubject(source.id), {}};
        game::CheckSceneId(source.id, [&](const game::TableProblem& problem) {
            diagnostics.Error(place, problem.message);
        });
        // The first row with an id wins, and a repeated one is dropped before its fields are read,
        // so errors in those are not reported.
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
    game::CheckSceneFallback(index_.contains(game::kSceneFallbackRow),
                             [&](const game::TableProblem& problem) {
                                 diagnostics.Error(Place{file.path, 0, {}, {}}, problem.message);
                             });
}

void SceneTable::Check(const EntityTable& entities, Diagnostics& diagnostics) const {
    // The index is built once for all rows. Without a prior Add the loop does not run, so the null
    // `file_` is not touched.
    const game::EntityIndex index = entities.Index();
    for (const SceneRow& row : rows_) {
        game::CheckSceneRow(row.record, index, [&](const game::TableProblem& problem) {
            diagnostics.Error(Place{file_->path, row.source.LineOf(problem.field),
                                    RowSubject(row.record.id), problem.field},
                              problem.message);
        });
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
