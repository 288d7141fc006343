/*
 * Lays out the game's problem notices in languages 1 to 14 and checks that each stays within the
 * message box's height. The fixture parses the language table from the test assets. The test
 * collects the English texts for comparison, then switches texts and fonts to each language in
 * turn, builds the notices and measures them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/ui/Markup.h"
#include "engine/ui/TextLayout.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "game/ui/ProblemTexts.h"
#include "tests/engine/backends/SharedFonts.h"

namespace {

// The message box's label: 32 px text wrapped at 540 px, centred 60 px above the box's middle.
// Its lower edge must stay above the buttons' top edge at -90, so it may be 300 px high.
constexpr float kTextSize = 32.0f;
constexpr float kWrapWidth = 540.0f;
// Centred at 60, a block 300 high reaches down to 60 - 300 / 2 = -90, exactly the buttons' top
// edge.
constexpr float kMaxHeight = 300.0f;

class ProblemTextsFit : public ::testing::Test {
  protected:
    ProblemTextsFit() {
        game::DataManager::ResetInstance();
        std::ifstream in(std::string(TC_TEST_ASSET_DIR) + "/ResTxt/LanguageConfig_txtpkg.bytes",
                         std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_TRUE(
            game::DataManager::Instance().ParseTable(game::ETXT_NAME::LanguageConfig, bytes));
    }
    // The fonts and the language type are shared by the whole test program, so both are set back
    // for the tests that follow.
    ~ProblemTextsFit() override {
        eng::test::SharedFonts().SetLanguage(3);
        game::Language::Type = 1;
        game::DataManager::ResetInstance();
    }
};

TEST_F(ProblemTextsFit, EveryNoticeFitsItsBoxInEveryLanguage) {
    namespace id = game::ProblemTextIds;
    eng::TextStyle style;
    style.size = kTextSize;
    style.outline = true;
    eng::TextLayoutOptions options;
    options.wrapWidth = kWrapWidth;
    options.alignment = eng::TextAlignment::Center;
    std::vector<std::string> english;
    // Type 3 is English, which is why the loop below leaves language 3 out of the comparison.
    game::Language::Type = 3;
    for (std::int32_t text = id::first; text <= id::last; ++text)
        english.push_back(game::ProblemText(text));
    for (int language = 1; language <= 14; ++language) {
        game::Language::Type = language;
        eng::test::SharedFonts().SetLanguage(language);
        // Each language has its own words, not the English stand-in.
        for (std::int32_t text = id::first; language != 3 && text <= id::last; ++text) {
            ASSERT_NE(game::DataManager::Instance().GetLanguageConfig(text), nullptr) << text;
            // The English list was filled from id::first upwards, so subtracting id::first turns a
            // text id into its index.
            EXPECT_NE(game::ProblemText(text), english[text - id::first])
                << "language " << language << " text " << text;
        }
        // The repaired-save and broken-file texts are joined by a line break and measured as one
        // block, as they can share a box.
        const std::vector<std::string> notices = {
            game::SaveFailedText(eng::WriteProblem::DiskFull),
            game::SaveFailedText(eng::WriteProblem::NoPermission),
            game::SaveFailedText(eng::WriteProblem::Other),
            // A damaged save starts a new player, so it is never told together with a repair.
            game::SaveUnreadableText(),
            game::SaveRepairedText() + "\n" +
                game::FileBrokenText("ResTxt/LanguageConfig_txtpkg", false),
            game::FileBrokenText("BuildResData/ResUI/UIPKG/ChangeDayEffectUI_uipkg", true),
        };
        for (const std::string& notice : notices) {
            SCOPED_TRACE("language " + std::to_string(language) + ": " + notice);
            const eng::TextLayout layout =
                eng::LayoutText(eng::ParseMarkup(notice), style, eng::test::SharedFonts(), options);
            EXPECT_LE(layout.height, kMaxHeight)
                << layout.lineCount << " lines, language " << language << ": " << notice;
            // A layout that dropped text could pass the height check, so cut-off text is ruled out
            // separately.
            EXPECT_FALSE(layout.truncated);
        }
    }
}

}  // namespace
