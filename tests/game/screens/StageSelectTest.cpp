/*
 * Checks the stage select: which stages are open, what a locked one shows, how far the list
 * scrolls and what a click does. Stage scores are put straight into the game data before the panel
 * opens, because unlocking and scrolling are worked out on opening. One test compares the text
 * lines the start menu lists in advance with those the stage select really draws. The scroll cases
 * replace the table rows, which has to happen before the menus start.
 */
#include "tests/game/screens/MenuFixture.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "engine/media/LikelyText.h"
#include "engine/ui/UIDrawList.h"

namespace {

using menutest::MenuFixture;
using menutest::Row;

class StageSelectTest : public MenuFixture {
  protected:
    // Opens the panel directly, without the click on the start menu, so a test can set scores
    // first and leave the menu out of it.
    void OpenStages() {
        game::StageUI::Instance().Open();
        Frames(3);
        ASSERT_NE(Panel("StageUI"), nullptr);
    }
    // Goes through the open panel, so call it after OpenStages. The result can be null for an id
    // without a row, which is why tests check it before use.
    eng::Node* Entry(int id) {
        return Panel("StageUI")->Find("info/ScrollView/Grid/" + std::to_string(id));
    }
};

TEST_F(StageSelectTest, ANewPlayerSeesTheFirstStageOpenAndTheOthersGreyWithTheirLockText) {
    OpenStartMenu();
    OpenStages();
    eng::Node* first = Entry(301);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LabelText(first->Find("Label")), "n301");
    EXPECT_EQ(LabelText(first->Find("s")), T(game::Language::zuigaojilu) + "0");
    EXPECT_FALSE(first->Find("lock")->ActiveSelf());
    // A locked row shows its lock text where an open one shows the best score, and both of its
    // labels are grey.
    for (int id : {302, 303}) {
        eng::Node* locked = Entry(id);
        ASSERT_NE(locked, nullptr);
        EXPECT_TRUE(locked->Find("lock")->ActiveSelf());
        EXPECT_EQ(LabelText(locked->Find("s")), "lock" + std::to_string(id));
        EXPECT_FLOAT_EQ(ColorOf(locked->Find("Label")).r, 0.5f);
        EXPECT_FLOAT_EQ(ColorOf(locked->Find("s")).g, 0.5f);
    }
    EXPECT_FALSE(Panel("StageUI")->Find("info/item")->ActiveSelf());
}

// A line as a renderer keys its raster: text, pixel size, bold, outline width.
using LineKey = std::tuple<std::string, long, bool, long>;

// Gives the pixel size a line ends up with. The length of (c, d) is the scale of the command's
// transform, so size 20 with c 0 and d 1.5 gives 30 pixels. An outline distance of 2 then becomes
// 2 * 30 / 20 = 3. Stretched text is keyed at its own size, and a line without an outline gets
// width 0. Both numbers are rounded, so tiny float differences don't split a key.
LineKey KeyOf(const eng::DrawCommand& command, const eng::TextRun& run) {
    const float scale = command.style.stretched ? 1.0f : std::hypot(command.c, command.d);
    const long pixels = std::lround(command.style.size * scale);
    const long outline = command.style.outline
                             ? std::lround(command.style.outlineDistance *
                                           static_cast<float>(pixels) / command.style.size)
                             : 0;
    return {run.utf8, pixels, command.style.bold, outline};
}

// The start menu lists what the stage select will show, so its first opening only copies its
// lines: every line it draws then (at any scores) was listed, and the list ends once it shows.
TEST_F(StageSelectTest, TheStartMenuListsEveryLineTheStageSelectFirstDraws) {
    OpenStartMenu();
    // A score of 120 is past the 100 that opens stage 302, so the list must foresee the unlocked
    // row and the new score as well as the plain names.
    game::GameData::Instance().SetStageStore(301, 120);
    // The menu lists the lines as it opens (as after a run): open it anew at these scores.
    game::PanelManager::Instance().ClosePanel("LoginUI");
    Frames(20);
    // The old menu has to be gone, or Open might not make a new one and the list would still hold
    // the former scores.
    ASSERT_EQ(Panel("LoginUI"), nullptr);
    game::LoginUI::Instance().Open();
    Frames(3);
    // Copied now, because opening the stage select empties the list.
    std::set<LineKey> listed;
    for (const eng::DrawCommand& line : eng::LikelyText()) {
        for (const eng::TextRun& run : line.runs)
            listed.insert(KeyOf(line, run));
    }
    ASSERT_FALSE(listed.empty());
    OpenStages();
    EXPECT_TRUE(eng::LikelyText().empty());
    std::set<std::string> stageTexts;
    // A std::function, since the lambda has to call itself by name. Labels that are hidden, or
    // under a hidden parent, are left out.
    const std::function<void(eng::Node*)> collect = [&](eng::Node* node) {
        if (const auto* label = node->GetComponent<eng::Label>();
            label && node->ActiveInHierarchy())
            stageTexts.insert(label->Text());
        for (int i = 0; i < node->ChildCount(); ++i)
            collect(node->Child(i));
    };
    collect(Panel("StageUI"));
    eng::DrawList list;
    eng::BuildDrawList(*world, list);
    int checked = 0;
    for (const eng::DrawCommand& command : list.commands) {
        if (command.type != eng::DrawCommand::Type::Text)
            continue;
        for (const eng::TextRun& run : command.runs) {
            // The draw list covers the whole world, so lines from other panels are passed over by
            // their text.
            if (!stageTexts.count(run.utf8))
                continue;
            ++checked;
            EXPECT_TRUE(listed.count(KeyOf(command, run))) << run.utf8;
        }
    }
    // Three rows with two labels each make six lines. Without this the test would pass when
    // nothing was compared.
    EXPECT_GE(checked, 6);
}

