#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/tables/TableTypes.h"
#include "tools/tablec/Diagnostics.h"
#include "tools/tablec/SourceText.h"

namespace tablec {

// The language table merged from one text source per language.
struct TextTable {
    // In the order of the source language's file, each with one text per language.
    std::vector<game::LanguageConfig> rows;
    std::set<std::int32_t> ids;

    bool Has(std::int32_t id) const { return ids.contains(id); }
};

// Merges the language files (named <code>.txt after the language codes) into text rows.
// Every text must be given in every language, and every text id the game asks for must be
// there. `textsDir` names the folder in messages about a missing file.
TextTable BuildTexts(const std::vector<SourceFile>& files, const std::string& textsDir,
                     Diagnostics& diagnostics);

}  // namespace tablec
