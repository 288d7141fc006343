/*
 * Turns loaded source files into the game's tables and a list of errors. Table files are parsed
 * and grouped by kind, then added to one entity table, which is checked against the merged texts
 * before the scenes are checked against it. One Diagnostics object runs through these steps, and
 * an error in one of them does not end the run, so a single compile can report problems from
 * several files. The result carries tables even when errors were found, so callers must test Ok()
 * before using them.
 */
#include "tools/tablec/TableCompiler.h"

#include <array>
#include <string_view>

#include "tools/tablec/BattleRowChecks.h"
#include "tools/tablec/Diagnostics.h"
#include "tools/tablec/EntityTable.h"
#include "tools/tablec/RecordFields.h"
#include "tools/tablec/SceneTable.h"
#include "tools/tablec/TableSource.h"
#include "tools/tablec/TextSource.h"

namespace tablec {
namespace {

constexpr std::string_view kSceneFile = "scenes.txt";

// Rows the game asks for by number: what a new player owns, and the cards, weapons and
// monsters the battle makes by id.
constexpr std::int32_t kRowsUsedByNumber[] = {
    1,   100, 301, 400, 401, 402, 403, 405, 406, 407, 408, 409, 410, 500,
    501, 502, 503, 505, 506, 507, 508, 509, 510, 511, 512, 513, 514, 516,
    517, 518, 519, 520, 600, 601, 602, 603, 615, 617, 621, 623,
};

std::string KnownTableFiles() {
    std::string names;
    for (const RowKindInfo& kind : kRowKinds) {
        // Each kind can be followed by a separator because the scene file, handled apart from the
        // row kinds, closes the list.
        names += std::string(kind.file) + ", ";
    }
    return names + std::string(kSceneFile);
}

void CheckRowsUsedByNumber(const EntityTable& entities, const std::string& tablesDir,
                           Diagnostics& diagnostics) {
    for (std::int32_t id : kRowsUsedByNumber) {
        if (entities.Find(id) == nullptr) {
            diagnostics.Error(Place{tablesDir, 0, RowSubject(id), {}},
                              "missing; the game uses this row by its id");
        }
    }
}

}  // namespace

CompileResult Compile(const Sources& sources) {
    Diagnostics diagnostics;
    const TextTable texts = BuildTexts(sources.texts, sources.textsDir, diagnostics);

    // Parse every table file first, so that rows go into the table in kind order.
    std::array<std::vector<std::pair<const SourceFile*, std::vector<SourceRow>>>, kRowKinds.size()>
        byKind;
    const SourceFile* sceneFile = nullptr;
    std::vector<SourceRow> sceneRows;
    for (const SourceFile& file : sources.tables) {
        const std::string_view name = FileName(file.path);
        if (name == kSceneFile) {
            sceneFile = &file;
            sceneRows = ParseTableSource(file, diagnostics);
            continue;
        }
        const RowKindInfo* kind = FindRowKind(name);
        if (kind == nullptr) {
            diagnostics.Error(Place{file.path, 0, {}, {}},
                              "not a table source (expected one of " + KnownTableFiles() + ")");
            continue;
        }
        // The kind's position in kRowKinds is the index, which needs FindRowKind to return a
        // pointer into that array. The stored file pointer stays valid because sources is not
        // changed during the call.
        byKind[static_cast<std::size_t>(kind - kRowKinds.data())].emplace_back(
            &file, ParseTableSource(file, diagnostics));
    }

    EntityTable entities;
    for (std::size_t k = 0; k < kRowKinds.size(); ++k) {
        for (const auto& [file, rows] : byKind[k]) {
            entities.Add(*file, kRowKinds[k], rows, diagnostics);
        }
    }
    entities.Check(texts, diagnostics);
    // Must come after the last Add, or an id whose rows are still to be added would be reported as
    // missing.
    CheckRowsUsedByNumber(entities, sources.tablesDir, diagnostics);
    CheckRowsMadeOnDeath(entities, diagnostics);
    CheckCardKindTuning(entities, diagnostics);
    CheckStageRhythm(entities, diagnostics);

    SceneTable scenes;
    // Without a scene file the scene checks are skipped, so its absence is reported here once and
    // the scene table gets no rows.
    if (sceneFile == nullptr) {
        diagnostics.Error(Place{sources.tablesDir + "/" + std::string(kSceneFile), 0, {}, {}},
                          "missing; every stage deals its cards from it");
    } else {
        scenes.Add(*sceneFile, sceneRows, diagnostics);
        scenes.Check(entities, diagnostics);
    }

    CompileResult result;
    result.tables.hero = entities.Table();
    result.tables.scene = scenes.Table();
    result.tables.language.Data = texts.rows;
    result.errors = diagnostics.Errors();
    return result;
}

}  // namespace tablec
