/*
 * Checks how text ids, config rows and label texts are turned into the current language. SetUp()
 * installs a small language table, and each test then sets the static Language::Type and asks for
 * texts. A type n picks the n-th text of a row, with fallbacks where there is none. Label
 * translation works the other way round, from a text to its row, and uses rows that are gathered
 * once and kept until Language::Reset(). Because the type and the gathered rows are static, the
 * fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "tests/game/tables/DataFixture.h"
#include "tests/game/tables/TestTables.h"

namespace {

using game::Language;
using testing_tables::Entity;
using testing_tables::InstallEntities;
using testing_tables::InstallTexts;
using testing_tables::Text;

class LanguageTest : public testing_tables::DataFixture {
  protected:
    // Runs after the fixture's constructor has emptied the data manager, so these rows are the
    // whole language table. Some are odd on purpose: 1001 has one text, 1003 has none, and 1002
    // holds backslash-n pairs as two characters.
    void SetUp() override {
        std::vector<game::LanguageConfig> rows = {
            Text(1000, {"设置", "設置", "Settings"}),
            Text(1001, {"只有中文"}),
            Text(1002, {"一\\n二", "一\\n二", "one\\ntwo\\n"}),
            Text(1003, {}),
            Text(2025, {"继续", "繼續", "Continue"}),
            // Translating 2026's first text gives 2027's first text, which is tried next.
            Text(2026, {"甲", "甲", "乙"}),
            Text(2027, {"乙", "乙", "Second"}),
            Text(3001, {"骑士", "騎士", "Knight"}),
            Text(4001, {"描述", "描述", "A knight"}),
        };
        // Fills ids 1010 to 1018, the nine rows behind the achievement tips.
        for (std::int32_t i = 0; i < 9; ++i)
            rows.push_back(Text(1010 + i, {"成就" + std::to_string(i)}));
        // Fills ids 1047 to 1052, the six rows behind the stage tips.
        for (std::int32_t i = 0; i < 6; ++i)
            rows.push_back(Text(1047 + i, {"关卡" + std::to_string(i)}));
        InstallTexts(rows);
    }
};

TEST_F(LanguageTest, TextOfAnIdFollowsTheLanguageNumber) {
    struct Case {
        std::int32_t type;
        std::int32_t id;
        std::string text;
    };
    // Type 3 on row 1000 gives its third text, "Settings". Type 4 is past the end of that row's
    // three texts and gives the first. Row 1003 has no first text to fall back to, so the result
    // is empty.
    const std::vector<Case> cases = {
        {1, 1000, "设置"},
        {2, 1000, "設置"},
        {3, 1000, "Settings"},
        {0, 1000, "设置"},
        // A row without a text for the language falls back to its first text.
        {4, 1000, "设置"},
        {3, 1001, "只有中文"},
        {-2, 1000, "设置"},
        {3, 1003, ""},
        // Each backslash-n pair is a line feed.
        {1, 1002, "一\n二"},
        {3, 1002, "one\ntwo\n"},
    };
    for (const Case& c : cases) {
        // Set anew for each case, because a lookup can change the type itself, as the check after
        // the loop shows.
        Language::Type = c.type;
        EXPECT_EQ(Language::GetLanguage(c.id), c.text) << "type " << c.type << " id " << c.id;
    }
    // A lookup with type 0 does more than answer in language 1: it also stores 1 as the type.
    Language::Type = 0;
    Language::GetLanguage(1000);
    EXPECT_EQ(Language::Type, 1);
}

// Id 0 means that no text is wanted, so it must not fill the log; an unknown id also gives "" but
// leaves one error naming the id.
TEST_F(LanguageTest, IdZeroIsEmptyAndSilentButAMissingIdIsAnError) {
    eng::LogCapture log;
    EXPECT_EQ(Language::GetLanguage(0), "");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Language::GetLanguage(77), "");
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              std::vector<std::string>{"GetLanguage config=null id=77"});
}

// Numbers 1 to 14 have names; 0, 15 and -1 lie outside and give the name of language 1.
TEST_F(LanguageTest, LanguageNameComesFromTheNumberWithTheFirstForUnknownNumbers) {
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "简体中文"}, {1, "简体中文"}, {2, "繁体中文"},  {3, "English"},
        {9, "हिन्दी"},    {14, "Svenska"}, {15, "简体中文"}, {-1, "简体中文"},
    };
    for (const auto& [type, name] : cases) {
        Language::Type = type;
        EXPECT_EQ(Language::GetLanguageName(), name) << type;
    }
}

TEST_F(LanguageTest, AchievementAndStageTipsByIndex) {
    for (std::int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(Language::GetChegnjiuTip(i), "成就" + std::to_string(i));
    for (std::int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(Language::GetStageTip(i), "关卡" + std::to_string(i));
    // Captures from here on to show that a bad index is turned away before any text lookup: a
    // lookup of a missing id, such as 1019 for index 9, would log an error.
    eng::LogCapture log;
    EXPECT_EQ(Language::GetChegnjiuTip(9), "");
    EXPECT_EQ(Language::GetChegnjiuTip(-1), "");
    EXPECT_EQ(Language::GetStageTip(6), "");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LanguageTest, ChangeConfigStringLocalisesOnlyRowsThatNameTexts) {
    game::HeroConfig knight = Entity(1);
    knight.__set_name("old");
    // The name and description carry text ids and will be replaced; lockdesc gets a plain string
    // without an id and must stay as it is.
    knight.__set_name_lan_id(3001);
    knight.__set_desc_lan_id(4001);
    knight.__set_lockdesc("keep");
    game::HeroConfig plain = Entity(2);
    plain.__set_name("Plain");
    InstallEntities({knight, plain});

    Language::Type = 3;
    Language::ChangeConfigString();
    const game::HeroConfig* first = game::DataManager::Instance().GetHeroConfig(1);
    EXPECT_EQ(first->name, "Knight");
    EXPECT_EQ(first->desc, "A knight");
    EXPECT_TRUE(first->__isset.desc);
    EXPECT_EQ(first->lockdesc, "keep");
    const game::HeroConfig* second = game::DataManager::Instance().GetHeroConfig(2);
    EXPECT_EQ(second->name, "Plain");
    // A row without text ids must not even have its optional field marked as set.
    EXPECT_FALSE(second->__isset.desc);

    // A language change localises again.
    Language::Type = 2;
    Language::ChangeConfigString();
    // Reads through the pointer taken before the second call, so rows must be changed in place and
    // not moved. The text comes from id 3001 again, not from the already replaced name "Knight".
    EXPECT_EQ(first->name, "騎士");
}

TEST_F(LanguageTest, LabelTextsAreTranslatedByTheRowsFrom2000) {
    struct Case {
        std::int32_t type;
        std::string text;
        std::string translated;
    };
    // The chained case with type 3: row 2026 turns the text into its third text, which is the
    // first text of row 2027, and that row turns it into "Second". Changing the order of the rows
    // would change this result.
    const std::vector<Case> cases = {
        {3, "继续", "Continue"},
        {2, "继续", "繼續"},
        {1, "继续", "继续"},
        {3, "", ""},
        {3, "no such text", "no such text"},
        // Row 1000 matches but lies below 2000.
        {3, "设置", "设置"},
        // Each row is tried against the text as the rows before it left it.
        {3, "甲", "Second"},
    };
    for (const Case& c : cases) {
        Language::Type = c.type;
        EXPECT_EQ(Language::TranslateLabelText(c.text), c.translated)
            << "type " << c.type << " text " << c.text;
    }
}

TEST_F(LanguageTest, LabelRowsAreGatheredOnceTheLanguageTableIsThere) {
    // Drops the table installed by SetUp() so that the first translation finds none.
    game::DataManager::ResetInstance();
    Language::Type = 3;
    EXPECT_EQ(Language::TranslateLabelText("继续"), "继续") << "no language table yet";

    InstallTexts({Text(2025, {"继续", "繼續", "Continue"})});
    // The failed first try must not be remembered as an empty set of rows, or this call would
    // return the text unchanged.
    EXPECT_EQ(Language::TranslateLabelText("继续"), "Continue");

    // Gathered once: a later table is not seen until the rows are dropped.
    InstallTexts({Text(2025, {"继续", "繼續", "Go on"})});
    EXPECT_EQ(Language::TranslateLabelText("继续"), "Continue");
    Language::Reset();
    // The type is static state of the same class, so it is set again after the reset.
    Language::Type = 3;
    EXPECT_EQ(Language::TranslateLabelText("继续"), "Go on");
}

}  // namespace