struct ScoreCase {
    int score;
    bool unlocked;
};

class StageUnlockTest : public StageSelectTest, public ::testing::WithParamInterface<ScoreCase> {};

// The score is stored before the panel opens, because opening is what applies the rule. A stage
// counts as unlocked once it has stage data: 99 leaves 302 without any, 100 creates it.
TEST_P(StageUnlockTest, AScoreRuleUnlocksOnTheNextOpeningAtTheThreshold) {
    OpenStartMenu();
    game::GameData::Instance().SetStageStore(301, GetParam().score);
    OpenStages();
    EXPECT_EQ(game::GameData::Instance().GetStageData(302) != nullptr, GetParam().unlocked);
    EXPECT_EQ(Entry(302)->Find("lock")->ActiveSelf(), !GetParam().unlocked);
}

INSTANTIATE_TEST_SUITE_P(Scores, StageUnlockTest,
                         ::testing::Values(ScoreCase{99, false}, ScoreCase{100, true},
                                           ScoreCase{5000, true}));

// lastUnlocked counts from 0, so 3 means that stages 301 to 304 are open. y is where the list must
// rest after opening.
struct ScrollCase {
    int lastUnlocked;
    float y;
};

class StageScrollTest : public StageSelectTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(StageScrollTest, TheListMovesSoTheNewestUnlockedStageIsInView) {
    // The twelve rows must be in place before the start menu opens and the tables are used.
    rows.clear();
    for (int id = 301; id <= 312; ++id)
        rows.push_back(Row(id, 9));
    OpenStartMenu();
    for (int i = 0; i <= GetParam().lastUnlocked; ++i)
        game::GameData::Instance().SetStageStore(301 + i, 0);
    eng::Node* list = nullptr;
    OpenStages();
    list = Panel("StageUI")->Find("info/ScrollView/Grid");
    EXPECT_FLOAT_EQ(list->LocalPosition().y, GetParam().y);
    // The eighth stage starts the backgrounds over.
    auto* sprite = Entry(308)->GetComponent<eng::Sprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->SpriteName(), "g4");
}

// The first three rows need no scrolling. From index 3 the expected values follow 145 * index -
// 35, giving 400 for 3 and 690 for 5. Index 9 would give 1270, so it stops at the limit: the last
// row's bottom is at 11 * 145 + 72.5 = 1667.5, less 920 is 747.5.
INSTANTIATE_TEST_SUITE_P(Positions, StageScrollTest,
                         // Twelve rows of 145 in a view reaching 920 below the first row's
                         // centre: at most 747.5, the last row's bottom at the view's.
                         ::testing::Values(ScrollCase{2, 0.0f}, ScrollCase{3, 400.0f},
                                           ScrollCase{5, 690.0f}, ScrollCase{9, 747.5f},
                                           ScrollCase{11, 747.5f}));

TEST_F(StageSelectTest, ALockedStageOnlyTellsThePlayer) {
    OpenStartMenu();
    OpenStages();
    // A value that is no stage of the list, so any selection made by the click would show.
    game::BattleLogic::Instance().CurrentStage = 1;
    Click(Entry(302));
    EXPECT_EQ(game::BattleLogic::Instance().CurrentStage, 1);
    EXPECT_EQ(Words(), std::vector<std::string>{T(game::Language::zanweijiesuo)});
    // A battle opens some time after a click, so the test waits before it claims that none was
    // started.
    Run(1.0f);
    EXPECT_NE(Panel("StageUI"), nullptr);
    EXPECT_EQ(uitest::CountingUI::Instance().created, 0);
}

TEST_F(StageSelectTest, AnUnlockedStageStartsAFreshRunAndClosesTheMenus) {
    OpenStartMenu();
    OpenStages();
    // Left over as if from an earlier run. Choosing a stage has to clear it, or the new run would
    // begin with the revive already marked.
    game::BattleLogic::Instance().bMovieRevive = true;
    Click(Entry(301));
    EXPECT_EQ(game::BattleLogic::Instance().CurrentStage, 301);
    EXPECT_FALSE(game::BattleLogic::Instance().bMovieRevive);
    // The day-change effect is up one frame after the click, while the battle comes later. It has
    // to be looked for before the longer wait.
    Frames(1);
    EXPECT_NE(Panel("ChangeDayEffectUI"), nullptr);
    Run(1.0f);
    EXPECT_EQ(uitest::CountingUI::Instance().created, 1);
    EXPECT_NE(Panel("BattleUI"), nullptr);
    EXPECT_EQ(Panel("StageUI"), nullptr);
    EXPECT_EQ(Panel("LoginUI"), nullptr);
    EXPECT_EQ(Panel("MainUI"), nullptr);
}

}  // namespace
