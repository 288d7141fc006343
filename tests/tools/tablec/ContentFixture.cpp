/*
 * Builds a complete set of content in memory, one table source per kind and one text file per
 * language, and hands it over as compiler input. The constructor fills two maps keyed by file
 * name, a test then edits those strings in place, and Build copies them into a Sources under
 * path-like names. Edits therefore have to come before Build. Nothing is read from disk.
 */
#include "tests/tools/tablec/ContentFixture.h"

#include <initializer_list>

#include "game/tables/LanguageList.h"
#include "game/tables/TextIds.h"

namespace tablec_test {
namespace {

std::string Rows(std::initializer_list<int> ids, const std::string& fields = "") {
    std::string text;
    for (int id : ids) {
        text += "[" + std::to_string(id) + "]\n" + fields;
    }
    return text;
}

}  // namespace

ContentFixture::ContentFixture() {
    tables["heroes.txt"] = "[1]\natt_value = 10\nlevel_att = 2\nstart_weapon = 400\n";
    tables["skills.txt"] = "[100]\nskill_type = 1\natt_value = 3, 6\nmax_level = 10\n";
    tables["stages.txt"] = "[301]\natt_value = 41, 3, 6, 5, 59, 10, 60, 15\n";
    tables["weapons.txt"] = Rows({400, 401, 402, 403, 405, 406, 407, 408, 409, 410});
    tables["cards.txt"] =
        Rows({500, 501}, "att_value = 5, 10, 80\n") +
        Rows({502, 503, 505, 506, 507, 508, 510, 511, 514}, "att_value = 5, 10\n") +
        Rows({509, 513}, "att_value = 5, 10, 5\n") + Rows({512}, "att_value = 5, 10, 3, 5, 10\n");
    tables["cardskills.txt"] = Rows({516, 517, 518, 519, 520});
    tables["monsters.txt"] = Rows({600, 601, 602, 603, 615, 617, 621, 623});
    tables["scenes.txt"] =
        "[1]\nmonster_ids = 600\nmonster_pct = 1\nmonsteratt_min = 2\nmonsteratt_max = 5\n"
        "monster_num_max = 0\n";
    for (const game::LanguageInfo& language : game::kLanguages) {
        std::string text;
        for (std::int32_t id : game::TextIds::kAll) {
            text += std::to_string(id) + " = " + std::string(language.code) + " " +
                    std::to_string(id) + "\n";
        }
        texts[std::string(language.code) + ".txt"] = text;
    }
}

tablec::Sources ContentFixture::Build() const {
    tablec::Sources sources;
    sources.tablesDir = "content/tables";
    sources.textsDir = "content/texts";
    for (const auto& [name, text] : tables) {
        sources.tables.push_back({"content/tables/" + name, text});
    }
    for (const auto& [name, text] : texts) {
        sources.texts.push_back({"content/texts/" + name, text});
    }
    return sources;
}

void RemoveLine(std::string& text, const std::string& start) {
    // The newline in the search ties a match to the start of a line; the first line has none
    // before it and is checked separately.
    const std::size_t at = text.starts_with(start) ? 0 : text.find("\n" + start);
    if (at == std::string::npos) {
        return;
    }
    const std::size_t begin = at == 0 ? 0 : at + 1;
    const std::size_t end = text.find('\n', begin);
    // The line's own newline goes too, so later lines move up by one.
    text.erase(begin, end == std::string::npos ? std::string::npos : end - begin + 1);
}

}  // namespace tablec_test
