/*
 * Tests table bytes before an update relies on them, at two depths. TableFileProblem looks at one
 * file alone and asks only whether it decodes and has rows. TableSetProblems takes the complete
 * set, decodes it, applies the rules of CheckDecodedTables and then looks up the ids of the save
 * among the HeroConfig rows. Problems are returned as text, so the caller decides what to log and
 * whether to stop.
 */
#include "game/update/TableCheck.h"

#include <span>

#include <thrift/Thrift.h>

#include "game/player/SaveFile.h"
#include "game/tables/DataManager.h"
#include "game/tables/TableChecks.h"
#include "game/tables/TableTypes.h"
#include "game/tables/ThriftSerialize.h"

namespace game {
namespace {

std::span<const std::uint8_t> AsBytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

template <class Table>
std::string Decode(const std::string& bytes, Table& table) {
    // Thrift reports malformed input by throwing; the exception is turned into text here so that
    // callers handle one kind of result.
    try {
        ThriftSerialize::DeSerialize(table, AsBytes(bytes));
    } catch (const apache::thrift::TException& e) {
        return std::string("it does not decode as a table: ") + e.what();
    }
    if (table.Data.empty())
        return "the table has no rows";
    return "";
}

template <class Table>
std::string DecodeProblem(const std::string& bytes) {
    Table table;
    return Decode(bytes, table);
}

// The ids a save refers to that `entities` lacks, with the kind each must be.
void CheckSaveIds(const SaveContents& save, const EntityIndex& entities,
                  std::vector<std::string>& lines) {
    // The kind must match as well as the id: a skill id that exists only as a hero row is reported
    // as missing.
    auto need = [&](const char* what, std::int32_t id, RowKind kind) {
        if (!entities.Has(id, kind))
            lines.push_back("HeroConfig row " + std::to_string(id) + ": missing; the save's " +
                            what + " " + std::to_string(id) + " would no longer load");
    };
    for (const HeroData& hero : save.heroes)
        need("hero", hero.ID, RowKind::Hero);
    for (const StageData& stage : save.stages)
        need("stage", stage.ID, RowKind::Stage);
    for (const SkillData& skill : save.skills)
        need("skill", skill.ID, RowKind::Skill);
    for (std::int32_t id : save.selectSkills)
        need("chosen skill", id, RowKind::Skill);
    need("hero for the next run", save.battleHeroId, RowKind::Hero);
}

}  // namespace

std::string TableFileProblem(std::string_view fileName, const std::string& bytes) {
    // Cut at the first dot, so "HeroConfig_txtpkg.bytes" is looked up as "HeroConfig_txtpkg"; a
    // name without a dot is looked up whole.
    const std::string_view stem = fileName.substr(0, fileName.find('.'));
    switch (DataManager::FindEnum(stem)) {
        case ETXT_NAME::HeroConfig:
            return DecodeProblem<HeroConfigTable>(bytes);
        case ETXT_NAME::LanguageConfig:
            return DecodeProblem<LanguageConfigTable>(bytes);
        case ETXT_NAME::SceneConfig:
            return DecodeProblem<SceneConfigTable>(bytes);
        default:
            return "";
    }
}

std::vector<std::string> TableSetProblems(const std::map<std::string, std::string>& files,
                                          const std::optional<std::string>& save) {
    std::vector<std::string> lines;
    HeroConfigTable hero;
    SceneConfigTable scene;
    LanguageConfigTable language;
    // Collects a line for each table that fails instead of stopping at the first, so one call
    // reports them all.
    auto decode = [&](const std::string& name, auto& table) {
        const auto file = files.find(name);
        const std::string why = file == files.end() ? "missing" : Decode(file->second, table);
        if (!why.empty())
            lines.push_back(name + ": " + why);
    };
    decode("HeroConfig_txtpkg.bytes", hero);
    decode("SceneConfig_txtpkg.bytes", scene);
    decode("LanguageConfig_txtpkg.bytes", language);
    // The rules below take all three tables, so they run only when each one has decoded.
    if (!lines.empty())
        return lines;
    lines = CheckDecodedTables(hero, scene, language);
    if (save) {
        // A damaged save is the start-up's to report; there is nothing of it to keep usable.
        const SaveFile::Decoded decoded = SaveFile::Decode(AsBytes(*save));
        if (decoded.contents) {
            EntityIndex entities;
            // A row whose id belongs to no known kind is left out of the index, so a save id
            // pointing at it counts as missing.
            for (const HeroConfig& row : hero.Data) {
                if (const RowKindRange* kind = KindOfId(row.id))
                    entities.Add(row, kind->kind);
            }
            CheckSaveIds(*decoded.contents, entities, lines);
        }
    }
    return lines;
}

}  // namespace game
