/*
 * Merges one text file per language into rows that hold each text in every language. A file is
 * parsed into its own LanguageTexts slot, whose index is the language's position in kLanguages.
 * Slot 0 is the source language: its ids become the rows, in its file order. The translations are
 * compared with it in both directions, and the ids the game asks for are looked up in it. Errors
 * are reported without stopping the merge, except that a missing source language file leaves the
 * table empty.
 */
#include "tools/tablec/TextSource.h"

#include <array>
#include <map>
#include <optional>

#include "game/tables/LanguageList.h"
#include "game/tables/TextIds.h"

namespace tablec {
namespace {

struct TextLine {
    std::string text;
    int line = 0;
};

// The texts of one language file by id, plus the ids in file order.
struct LanguageTexts {
    // Stays null until a file for the language is parsed, which is how BuildTexts notices a
    // missing one. It points at the caller's SourceFile and does not own it.
    const SourceFile* file = nullptr;
    std::map<std::int32_t, TextLine> byId;
    // Holds each id once, where it first appeared, because a repeat is reported and not appended.
    // The map is sorted by id and so cannot give this order.
    std::vector<std::int32_t> order;
};

std::string TextSubject(std::int32_t id) {
    return "text " + std::to_string(id);
}

void ParseLanguageFile(const SourceFile& file, LanguageTexts& out, Diagnostics& diagnostics) {
    out.file = &file;
    int lineNumber = 0;
    for (std::string_view line : SplitLines(file.text)) {
        ++lineNumber;
        const std::string_view content = Trim(line);
        // Only a '#' at the start of a line makes a comment here, so a text may contain one,
        // unlike a value in a table source.
        if (content.empty() || content.front() == '#') {
            continue;
        }
        const Place place{file.path, lineNumber, {}, {}};
        // The first '=' ends the id, so "7 = a=b" gives text 7 as "a=b".
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            diagnostics.Error(place, "line is not id = text");
            continue;
        }
        const std::string_view idText = Trim(content.substr(0, equals));
        const std::optional<std::int32_t> id = ParseInt(idText);
        if (!id || *id < 1) {
            diagnostics.Error(place, "text id \"" + std::string(idText) +
                                         "\" is not a whole number of 1 or more");
            continue;
        }
        // try_emplace leaves an existing entry alone, so the first text wins and the iterator
        // leads to its line for the message.
        const auto [it, added] = out.byId.try_emplace(
            *id, TextLine{std::string(Trim(content.substr(equals + 1))), lineNumber});
        if (!added) {
            diagnostics.Error(
                Place{file.path, lineNumber, TextSubject(*id), {}},
                "given twice (first on line " + std::to_string(it->second.line) + ")");
            continue;
        }
        out.order.push_back(*id);
    }
}

std::string LanguageCodes() {
    std::string codes;
    for (const game::LanguageInfo& language : game::kLanguages) {
        codes += (codes.empty() ? "" : ", ") + std::string(language.code);
    }
    return codes;
}

}  // namespace

TextTable BuildTexts(const std::vector<SourceFile>& files, const std::string& textsDir,
                     Diagnostics& diagnostics) {
    std::array<LanguageTexts, game::kLanguageCount> languages;
    for (const SourceFile& file : files) {
        const std::string_view name = FileName(file.path);
        std::optional<std::size_t> index;
        for (std::size_t i = 0; i < game::kLanguages.size(); ++i) {
            if (name == std::string(game::kLanguages[i].code) + ".txt") {
                index = i;
            }
        }
        if (!index) {
            diagnostics.Error(
                Place{file.path, 0, {}, {}},
                "not a language text file (expected <code>.txt, codes: " + LanguageCodes() + ")");
            continue;
        }
        ParseLanguageFile(file, languages[*index], diagnostics);
    }
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].file == nullptr) {
            const std::string path =
                textsDir + "/" + std::string(game::kLanguages[i].code) + ".txt";
            diagnostics.Error(Place{path, 0, {}, {}},
                              "missing; every language needs its text file");
        }
    }

    TextTable table;
    const LanguageTexts& source = languages[0];
    if (source.file == nullptr) {
        // With no source language there is nothing to compare with, and going on would report each
        // translated id as unknown.
        return table;
    }
    for (std::size_t i = 1; i < languages.size(); ++i) {
        const LanguageTexts& translation = languages[i];
        if (translation.file == nullptr) {
            continue;
        }
        for (std::int32_t id : source.order) {
            if (!translation.byId.contains(id)) {
                diagnostics.Error(Place{translation.file->path, 0, TextSubject(id), {}},
                                  "missing; every text needs all " +
                                      std::to_string(game::kLanguageCount) + " languages");
            }
        }
        for (std::int32_t id : translation.order) {
            if (!source.byId.contains(id)) {
                diagnostics.Error(
                    Place{
                        translation.file->path, translation.byId.at(id).line, TextSubject(id), {}},
                    "not in the source language file " + std::string(FileName(source.file->path)));
            }
        }
    }
    // Looking in the source language is enough, since the loops above already report a translation
    // that lacks one of its ids.
    for (std::int32_t id : game::TextIds::kAll) {
        if (!source.byId.contains(id)) {
            diagnostics.Error(Place{source.file->path, 0, TextSubject(id), {}},
                              "missing; the game asks for this text");
        }
    }

    for (std::int32_t id : source.order) {
        std::vector<std::string> texts;
        for (const LanguageTexts& language : languages) {
            const auto found = language.byId.find(id);
            // An absent text becomes an empty string so that positions still match kLanguages. If
            // only the second of three languages lacks it, the row holds the first text, an empty
            // one and the third.
            texts.push_back(found != language.byId.end() ? found->second.text : std::string());
        }
        game::LanguageConfig row;
        row.__set_id(id);
        row.__set_lang(texts);
        table.rows.push_back(std::move(row));
        // Kept in step with rows, because Has answers from this set alone.
        table.ids.insert(id);
    }
    return table;
}

}  // namespace tablec
