#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/tables/TableTypes.h"
#include "tools/tablec/SourceText.h"

namespace tablec {

struct Sources {
    // Table sources, each named after its kind (heroes.txt, monsters.txt, scenes.txt, ...).
    std::vector<SourceFile> tables;
    // One text source per language, named <code>.txt.
    std::vector<SourceFile> texts;
    // Folders named in messages about a missing file.
    std::string tablesDir = "tables";
    std::string textsDir = "texts";
};

struct CompiledTables {
    game::HeroConfigTable hero;
    game::SceneConfigTable scene;
    game::LanguageConfigTable language;
};

struct CompileResult {
    CompiledTables tables;
    // Each names the file, the line where there is one, the row and the field.
    std::vector<std::string> errors;

    bool Ok() const { return errors.empty(); }
};

CompileResult Compile(const Sources& sources);

}  // namespace tablec
