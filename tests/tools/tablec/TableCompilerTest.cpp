/*
 * Checks the table compiler by feeding it small in-memory sources and comparing the tables or
 * error messages it returns. Each test starts from a new ContentFixture, edits its strings, calls
 * Build and passes the result to Compile. The first tests cover row order, text layout and
 * serialization of valid content. The later ones break the content on purpose and compare whole
 * messages, so the wording, the line numbers and the number of errors are all part of what is
 * checked. Changing the fixture's rows can shift the expected line numbers.
 */
#include "tools/tablec/TableCompiler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/tables/ThriftSerialize.h"
#include "tests/tools/tablec/ContentFixture.h"

namespace {

using tablec_test::ContentFixture;
using tablec_test::RemoveLine;
using ::testing::ElementsAre;

// The hero table holds the rows of several entity kinds, so these ids include skills, stages,
// weapons and monsters besides heroes.
std::vector<std::int32_t> HeroIds(const game::HeroConfigTable& table) {
    std::vector<std::int32_t> ids;
    for (const auto& row : table.Data) {
        ids.push_back(row.id);
    }
    return ids;
}

// The other tests lean on this one: if the untouched fixture had an error, it would turn up next
// to the expected message in each broken case.
TEST(TableCompiler, TheFixtureCompilesCleanly) {
    const auto result = tablec::Compile(ContentFixture().Build());
    EXPECT_THAT(result.errors, ElementsAre());
}

TEST(TableCompiler, EntityRowsGoInKindOrderThenFileOrder) {
    ContentFixture f;
    // 700 is higher than the fixture's other monster ids but comes first in the file, so sorting
    // by id would move it and fail the checks below.
    f.tables["monsters.txt"].insert(0, "[700]\n");
    tablec::Sources sources = f.Build();
    // Build lists the files in the map's alphabetical order. Reversing them shows that the output
    // order comes from the kinds and not from the order in which the files arrive.
    std::reverse(sources.tables.begin(), sources.tables.end());
    const auto result = tablec::Compile(sources);
    // The streamed message is evaluated only when the assertion fails, which is when errors has a
    // front element to show.
    ASSERT_TRUE(result.Ok()) << result.errors.front();
    const std::vector<std::int32_t> ids = HeroIds(result.tables.hero);
    // Guards the fixed indexes below, since reading past the end of the vector would be undefined.
    ASSERT_GE(ids.size(), 5u);
    EXPECT_EQ((std::vector<std::int32_t>{ids[0], ids[1], ids[2], ids[3]}),
              (std::vector<std::int32_t>{1, 100, 301, 400}));
    // The monsters come last, and there are nine of them: the inserted 700 and the fixture's
    // eight. That puts 700 ninth from the end and 623 at the very end.
    EXPECT_EQ(ids[ids.size() - 9], 700);
    EXPECT_EQ(ids.back(), 623);
}

TEST(TableCompiler, TextRowsFollowTheSourceLanguageWithOneTextPerLanguage) {
    ContentFixture f;
    for (auto& [name, text] : f.texts) {
        // Cuts off the four characters of ".txt", so "zh-Hans.txt" gives "zh-Hans".
        const std::string code = name.substr(0, name.size() - 4);
        // Both lines go to the top of every language file, because an id present in only some of
        // them is an error. The doubled backslash puts a backslash and an n into the source, not a
        // real line break. Text 9000 has nothing after its equals sign.
        text.insert(0, "8000 = " + code + " a\\nb\n9000 =\n");
    }
    const auto result = tablec::Compile(f.Build());
    ASSERT_TRUE(result.Ok()) << result.errors.front();
    const auto& rows = result.tables.language.Data;
    ASSERT_GE(rows.size(), 2u);
    // 8000 comes before the fixture's lower ids such as 1001, so rows keep the file's order and
    // are not sorted by id.
    EXPECT_EQ(rows[0].id, 8000);
    ASSERT_EQ(rows[0].lang.size(), 14u);
    // Language n takes element n - 1; the line break stays as the two characters for the game.
    EXPECT_EQ(rows[0].lang[0], "zh-Hans a\\nb");
    // Three positions are checked, the first, the third and the last, each with its language code
    // inside the text, so a swapped or shifted column shows up.
    EXPECT_EQ(rows[0].lang[2], "en a\\nb");
    EXPECT_EQ(rows[0].lang[13], "sv a\\nb");
    EXPECT_EQ(rows[1].id, 9000);
    // An empty text is valid as long as the entry exists, and it still takes one element for each
    // of the 14 languages.
    EXPECT_EQ(rows[1].lang, std::vector<std::string>(14, ""));
}

TEST(TableCompiler, BlobsDecodeToTheCompiledTablesWithUnsetFieldsLeftOut) {
    ContentFixture f;
    // Row 640 sets just three fields and leaves the others unset, which gives the isset checks at
    // the end something to look at.
    f.tables["monsters.txt"].insert(0, "[640]\nicon = m_iconpkg\nskill_type = 13\nname = Crab\n");
    const auto result = tablec::Compile(f.Build());
    ASSERT_TRUE(result.Ok()) << result.errors.front();

    game::HeroConfigTable hero;
    // Each table goes through Serialize and DeSerialize and must come back equal to what the
    // compiler produced. The hero table is decoded first because the row checks below read the
    // decoded copy.
    game::ThriftSerialize::DeSerialize(hero, game::ThriftSerialize::Serialize(result.tables.hero));
    EXPECT_EQ(hero, result.tables.hero);
    game::SceneConfigTable scene;
    game::ThriftSerialize::DeSerialize(scene,
                                       game::ThriftSerialize::Serialize(result.tables.scene));
    EXPECT_EQ(scene, result.tables.scene);
    game::LanguageConfigTable language;
    game::ThriftSerialize::DeSerialize(language,
                                       game::ThriftSerialize::Serialize(result.tables.language));
    EXPECT_EQ(language, result.tables.language);

    const auto crab = std::find_if(hero.Data.begin(), hero.Data.end(),
                                   [](const game::HeroConfig& row) { return row.id == 640; });
    // Must be fatal, as the lines below dereference the iterator.
    ASSERT_NE(crab, hero.Data.end());
    EXPECT_EQ(crab->name, "Crab");
    EXPECT_EQ(crab->skill_type, 13);
    // Fields that the source never mentions have to stay unset after decoding. Comparing values
    // would not show this, because an unset number and a written 0 read the same.
    EXPECT_FALSE(crab->__isset.quality || crab->__isset.att_value || crab->__isset.name_lan_id);
}

// One way to spoil the fixture and the single error it must cause. The name only labels the
// failure output; breakIt edits the fixture before Build, and message is compared in full.
struct BrokenCase {
    const char* name;
    std::function<void(ContentFixture&)> breakIt;
    std::string message;
};

// These prefixes must match the paths that ContentFixture::Build gives its sources, because the
// messages quote them.
const std::string kTables = "content/tables/";
const std::string kTexts = "content/texts/";

// A scene source with row [1] made of the given lines.
std::function<void(ContentFixture&)> Scene(const std::string& lines) {
    return [lines](ContentFixture& f) { f.tables["scenes.txt"] = lines; };
}
const std::string kMonsterLists =
    "monster_ids = 600\nmonster_pct = 1\nmonsteratt_min = 2\nmonsteratt_max = 5\n"
    "monster_num_max = 0\n";

// The dealing rhythm every stage row carries.
const std::string kRhythm = "att_value = 41, 3, 6, 5, 59, 10, 60, 15\n";

std::vector<BrokenCase> BrokenCases() {
    // The arguments are captured by value because they are temporaries that are gone by the time
    // the case runs.
    auto prepend = [](const std::string& file, const std::string& text) {
        return [file, text](ContentFixture& f) { f.tables[file].insert(0, text); };
    };
    auto prependText = [](const std::string& file, const std::string& text) {
        return [file, text](ContentFixture& f) { f.texts[file].insert(0, text); };
    };
    const std::string hero = "att_value = 10\nlevel_att = 2\n";
    // A bad value is reported at its own line and a missing field at the row header: start_weapon
    // = 404 gives heroes.txt:4, no start_weapon gives heroes.txt:1. A missing file or row has no
    // line number. Some cases also pin down which errors must not follow. After the header
    // "[abc]", the bad icon below it is not reported, and a second scene row [1] without any lists
    // yields only the duplicate error. A skill with no skill_type is reported as effect 0.
    return {
        // Source syntax.
        {"broken row header", prepend("monsters.txt", "[abc]\nicon = x\n"),
         kTables + "monsters.txt:1: row header \"[abc]\" is not [id] with a whole number"},
        {"line without =", prepend("monsters.txt", "[650]\nskill_type 3\n"),
         kTables + "monsters.txt:2: line \"skill_type 3\" is not field = value"},
        {"field before any row", prepend("monsters.txt", "icon = x_iconpkg\n"),
         kTables + "monsters.txt:1: field icon comes before the first [id] row header"},
        {"unknown field", prepend("monsters.txt", "[650]\nhealth = 5\n"),
         kTables + "monsters.txt:2: row 650: health: unknown field"},
        {"id as a field", prepend("monsters.txt", "[650]\nid = 650\n"),
         kTables + "monsters.txt:2: row 650: id: the row id belongs in the [id] header"},
        {"field given twice",
         prepend("monsters.txt", "[650]\nicon = a_iconpkg\nicon = b_iconpkg\n"),
         kTables + "monsters.txt:3: row 650: icon: given twice (first on line 2)"},
        {"number that is a word", prepend("monsters.txt", "[650]\nskill_type = big\n"),
         kTables + "monsters.txt:2: row 650: skill_type: \"big\" is not a whole number"},
        {"number beyond 32 bits", prepend("monsters.txt", "[650]\nquality = 3000000000\n"),
         kTables + "monsters.txt:2: row 650: quality: \"3000000000\" is not a whole number"},
        {"empty list entry", prepend("monsters.txt", "[650]\natt_value = 10,,3\n"),
         kTables + "monsters.txt:2: row 650: att_value: entry 2 \"\" is not a whole number"},
        {"unknown table file", [](ContentFixture& f) { f.tables["monster.txt"] = "[650]\n"; },
         kTables + "monster.txt: not a table source (expected one of heroes.txt, skills.txt, "
                   "stages.txt, weapons.txt, cards.txt, cardskills.txt, monsters.txt, scenes.txt)"},

        // Ids.
        {"weapon id above its range", prepend("weapons.txt", "[499]\n"),
         kTables + "weapons.txt:1: row 499: id is outside 400 to 498 for weapons"},
        {"monster id below its range", prepend("monsters.txt", "[599]\n"),
         kTables + "monsters.txt:1: row 599: id is outside 600 and up for monsters"},
        {"duplicate id", prepend("weapons.txt", "[450]\n[450]\n"),
         kTables +
             "weapons.txt:2: row 450: duplicate id (first in content/tables/weapons.txt line 1)"},
        {"row the game uses by number",
         [](ContentFixture& f) { RemoveLine(f.tables["monsters.txt"], "[617]"); },
         "content/tables: row 617: missing; the game uses this row by its id"},

        // Kind rules.
        {"icon that is no icon resource", prepend("monsters.txt", "[650]\nicon = bat.png\n"),
         kTables + "monsters.txt:2: row 650: icon: \"bat.png\" is not an _iconpkg resource"},
        {"monster type out of range", prepend("monsters.txt", "[650]\nskill_type = 18\n"),
         kTables + "monsters.txt:2: row 650: skill_type: monster type 18 is outside 0 to 17"},
        {"skill without an effect",
         prepend("skills.txt", "[150]\natt_value = 3, 6\nmax_level = 5\n"),
         kTables + "skills.txt:1: row 150: skill_type: skill effect 0 is outside 1 to 9"},
        {"skill without charges",
         prepend("skills.txt", "[150]\nskill_type = 1\natt_value = 3\nmax_level = 5\n"),
         kTables + "skills.txt:3: row 150: att_value: needs two values: the power and the charges "
                   "at level 1"},
        {"skill level past the prices",
         prepend("skills.txt", "[150]\nskill_type = 1\natt_value = 3, 6\nmax_level = 17\n"),
         kTables + "skills.txt:4: row 150: max_level: must be 1 to 16, not 17"},
        {"hero without health", prepend("heroes.txt", "[2]\nlevel_att = 2\nstart_weapon = 400\n"),
         kTables + "heroes.txt:1: row 2: att_value: needs the health at level 1 (1 or more) as its "
                   "first value"},
        {"hero without a weapon", prepend("heroes.txt", "[2]\n" + hero),
         kTables + "heroes.txt:1: row 2: start_weapon: missing; a hero needs a weapon"},
        {"start weapon that does not exist",
         prepend("heroes.txt", "[2]\n" + hero + "start_weapon = 404\n"),
         kTables + "heroes.txt:4: row 2: start_weapon: 404 is no weapon row"},
        {"start weapon that is a card",
         prepend("heroes.txt", "[2]\n" + hero + "start_weapon = 500\n"),
         kTables + "heroes.txt:4: row 2: start_weapon: 500 is no weapon row"},
        {"unlock rule naming a missing stage",
         prepend("stages.txt",
                 std::string("[302]\nlocktype = 1\nlockvalue = 309\nlockvalue1 = 100\n") + kRhythm),
         kTables + "stages.txt:3: row 302: lockvalue: unlock rule 1 needs a stage, but 309 is no "
                   "stage row"},
        {"unlock rule naming a hero",
         prepend("skills.txt",
                 "[150]\nskill_type = 1\natt_value = 3, 6\nmax_level = 5\nlocktype = 1\nlockvalue "
                 "= 1\n"),
         kTables + "skills.txt:6: row 150: lockvalue: unlock rule 1 needs a stage, but 1 is no "
                   "stage row"},
        {"unlock rule past the achievements",
         prepend("stages.txt", std::string("[302]\nlocktype = 2\nlockvalue = 10\n") + kRhythm),
         kTables +
             "stages.txt:3: row 302: lockvalue: unlock rule 2 counts achievements, 0 to 9, not 10"},
        {"text id that does not exist", prepend("monsters.txt", "[650]\nname_lan_id = 3650\n"),
         kTables + "monsters.txt:2: row 650: name_lan_id: text 3650 does not exist"},

        // Dealing tables.
        {"missing scene source", [](ContentFixture& f) { f.tables.erase("scenes.txt"); },
         kTables + "scenes.txt: missing; every stage deals its cards from it"},
        {"no fallback row", Scene("[301]\n" + kMonsterLists),
         kTables + "scenes.txt: has no row [1]; stages without their own row deal from it"},
        {"scene id out of range", Scene("[1]\n" + kMonsterLists + "[5]\n" + kMonsterLists),
         kTables + "scenes.txt:7: row 5: id is outside the stage ids 300 to 399 (or 1, the "
                   "fallback row)"},
        {"scene of a missing stage", Scene("[1]\n" + kMonsterLists + "[305]\n" + kMonsterLists),
         kTables + "scenes.txt:7: row 305: no stage row has this id"},
        {"duplicate scene", Scene("[1]\n" + kMonsterLists + "[1]\n"),
         kTables + "scenes.txt:7: row 1: duplicate id (first on line 1)"},
        {"parallel lists of different lengths",
         Scene("[1]\nmonster_ids = 600, 601\nmonster_pct = 1\nmonsteratt_min = 1, 1\n"
               "monsteratt_max = 2, 2\nmonster_num_max = 0, 0\n"),
         kTables + "scenes.txt:3: row 1: monster_pct: has 1 entry but monster_ids has 2 entries"},
        {"missing parallel list",
         Scene("[1]\nmonster_ids = 600\nmonster_pct = 1\nmonsteratt_min = 1\nmonsteratt_max = 2\n"),
         kTables +
             "scenes.txt:1: row 1: monster_num_max: missing; it goes together with monster_ids"},
        {"other lists of different lengths",
         Scene("[1]\n" + kMonsterLists +
               "other_ids = 505, 502\nother_pct = 5, 5\nother_min = 1, 1\nother_max = 3\n"),
         kTables + "scenes.txt:10: row 1: other_max: has 1 entry but other_ids has 2 entries"},
        {"dealt monster that does not exist",
         Scene("[1]\nmonster_ids = 699\nmonster_pct = 1\nmonsteratt_min = 2\nmonsteratt_max = "
               "5\nmonster_num_max = 0\n"),
         kTables + "scenes.txt:2: row 1: monster_ids: entry 1: 699 is no monster row"},
        {"dealt monster that is a weapon",
         Scene("[1]\nmonster_ids = 600, 400\nmonster_pct = 1, 1\nmonsteratt_min = 2, "
               "2\nmonsteratt_max = 5, 5\nmonster_num_max = 0, 0\n"),
         kTables + "scenes.txt:2: row 1: monster_ids: entry 2: 400 is no monster row"},
        {"dealt card that cannot be dealt",
         Scene("[1]\n" + kMonsterLists +
               "other_ids = 514\nother_pct = 5\nother_min = 1\nother_max = 3\n"),
         kTables + "scenes.txt:7: row 1: other_ids: entry 1: 514 is no weapon, card kind (500 to "
                   "513) or card skill row"},
        {"dealt card that does not exist",
         Scene("[1]\n" + kMonsterLists +
               "other_ids = 505, 404\nother_pct = 5, 5\nother_min = 1, 1\nother_max = 3, 3\n"),
         kTables + "scenes.txt:7: row 1: other_ids: entry 2: 404 is no weapon, card kind (500 to "
                   "513) or card skill row"},
        {"lowest value above the highest",
         Scene("[1]\nmonster_ids = 600\nmonster_pct = 1\nmonsteratt_min = 7\nmonsteratt_max = "
               "5\nmonster_num_max = 0\n"),
         kTables + "scenes.txt:4: row 1: monsteratt_min: entry 1: 7 is above monsteratt_max 5"},
        {"no monster that can be dealt",
         Scene("[1]\nmonster_ids = 600, 0\nmonster_pct = 0, 9\nmonsteratt_min = 2, "
               "2\nmonsteratt_max = 5, 5\nmonster_num_max = 0, 0\n"),
         kTables + "scenes.txt:2: row 1: monster_ids: no entry has a monster and a weight of 1 or "
                   "more; dealing needs one"},
        {"no monster lists at all", Scene("[1]\nmonster_totle_pct = 40\n"),
         kTables + "scenes.txt:1: row 1: monster_ids: no entry has a monster and a weight of 1 or "
                   "more; dealing needs one"},
        {"caps that can stall dealing",
         Scene("[1]\nmonster_ids = 600, 601\nmonster_pct = 1, 1\nmonsteratt_min = 2, "
               "2\nmonsteratt_max = 5, 5\nmonster_num_max = 2, 2\n"),
         kTables + "scenes.txt:6: row 1: monster_num_max: every dealt monster is capped and the "
                   "caps add up to 4; they must allow at least 5 or dealing can find no monster"},
        {"threshold above every draw", Scene("[1]\n" + kMonsterLists + "monster_totle_pct = 102\n"),
         kTables + "scenes.txt:7: row 1: monster_totle_pct: must be 0 to 101, not 102"},

        {"a phoenix's weak phoenix that rises again",
         [](ContentFixture& f) {
             auto& monsters = f.tables["monsters.txt"];
             monsters.replace(monsters.find("[621]\n"), 6, "[621]\nskill_type = 16\n");
         },
         kTables + "monsters.txt:8: row 621: skill_type: monster type 16 comes back whenever it "
                   "dies; the battle deals this row when a monster of type 6, 16 or 17 dies, so "
                   "it must be a monster that stays dead"},
        {"a summoner's skeleton that summons",
         [](ContentFixture& f) {
             auto& monsters = f.tables["monsters.txt"];
             monsters.replace(monsters.find("[615]\n"), 6, "[615]\nskill_type = 6\n");
         },
         kTables + "monsters.txt:6: row 615: skill_type: monster type 6 comes back whenever it "
                   "dies; the battle deals this row when a monster of type 6, 16 or 17 dies, so "
                   "it must be a monster that stays dead"},

        {"card kind without its value range",
         [](ContentFixture& f) {
             auto& cards = f.tables["cards.txt"];
             cards.replace(cards.find("[502]\natt_value = 5, 10\n"), 24, "[502]\n");
         },
         kTables + "cards.txt:5: row 502: att_value: needs 2 entries (the lowest and highest "
                   "value), not 0"},
        {"chest chance above every draw",
         [](ContentFixture& f) {
             auto& cards = f.tables["cards.txt"];
             cards.replace(cards.find("5, 10, 80"), 9, "5, 10, 120");
         },
         kTables + "cards.txt:2: row 500: att_value: entry 3: a chance in 101 must be 0 to 101, "
                   "not 120"},
        {"card value range upside down",
         [](ContentFixture& f) {
             auto& cards = f.tables["cards.txt"];
             cards.replace(cards.find("[502]\natt_value = 5, 10"), 23, "[502]\natt_value = 9, 4");
         },
         kTables + "cards.txt:6: row 502: att_value: entry 1: the lowest value 9 is above the "
                   "highest 4"},
        {"gold mine without payouts",
         [](ContentFixture& f) {
             auto& cards = f.tables["cards.txt"];
             // The five-value text occurs only in row 512, the last card row. Its third value
             // becomes 0 turns, and the other four stay as they were.
             cards.replace(cards.find("5, 10, 3, 5, 10"), 15, "5, 10, 0, 5, 10");
         },
         kTables + "cards.txt:28: row 512: att_value: entry 3: 0 turns; a card needs at least 1"},

        {"stage without its dealing rhythm",
         [](ContentFixture& f) { f.tables["stages.txt"] = "[301]\n"; },
         kTables + "stages.txt:1: row 301: att_value: needs the 8 numbers of the dealing rhythm, "
                   "not 0"},
        {"dealing rhythm that never deals a card skill",
         [](ContentFixture& f) {
             // Only the first of the eight numbers changes, from 41 to 0, so the check on the
             // number of entries still passes and the check on the value is reached.
             f.tables["stages.txt"] = "[301]\natt_value = 0, 3, 6, 5, 59, 10, 60, 15\n";
         },
         kTables + "stages.txt:2: row 301: att_value: entry 1: a card count must be 1 or more, "
                   "not 0"},

        // Texts.
        {"text missing in one language",
         [](ContentFixture& f) { RemoveLine(f.texts["fr.txt"], "1005 "); },
         kTexts + "fr.txt: text 1005: missing; every text needs all 14 languages"},
        {"text only in a translation", prependText("fr.txt", "7777 = sept\n"),
         kTexts + "fr.txt:1: text 7777: not in the source language file zh-Hans.txt"},
        {"text the game asks for",
         [](ContentFixture& f) {
             // The text is removed from every language at once. Taking it out of one translation
             // would give the "every text needs all 14 languages" error instead, as in the fr.txt
             // case. The space after the id makes the whole number match, not just its first
             // digits.
             for (auto& [name, text] : f.texts) {
                 RemoveLine(text, "1999 ");
             }
         },
         kTexts + "zh-Hans.txt: text 1999: missing; the game asks for this text"},
        {"language without its file", [](ContentFixture& f) { f.texts.erase("sv.txt"); },
         kTexts + "sv.txt: missing; every language needs its text file"},
        {"file that is no language", [](ContentFixture& f) { f.texts["xx.txt"] = ""; },
         kTexts + "xx.txt: not a language text file (expected <code>.txt, codes: zh-Hans, "
                  "zh-Hant, en, ja, ko, es, fr, de, hi, ru, pt, nl, tr, sv)"},
        {"text given twice", prependText("en.txt", "1000 = again\n"),
         kTexts + "en.txt:2: text 1000: given twice (first on line 1)"},
        {"text id that is a word", prependText("en.txt", "abc = x\n"),
         kTexts + "en.txt:1: text id \"abc\" is not a whole number of 1 or more"},
        {"text id 0", prependText("en.txt", "0 = x\n"),
         kTexts + "en.txt:1: text id \"0\" is not a whole number of 1 or more"},
        {"text line without =", prependText("en.txt", "hello\n"),
         kTexts + "en.txt:1: line is not id = text"},
    };
}

// Runs all broken cases in one test. The check in the loop is not fatal, so one wrong message does
// not hide the cases after it.
TEST(TableCompiler, BrokenSourcesAreRejectedNamingFileRowAndField) {
    for (const BrokenCase& c : BrokenCases()) {
        SCOPED_TRACE(c.name);
        // A new fixture for every case, so one edit cannot leak into the next.
        ContentFixture f;
        c.breakIt(f);
        const auto result = tablec::Compile(f.Build());
        // Requires exactly one error with exactly this text, so a follow-on error from the same
        // mistake fails the case too.
        EXPECT_THAT(result.errors, ElementsAre(c.message));
    }
}

TEST(TableCompiler, AnIdIsUniqueAcrossTheEntityFiles) {
    ContentFixture f;
    // Hero 1 already holds this id, and it also lies outside the stage range, so one header breaks
    // two rules. The row [1] in scenes.txt does not clash, because scenes have ids of their own.
    f.tables["stages.txt"].insert(0, "[1]\n");
    // Both errors are expected in this order, and no third one about the dealing rhythm that the
    // bare row also lacks.
    EXPECT_THAT(tablec::Compile(f.Build()).errors,
                ElementsAre(kTables + "stages.txt:1: row 1: id is outside 300 to 399 for stages",
                            kTables + "stages.txt:1: row 1: duplicate id (first in " + kTables +
                                "heroes.txt line 1)"));
}

TEST(TableCompiler, EveryErrorIsReportedNotJustTheFirst) {
    ContentFixture f;
    // Two rows with one fault each. The error in row 650 must not keep row 651 from being checked,
    // and the text error below must be reported alongside both.
    f.tables["monsters.txt"].insert(0, "[650]\nskill_type = 99\n[651]\nicon = x\n");
    RemoveLine(f.texts["de.txt"], "1001 ");
    const auto result = tablec::Compile(f.Build());
    // The order between files is left open here; only the full set of three messages counts.
    EXPECT_THAT(
        result.errors,
        ::testing::UnorderedElementsAre(
            kTexts + "de.txt: text 1001: missing; every text needs all 14 languages",
            kTables + "monsters.txt:4: row 651: icon: \"x\" is not an _iconpkg resource",
            kTables + "monsters.txt:2: row 650: skill_type: monster type 99 is outside 0 to 17"));
}

}  // namespace
