/*
 * Runs the battle screens in a small UI world over the shipped layouts and checks them against the
 * rules. SetUp() registers the screens, copies their layouts to a temporary asset folder, fills
 * the tables and the player, then opens the battle screen. From there a tap goes through a node's
 * listener into the battle logic, which answers through its presenter onto pooled card nodes. In
 * the fixture, time passes only in Run(), which steps world, asset loads and timers together. The
 * screens and hooks are global, so ResetScreens() clears them before and after a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/Widget.h"
#include "game/app/AppHooks.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleEndUI.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/BattleSetup.h"
#include "game/battle/BattleUI.h"
#include "game/battle/CardBase.h"
#include "game/battle/CardInfoUI.h"
#include "game/battle/CardNode.h"
#include "game/battle/CardNumbers.h"
#include "game/battle/CardViews.h"
#include "game/battle/Cards.h"
#include "game/battle/LangPressWatcher.h"
#include "game/battle/Monster.h"
#include "game/battle/MoveToTarget.h"
#include "game/battle/Weapon.h"
#include "game/console/ConsoleCommands.h"
#include "game/core/TimerManager.h"
#include "game/player/GameData.h"
#include "game/player/PlayerRecords.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/GlobalScripts.h"
#include "game/ui/MessageBoxUI.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopWordUI.h"
#include "game/ui/UILogicManager.h"
#include "game/ui/UIRegistration.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/ScreenResources.h"
#include "tests/game/tables/TestTables.h"
#include "tests/game/ui/UIFixture.h"

namespace testing_battle {
namespace {

using namespace game;

using uitest::kUIScene;

// The node the battle screen shows the card on.
eng::Node* CardNode(const CardBase& card) {
    // The look-up goes by serial number, not by address, because a new card can be made in a freed
    // card's memory. A finished card still finds the node it was last shown on, even after a newer
    // card has taken that node.
    return BattleUI::Instance().Cards().NodeOf(card.Serial());
}

// The shipped file's bytes; empty (with a failure naming what is missing) when it cannot be read.
std::string ShippedFile(const std::string& name) {
    // getenv() returns null for an unset variable, and building a string from null is undefined,
    // so this is checked before the path is put together.
    const char* root = std::getenv("TC_TEST_SOURCE_DIR");
    if (!root) {
        // GoogleTest's fatal assertions need a function returning void. A missing file is
        // therefore recorded as an ordinary failure here, and SetUp() stops on HasFailure() before
        // it opens a screen.
        ADD_FAILURE() << "TC_TEST_SOURCE_DIR is not set; the screen tests read content/ui from it";
        return {};
    }
    const std::string path = std::string(root) + "/content/ui/" + name;
    std::ifstream in(path, std::ios::binary);
    // Reads the raw bytes up to the end. A file that did not open yields no bytes either, so the
    // one check for empty covers both a missing and an empty file.
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.empty())
        ADD_FAILURE() << "cannot read " << path;
    return bytes;
}

// These are process-wide objects that would carry one test's state into the next. Two of the hooks
// hold lambdas that capture the fixture, so they also have to be dropped before the fixture object
// is gone.
void ResetScreens() {
    UILogicManager::Clear();
    BattleEffects::Reset();
    BattleUI::ResetInstance();
    BattleEndUI::ResetInstance();
    CardInfoUI::ResetInstance();
    MessageBoxUI::ResetInstance();
    PopWordUI::ResetInstance();
    ChangeDayEffectUI::ResetInstance();
    GlobalScripts::Reset();
    AppHooks::Reset();
    BattleHooks::showReviveVideo = nullptr;
    ConsoleCommands::Clear();
}

// The battle screens in a world with the UI root, on the fixture's tables and player.
class ScreensTest : public BattleFixture, protected ScreenResources {
  protected:
    // The order matters: components and screens are registered and the layouts written before
    // anything is opened, and the tables, player and stage are in place before BattleUI::Open(),
    // which starts the run.
    void SetUp() override {
        ResetScreens();
        RegisterGameUIComponents();
        RegisterOverlayScreens();
        RegisterBattle();
        for (const char* name : {"BattleUI", "BattleEndUI", "CardInfoUI", "MessageBoxUI",
                                 "ChangeDayEffectUI", "PopWordUI"})
            assets.Write(std::string("BuildResData/ResUI/UIPKG/") + name + "_uipkg.node",
                         ShippedFile(std::string(name) + "_uipkg.node"));
        assets.Write("BuildResData/ResUI/UIPKG/white.png", ShippedFile("white.png"));
        TimerManager::Instance().Init();
        world = std::make_unique<eng::World>();
        // The provider answers any scene name with the same UI scene, so no scene file is needed
        // on disk.
        world->SetSceneProvider([](std::string_view) -> std::optional<eng::SceneSource> {
            return eng::SceneSource{kUIScene, "Test.node", 0};
        });
        EXPECT_TRUE(world->LoadScene("Test"));
        InstallRows();
        GameData& player = GameData::Instance();
        player.Init();
        player.TeachID = 1;
        // No hero skills are selected, so a test that needs skill icons picks its own and opens
        // the screen again.
        player.SelectSkillList.clear();
        // The best to beat: the tests below end one run above it with 35 gold and one below it
        // with 5.
        player.SetStageStore(kStage, 20);
        // The hooks only count their calls. A test that wants the video's reward calls AdAward()
        // itself.
        AppHooks::Current().openStartMenu = [this] { ++startMenuOpened; };
        BattleHooks::showReviveVideo = [this] { ++videosAsked; };
        Logic().CurrentStage = kStage;
        // Without its templates the screen never opens and every test would meet a null hero.
        ASSERT_FALSE(HasFailure()) << "the battle screens cannot be set up";
        BattleUI::Open();
        // Enough time for the layout to load and the opening delay to pass, so that a test starts
        // in the choice phase.
        Run(1.5f);
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests can use the
        // hero without checking it first.
        ASSERT_TRUE(Logic().hero) << "the battle screen did not start a run";
    }
    ~ScreensTest() override {
        // The world goes while the screens, the resource layer and the player data still exist.
        // The base classes that own the temporary folders are destroyed only after this body has
        // finished.
        world.reset();
        ResetScreens();
    }

    void Run(float seconds) {
        // Frames are 0.05 s long, so Run(0.15f) plays three. The small margin keeps rounding in
        // the summed time from adding a frame at the end.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            // Loads and timers come after the world's step, so whatever they start is first
            // stepped by the world in the next frame.
            world->Step(0.05f);
            AssetManager::Instance().Tick();
            TimerManager::Instance().OnUpdate();
        }
    }
    eng::Node* Panel(const std::string& name) { return PanelManager::Instance().FindPanel(name); }
    static std::string Text(eng::Node* node) {
        auto* label = node ? node->GetComponent<eng::Label>() : nullptr;
        // A missing label gives a text of its own, so that it cannot pass for an empty one.
        return label ? label->Text() : "<no label>";
    }
    // Calls the node's listener directly, without looking for what lies under a point. It
    // therefore says nothing about a node's place or what covers it; the tests with an InputRouter
    // do that. A failed assertion returns from this helper only.
    static void Click(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        auto* listener = node->GetComponent<eng::UIEventListener>();
        ASSERT_NE(listener, nullptr) << node->Path() << " takes no taps";
        ASSERT_TRUE(listener->onClick);
        listener->onClick(node);
    }
    void DieWithGold(int gold) {
        GameData::Instance().AddGold(gold);
        Run(0.4f);
        // Takes all the HP the hero has left. The wait after it covers the 1.8 s until the end
        // screen is due, the booking and the closing of the battle screen.
        Logic().DecHeroHp(Hero().HP);
        Run(2.5f);
    }

    std::unique_ptr<eng::World> world;
    int startMenuOpened = 0;
    int videosAsked = 0;
};

TEST_F(ScreensTest, TheBattleScreenDealsTheBoardAndWiresTheCards) {
    eng::Node* panel = Panel("BattleUI");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Logic().battleState, EBattle_choice);
    EXPECT_EQ(Logic().cardList.size(), 10u);
    for (const auto& card : Logic().cardList) {
        ASSERT_NE(CardNode(*card), nullptr);
        EXPECT_TRUE(CardNode(*card)->IsDescendantOf(panel));
        EXPECT_NE(CardNode(*card)->GetComponent<LangPressWatcher>(), nullptr);
    }
    GameData::Instance().AddGold(7);
    Run(0.4f);
    EXPECT_EQ(Text(panel->Find("AT/Label")), "7");
    // A tap on the card in front of the hero plays it.
    SetBoard("3:gold 4");
    // The hero starts at position 3, so this card is in reach. Its 4 gold join the 7 from above,
    // which gives 11.
    Click(CardNode(*At(3)));
    Run(1.5f);
    EXPECT_EQ(Logic().gold, 11);
}

TEST_F(ScreensTest, DeathOpensTheEndScreenAndReplayStartsANewRun) {
    DieWithGold(35);
    eng::Node* end = Panel("BattleEndUI");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(Text(end->Find("info/gold")), "35");
    EXPECT_EQ(Text(end->Find("info/score")), "35");
    EXPECT_EQ(end->Find("info/score")->GetComponent<eng::Label>()->GetColor().g, 1.0f);
    // Both hold at once: the end screen stays open although the run behind it is booked and its
    // screen gone.
    EXPECT_EQ(Panel("BattleUI"), nullptr) << "the run is booked and its screen closed";
    EXPECT_EQ(startMenuOpened, 1);
    EXPECT_EQ(GameData::Instance().GetStageData(kStage)->Score, 35);
    // While this flag is set, OK asks for the video instead of starting a new run.
    ASSERT_TRUE(BattleEndUI::Instance().bmovieStart);
    // The first OK asks for the revive video; its reward revives with the run's gold.
    Click(end->Find("info/ok"));
    EXPECT_EQ(videosAsked, 1);
    // Stands in for the video's reward arriving. The run reopens as a revived one and keeps its 35
    // gold.
    BattleEndUI::Instance().AdAward();
    Run(1.5f);
    EXPECT_EQ(Panel("BattleEndUI"), nullptr);
    ASSERT_NE(Panel("BattleUI"), nullptr);
    EXPECT_TRUE(Logic().bMovieRevive);
    EXPECT_EQ(Logic().gold, 35);
    // A revived run's end screen offers only a replay, which starts from nothing.
    DieWithGold(1);
    end = Panel("BattleEndUI");
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(BattleEndUI::Instance().bmovieStart);
    EXPECT_FALSE(end->Find("info/ok/movie")->ActiveSelf());
    // The offer was used up by the first death, so a reward that comes now must not start
    // anything.
    BattleEndUI::Instance().AdAward();
    EXPECT_TRUE(Logic().bMovieRevive) << "a late reward changes nothing";
    Click(end->Find("info/ok"));
    // Still the one video from before: this OK went straight to the replay, which drops the revive
    // flag and the gold.
    EXPECT_EQ(videosAsked, 1);
    Run(1.5f);
    ASSERT_NE(Panel("BattleUI"), nullptr);
    EXPECT_FALSE(Logic().bMovieRevive);
    EXPECT_EQ(Logic().gold, 0);
}

TEST_F(ScreensTest, ALowerRunShowsTheBestInWhite) {
    DieWithGold(5);
    eng::Node* end = Panel("BattleEndUI");
    ASSERT_NE(end, nullptr);
    // The run's 5 gold are below the stored 20, so the score line shows the stored best.
    EXPECT_EQ(Text(end->Find("info/score")), "20");
    const eng::Color white = end->Find("info/score")->GetComponent<eng::Label>()->GetColor();
    // Red and blue are what tell white from a plain green, so these two channels are checked.
    EXPECT_EQ(white.r, 1.0f);
    EXPECT_EQ(white.b, 1.0f);
    Click(end->Find("info/Button"));
    Run(1.0f);
    EXPECT_EQ(Panel("BattleEndUI"), nullptr);
}

TEST_F(ScreensTest, GivingUpThroughTheBackButton) {
    Click(Panel("BattleUI")->Find("bottom/back"));
    // The confirmation box loads its layout first, so it can be found only after some frames.
    Run(0.1f);
    eng::Node* box = Panel("MessageBoxUI");
    ASSERT_NE(box, nullptr);
    Click(box->Find("ButtonConfim/Button"));
    Run(1.0f);
    EXPECT_EQ(Panel("BattleUI"), nullptr);
    // Giving up closes the battle screen and returns to the start menu without an end screen in
    // between.
    EXPECT_EQ(Panel("BattleEndUI"), nullptr);
    EXPECT_EQ(startMenuOpened, 1);
}

TEST_F(ScreensTest, ADeathGivenUpAtOnceLeavesTheNextRunAlone) {
    // The death's end screen is due 1.8 s on; the new run starts well before.
    Logic().DecHeroHp(Hero().HP);
    Run(0.1f);
    Click(Panel("BattleUI")->Find("bottom/back"));
    Run(0.1f);
    eng::Node* box = Panel("MessageBoxUI");
    ASSERT_NE(box, nullptr);
    Click(box->Find("ButtonConfim/Button"));
    // Covers the fade between the answer and the closing of the screen, and stays well short of
    // the end screen's delay.
    Run(0.4f);
    ASSERT_EQ(Panel("BattleUI"), nullptr) << "the given-up run's screen closed";
    BattleUI::Open();
    // Goes past the moment at which the first run's end screen was due, so a timer left over from
    // that run would have fired by now.
    Run(3.0f);
    EXPECT_EQ(Panel("BattleEndUI"), nullptr) << "the old run's end screen came to the new run";
    ASSERT_NE(Panel("BattleUI"), nullptr);
    EXPECT_FALSE(Logic().RunBooked());
    EXPECT_EQ(Logic().battleState, EBattle_choice);
    EXPECT_EQ(Logic().cardList.size(), 10u);
}

TEST_F(ScreensTest, AScreenClosedMidTurnStepsNothingOfItsRun) {
    SetBoard("3:gold 4");
    Click(CardNode(*At(3)));
    // One frame is enough to start the turn but not to finish it, so the screen is closed with
    // steps still waiting.
    Run(0.05f);
    ASSERT_NE(Logic().battleState, EBattle_choice) << "the turn is still resolving";
    BattleUI::Instance().Close();
    // Read after the close, so that a change made by closing does not count; from here on only a
    // leftover step of the run could raise it.
    const std::uint64_t changes = Logic().Changes();
    Run(2.0f);
    EXPECT_EQ(Logic().Changes(), changes) << "the closed run went on acting";
    EXPECT_EQ(Panel("BattleUI"), nullptr);
    EXPECT_EQ(Panel("BattleEndUI"), nullptr);
}

TEST_F(ScreensTest, HoldingACardOpensItsInfo) {
    SetBoard("2:monster 600 att=5");
    auto* watcher = CardNode(*At(2))->GetComponent<LangPressWatcher>();
    ASSERT_NE(watcher, nullptr);
    // The press is given to the watcher directly and never released. It fires after a second, and
    // the rest of the 1.1 s leaves the info panel time to load.
    watcher->OnPress(CardNode(*At(2)), true);
    Run(1.1f);
    eng::Node* info = Panel("CardInfoUI");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Text(info->Find("name")), At(2)->Name());
    EXPECT_EQ(info->Find("Texture")->GetComponent<eng::UITexture>()->Width(), 350.0f);
    Click(info->Find("bg"));
    Run(0.5f);
    EXPECT_EQ(Panel("CardInfoUI"), nullptr);
    // On the hero it shows the weapon in hand.
    SetBoard(";weapon=401/4");
    auto* heroWatcher = Panel("BattleUI")->Find("hero")->GetComponent<LangPressWatcher>();
    ASSERT_NE(heroWatcher, nullptr);
    heroWatcher->OnPress(Panel("BattleUI")->Find("hero"), true);
    Run(1.1f);
    ASSERT_NE(Panel("CardInfoUI"), nullptr);
    // The hero's watcher opens the same panel, but the card it shows is the weapon, not the hero.
    EXPECT_EQ(Text(Panel("CardInfoUI")->Find("name")), Hero().weapon->Name());
    EXPECT_EQ(CardInfoUI::Instance().card.cardType, ECard_weapon);
}

// The info panel tells the numbers as the board stands.
TEST_F(ScreensTest, TheCardInfoShowsTheNumbersOfAMonster) {
    // Short texts replace the real ones, so the expected strings below depend only on which text
    // is chosen and on the number put in for {0}.
    testing_tables::InstallTexts({testing_tables::Text(1313, {"loses {0}"}),
                                  testing_tables::Text(1314, {"bare {0}"}),
                                  testing_tables::Text(1315, {"heals self {0}"}),
                                  testing_tables::Text(1316, {"heals other {0}"}),
                                  testing_tables::Text(1317, {"steals {0}"})});
    const int slime = kMonsterOfType + EMType_addselfHp;
    const int healer = kMonsterOfType + EMType_addotherHp;
    const int goblin = kMonsterOfType + EMType_steal_gold;
    const int iceGolem = kMonsterOfType + EMType_bingyuansu;
    const int spider = kMonsterOfType + EMType_zhizhu;
    // With a plain weapon the cost is the smaller of the two values: attack 5 against weapon 3
    // loses 3, attack 2 against weapon 4 loses 2. Without a weapon the whole attack is paid, 6 for
    // 6. For the ice golem and weapon 401, half of 5 is 2.5, which becomes 3. The shield of 3 is
    // lost completely, even to an attack of 1.
    const struct {
        std::string board;
        std::string numbers;
    } cases[] = {
        {"2:monster 700 att=5;weapon=400/3", "loses 3"},
        {"2:monster 700 att=2;weapon=400/4", "loses 2"},
        {"2:monster 700 att=6;weapon=none", "bare 6"},
        {"2:monster " + std::to_string(slime) + " att=4;weapon=none", "bare 4\nheals self 1"},
        {"2:monster " + std::to_string(healer) + " att=3;weapon=400/9", "loses 3\nheals other 1"},
        {"2:monster " + std::to_string(goblin) + " att=3;weapon=none", "bare 3\nsteals 1"},
        // A weakness halves what the blow costs, rounded up; a spider's web costs nothing.
        {"2:monster " + std::to_string(iceGolem) + " att=5;weapon=401/9", "loses 3"},
        {"2:monster " + std::to_string(spider) + " att=5;weapon=400/4", "loses 0"},
        // A shield takes the blow whole.
        {"2:monster 700 att=1;weapon=410/3", "loses 3"},
        {"2:gold 7", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        SetBoard(c.board);
        // The text is computed from the card and the board alone, so these cases need no open
        // panel; the panel is checked once, after the loop.
        EXPECT_EQ(CardNumbersText(*At(2), Logic()), c.numbers);
    }
    SetBoard("2:monster 700 att=5;weapon=400/3");
    CardInfoUI::Instance().Open(*At(2));
    Run(0.5f);
    ASSERT_NE(Panel("CardInfoUI"), nullptr);
    // The panel puts the numbers on a line of their own under the description, wrapped in a colour
    // tag that [-] closes.
    EXPECT_EQ(Text(Panel("CardInfoUI")->Find("desc")), At(2)->Desc() + "\n[80ff80]loses 3[-]");
}

TEST_F(ScreensTest, ConsoleSetsUpTheBoardAndDescribesIt) {
    struct Case {
        const char* line;
        const char* answer;
    };
    const Case cases[] = {
        {"board 2 monster 600 7", "card monster at 2"},
        {"board 4 gold 9", "card gold at 4"},
        {"hp 3", "hero HP 3/10"},
        {"weapon 401 6", "weapon 401 of 6 in hand"},
        {"cardskill 519", "card skill 519 held"},
    };
    // The lines run in order on one board, and the checks after the loop read what they left
    // behind together.
    for (const Case& c : cases)
        EXPECT_EQ(ConsoleCommands::Execute(c.line), c.answer) << c.line;
    EXPECT_EQ(At(2)->Att, 7);
    EXPECT_EQ(At(4)->cardType, ECard_gold);
    EXPECT_EQ(Hero().HP, 3);
    EXPECT_EQ(Hero().Att, 6);
    // Lines that must be turned down with the usage text: among them a position beyond the ten
    // places, an unknown kind, a gold card with two numbers, a monster with only one and a hero
    // with no HP.
    for (const char* bad : {"board 11 gold 3", "board 2 dragon 3", "board 2 gold 600 3",
                            "board 2 monster 3", "hp 0", "weapon 999 1", "cardskill 515"})
        EXPECT_NE(ConsoleCommands::Execute(bad).find("usage"), std::string::npos) << bad;
    const std::string state = ConsoleCommands::Execute("state");
    // The state is searched as plain text, so the order of its keys is part of what is checked.
    // The values are those set by the console lines above.
    EXPECT_NE(state.find("\"battle\":{\"phase\":1,\"heroPos\":3,\"HP\":3"), std::string::npos)
        << state;
    EXPECT_NE(state.find("\"CardSkillList\":[519]"), std::string::npos);
    EXPECT_NE(state.find("{\"pos\":2,\"kind\":1,\"id\":600,\"Att\":7"), std::string::npos);
    EXPECT_EQ(ConsoleCommands::Execute("die"), "the hero dies");
    EXPECT_EQ(Logic().battleState, EBattle_end);
}

TEST_F(ScreensTest, EffectsAreReusedByNameOnceIdle) {
    // The name climbs out of content/ui to reach the effects folder beside it; the copy gets a
    // name of its own for this test.
    assets.Write("BuildResData/ResEffect/EffectPKG/test_effectpkg.node",
                 ShippedFile("../effects/jineng_zengyi_effectpkg.node"));
    eng::Node* holder = Panel("BattleUI")->CreateChild("holder");
    // Asked for at the start with 1 s to live, but shown only once its layout has loaded within
    // the next frames.
    BattleEffects::ShowEffect("test_effectpkg", holder, {1, 2, 0}, {}, false, 1.0f);
    EXPECT_EQ(holder->ChildCount(), 0) << "still loading";
    Run(0.1f);
    ASSERT_EQ(holder->ChildCount(), 1);
    eng::Node* first = holder->Child(0);
    EXPECT_EQ(first->Name(), "test_effectpkg");
    EXPECT_EQ(first->LocalPosition().y, 2.0f);
    // The layout is loaded by now, so this one appears without a frame passing. The first effect
    // is still busy, so a second node has to be made.
    BattleEffects::ShowEffect("test_effectpkg", holder, {}, {}, false, 0.5f);
    ASSERT_EQ(holder->ChildCount(), 2) << "a busy effect is not taken";
    eng::Node* second = holder->Child(1);
    // About 0.7 s after the first request the second effect's 0.5 s are over while the first still
    // has time left; the next wait takes it beyond its end too.
    Run(0.6f);
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_TRUE(first->ActiveSelf()) << "its own timer counts from when it arrived";
    Run(0.5f);
    EXPECT_FALSE(first->ActiveSelf());
    // An idle effect is hidden and moved to the common parent, where it waits to be used again.
    EXPECT_EQ(first->Parent(), BattleEffects::EffectParentNode());
    BattleEffects::ShowEffect("test_effectpkg", holder, {}, {}, false, 0.3f);
    EXPECT_EQ(first->Parent(), holder) << "the first idle one is reused";
    // Cleared early and reused until cleared: the earlier use's timer leaves it shown.
    first->SetActive(false);
    // A duration of 0 means shown until cleared. The 0.3 s timer of the use before is still
    // running and would hide the node within the next second if it were not tied to its own use.
    BattleEffects::ShowEffect("test_effectpkg", holder, {}, {}, false, 0);
    EXPECT_TRUE(first->ActiveSelf());
    Run(1.0f);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
}

TEST_F(ScreensTest, AMoveStopsWhenItsTargetGoes) {
    eng::Node* panel = Panel("BattleUI");
    eng::Node* mover = panel->CreateChild("mover");
    eng::Node* target = panel->CreateChild("target");
    target->SetLocalPosition({100, 0, 0});
    auto* move = mover->AddComponent<MoveToTarget>();
    move->StartMove(target, 1.0f);
    Run(0.5f);
    const float halfway = mover->LocalPosition().x;
    // Half of a 1 s move over 100 units. The tolerance of 5 is the distance covered in one frame
    // of 0.05 s.
    EXPECT_NEAR(halfway, 50.0f, 5.0f);
    eng::Destroy(target);
    Run(0.5f);
    EXPECT_EQ(mover->LocalPosition().x, halfway);
    // The move switches itself off where it stands instead of following a node that no longer
    // exists.
    EXPECT_FALSE(move->Enabled());
}

// Compares exactly, without a tolerance, because a finished animation has to land on its end value
// and not merely near it. On failure both vectors are printed.
testing::AssertionResult Same(eng::Vec3 actual, eng::Vec3 expected) {
    if (actual == expected)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") where (" << expected.x
           << ", " << expected.y << ", " << expected.z << ") was due";
}

bool Between(float value, float a, float b) {
    // Strict at both ends and indifferent to their order, so a node that has not started or has
    // already arrived does not count as under way.
    return value > std::min(a, b) && value < std::max(a, b);
}

TEST_F(ScreensTest, CardAnimationsHoldTheirStartAndEndOnTheirLastLook) {
    struct Case {
        const char* name;
        ECardAnim anim;
        float delay;
        eng::Vec3 startScale;
        eng::Vec3 startTurn;
        eng::Vec3 endScale;
    };
    constexpr eng::Vec3 one{1, 1, 1};
    constexpr eng::Vec3 edgeOn{0, 1, 1};
    // Looks at the start and the end of each animation. Born begins turned by 90 degrees at full
    // size, while the others work on the scale; edgeOn has no width but its full height, like a
    // card seen from the side.
    const Case cases[] = {
        {"born", ECardAnim::Born, 0.4f, one, {0, 90, 0}, one},
        {"die", ECardAnim::Die, 0, one, {}, {0, 0, 0}},
        {"replaced", ECardAnim::DieChange, 0, one, {}, edgeOn},
        {"box open", ECardAnim::BoxOpen, 0, edgeOn, {}, one},
        {"shuffle out", ECardAnim::Xipai1, 0, one, {}, edgeOn},
        {"shuffle in", ECardAnim::Xipai2, 0, edgeOn, {}, one},
        {"end of run", ECardAnim::FlipAway, 1.5f, one, {}, edgeOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBoard("2:gold 4");
        eng::Node* node = CardNode(*At(2));
        // The first look must be set by this very call: with a delay of 0 the wait below plays no
        // frame before the start look is checked.
        BattleUI::Instance().PlayCardAnim(*At(2), c.anim, c.delay);
        // The first look shows at once and holds while the delay runs.
        Run(c.delay * 0.9f);
        EXPECT_TRUE(Same(node->LocalScale(), c.startScale));
        EXPECT_TRUE(Same(node->LocalEulerAngles(), c.startTurn));
        // The rest of the delay, then enough time for the animation to finish. The turn must be
        // back at zero at the end, also for the card that was born turned.
        Run(0.1f * c.delay + 0.35f);
        EXPECT_TRUE(Same(node->LocalScale(), c.endScale));
        EXPECT_TRUE(Same(node->LocalEulerAngles(), {}));
    }
}

TEST_F(ScreensTest, FlashesAndPulsesSettleBackToRest) {
    SetBoard("2:monster 600 att=5");
    eng::Node* node = CardNode(*At(2));
    auto* picture = node->Find("info/Texture")->GetComponent<eng::UITexture>();
    // Three animations started together, which can be told apart by what they touch: the flash
    // colours the picture, the pulse scales the value and the selection scales the card's whole
    // content and turns on its glow.
    BattleUI::Instance().PlayCardAnim(*At(2), ECardAnim::HitFlash, 0);
    BattleUI::Instance().PlayCardAnim(*At(2), ECardAnim::AttPulse, 0);
    BattleUI::Instance().PlayCardAnim(*At(2), ECardAnim::SelectBlue, 0);
    EXPECT_LT(picture->GetColor().g, 0.5f) << "the hit shows red at once";
    EXPECT_GT(node->Find("info/hp")->LocalScale().y, 1.3f);
    EXPECT_GT(node->Find("info")->LocalScale().x, 1.0f);
    EXPECT_TRUE(node->Find("info/select")->ActiveSelf());
    Run(0.5f);
    EXPECT_EQ(picture->GetColor(), eng::Color::White());
    EXPECT_TRUE(Same(node->Find("info/hp")->LocalScale(), {1, 1, 1}));
    EXPECT_TRUE(Same(node->Find("info")->LocalScale(), {1, 1, 1}));
    EXPECT_TRUE(node->Find("info/select")->ActiveSelf()) << "a waiting tap keeps its glow";
}

TEST_F(ScreensTest, ADyingCardShrinksAwayAndItsNodeComesBackClean) {
    SetBoard("2:monster 600 att=5, 7:gold 3");
    eng::Node* dying = CardNode(*At(7));
    // Leave every kind of motion under way on the node when its card goes.
    BattleUI::Instance().PlayCardAnim(*At(7), ECardAnim::HitFlash, 0);
    BattleUI::Instance().PlayCardAnim(*At(7), ECardAnim::Born, 0.2f);
    // A slide of 2 s outlasts the waits below. If the dying card's motions were not stopped, it
    // would go on dragging the node towards (500, 500) after a new card had taken it.
    card_node::Slide(*dying, dying->LocalPosition(), {500, 500, 0}, 2.0f);
    At(7)->DieEffect();
    Run(0.15f);
    EXPECT_TRUE(Between(dying->LocalScale().x, 0, 1)) << "shrinking";
    Run(1.0f);
    EXPECT_FALSE(dying->ActiveSelf());
    // The node is hidden at size zero, so whoever takes it next has to restore its scale as well
    // as show it.
    EXPECT_TRUE(Same(dying->LocalScale(), {0, 0, 0}));

    auto fresh = Logic().ChangeCard(4, ECard_gold);
    ASSERT_EQ(CardNode(*fresh), dying) << "the hidden node is the pool's first free one";
    Run(0.3f);
    EXPECT_TRUE(Same(dying->LocalEulerAngles(), {})) << "no turn left over from the old card";
    Run(1.0f);
    // The new card stands in its own place, at full size and in plain colour, although the old
    // slide would still be running at this time.
    EXPECT_TRUE(Same(dying->LocalPosition(), GetCardPosition(4)));
    EXPECT_TRUE(Same(dying->LocalScale(), {1, 1, 1}));
    EXPECT_EQ(dying->Find("info/Texture")->GetComponent<eng::UITexture>()->GetColor(),
              eng::Color::White());
}

TEST_F(ScreensTest, MovedCardsAndTheHeroSlideIntoTheirPlaces) {
    SetBoard("2:gold 4, 7:gold 3;pos=3");
    eng::Node* card = CardNode(*At(7));
    At(7)->ChangePos(2);
    Run(0.1f);
    // The two places lie in different rows, so the slide shows in the y coordinate; after 0.1 s it
    // is under way and 0.2 s later it is over.
    EXPECT_TRUE(Between(card->LocalPosition().y, GetCardPosition(2).y, GetCardPosition(7).y));
    Run(0.2f);
    EXPECT_TRUE(Same(card->LocalPosition(), GetCardPosition(2)));
    // The node is named after its place, and a tap reads the position from that name, so a moved
    // card has to rename its node.
    EXPECT_EQ(card->Name(), "2");

    eng::Node* hero = Panel("BattleUI")->Find("hero");
    const float startX = hero->LocalPosition().x;
    // The hero moves only to places within reach, so this tap has to be refused before the next
    // one shows a real move.
    Click(CardNode(*At(1)));
    Run(0.1f);
    ASSERT_EQ(Logic().heroPos, 3) << "position 1 is out of reach: the hero stays";
    Click(CardNode(*At(4)));
    Run(0.15f);
    EXPECT_TRUE(Between(hero->LocalPosition().x, startX, GetCardPosition(4).x));
    Run(0.3f);
    EXPECT_TRUE(Same(hero->LocalPosition(), {GetCardPosition(4).x, BHero::heroY, 0}));

    // Part way along an earlier slide, the next one starts from there.
    hero->SetLocalPosition({-200, BHero::heroY, 0});
    Hero().MoveTo(3);
    EXPECT_TRUE(Same(hero->LocalPosition(), {-200, BHero::heroY, 0}));
    Run(0.1f);
    EXPECT_TRUE(Between(hero->LocalPosition().x, -200, GetCardPosition(3).x));
    Run(0.3f);
    EXPECT_TRUE(Same(hero->LocalPosition(), {GetCardPosition(3).x, BHero::heroY, 0}));
}

// A card moved part way along an earlier slide slides on from where it is seen.
TEST_F(ScreensTest, AMovedCardSlidesOnFromWhereItIsSeen) {
    SetBoard("2:gold 4, 7:gold 3;pos=3");
    eng::Node* card = CardNode(*At(7));
    // An arbitrary point off both places, so that a jump to either of them before the slide would
    // be noticed.
    card->SetLocalPosition({11, 22, 0});
    At(7)->ChangePos(2);
    EXPECT_TRUE(Same(card->LocalPosition(), {11, 22, 0}));
    Run(0.3f);
    EXPECT_TRUE(Same(card->LocalPosition(), GetCardPosition(2)));
}

// What the rules tell of a card lands on its node.
TEST_F(ScreensTest, ACardsNodeShowsWhatTheRulesTellOfIt) {
    auto label = [](eng::Node* node, const char* path) { return card_node::LabelText(node, path); };
    auto shown = [](eng::Node* node, const char* path) { return card_node::IsShown(node, path); };
    struct Case {
        std::string board;
        // The check gets the card as well as its node, so that a case can act on the card and look
        // at the node again.
        std::function<void(eng::Node*, CardBase&)> check;
    };
    const std::vector<Case> cases{
        {"2:bomb 4",
         [&](eng::Node* node, CardBase&) {
             // The fuse is drawn as one dot for each turn left, five on a new bomb.
             EXPECT_EQ(label(node, "info/cd"), ".....");
             EXPECT_EQ(label(node, "info/att"), "4");
             EXPECT_TRUE(shown(node, "info/att"));
             EXPECT_FALSE(shown(node, "info/hp"));
         }},
        {"2:trap 4 open=0",
         [&](eng::Node* node, CardBase&) {
             EXPECT_EQ(label(node, "info/hp"), "0") << "a closed trap shows nothing";
             EXPECT_TRUE(shown(node, "info/hp"));
         }},
        {"2:null",
         [&](eng::Node* node, CardBase&) {
             EXPECT_EQ(label(node, "info/name"), "空");
             EXPECT_FALSE(shown(node, "info/Texture"));
         }},
        {"2:spikes 3",
         [&](eng::Node* node, CardBase& card) {
             // The picture's rotation comes from the table of angles by face, so the test reads
             // the same table instead of repeating its numbers.
             const float turned = static_cast<float>(TurningCard::faceangle1[card.faceType]);
             EXPECT_EQ(node->Find("info/Texture")->LocalEulerAngles().z, turned);
             // One round effect turns the card to its next face. The node only follows over some
             // frames, hence the wait before the second look.
             card.RoundEffect();
             // Once its swing into the new quarter has played.
             Run(0.4f);
             const float next = static_cast<float>(TurningCard::faceangle1[card.faceType]);
             EXPECT_EQ(node->Find("info/Texture")->LocalEulerAngles().z, next);
         }},
        {"2:monster 617 att=6;weapon=none",
         [&](eng::Node* node, CardBase& card) {
             EXPECT_EQ(label(node, "info/name"), card.Name());
             EXPECT_EQ(label(node, "info/hp"), "6");
             EXPECT_TRUE(shown(node, "info/zhizhu")) << "the web is out";
             Hero().ShowWeapon(std::make_shared<Weapon>(Logic(), 400));
             Logic().CheckSellWeapon();
             EXPECT_FALSE(shown(node, "info/zhizhu")) << "the spider hides from a weapon";
             EXPECT_EQ(label(node, "info/hp"), "0");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        SetBoard(c.board);
        eng::Node* node = CardNode(*At(2));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Name(), "2");
        c.check(node, *At(2));
    }
}

// A card that leaves lets its node go, but not one a newer card has taken meanwhile; what the
// old card still plays lands on the node it was shown on.
TEST_F(ScreensTest, ALateFinishLeavesTheNewerCardsNodeShown) {
    SetBoard("4:gold 3");
    // The shared pointer keeps the replaced card alive, so that it can still call finish() after
    // the board has let go of it.
    const auto old = Logic().GetCardPtr(4);
    eng::Node* node = CardNode(*old);
    old->finish();
    EXPECT_FALSE(node->ActiveSelf());
    const auto newer = Logic().ChangeCard(4, ECard_cure_addHP);
    ASSERT_EQ(CardNode(*newer), node) << "the pool's first free node";
    EXPECT_TRUE(node->ActiveSelf());
    // A second finish from the old card. It still knows this node, so the screen must check who
    // holds the node now before hiding it.
    old->finish();
    EXPECT_TRUE(node->ActiveSelf()) << "the newer card keeps its node";
    EXPECT_EQ(CardNode(*old), node);
    newer->finish();
    EXPECT_FALSE(node->ActiveSelf());
}

// What the rules showed while the screen was not listening, kept as events and played onto it
// afterwards, leaves the board as drawing it live does: the events alone name every card.
TEST_F(ScreensTest, EventsKeptAwayFromTheScreenPlayBackOntoIt) {
    BattleUI& screen = BattleUI::Instance();
    BattleEventList kept;
    // The list takes the screen's place before the board is set, so the screen hears nothing about
    // these cards and the played events are its only source.
    Logic().SetPresenter(&kept);
    SetBoard("2:monster 600 att=5, 3:gold 4, 8:gold 2, 4:bomb 3 cd=2");
    Logic().CardClickAt(3);
    Run(2.0f);
    ASSERT_EQ(Logic().battleState, EBattle_choice);
    const int gold = Logic().gold;
    ASSERT_GT(gold, 0) << "the gold was taken";
    // The screen is back as presenter before the playback, so it also receives whatever the rules
    // tell from now on.
    Logic().SetPresenter(&screen);
    for (const BattleEvent& event : kept.Take())
        screen.Play(event);
    // The last slides and turns finish.
    Run(0.5f);
    // The board after the turn is compared with the nodes, card by card: shown, named after its
    // place, with the right name and in the right spot.
    for (const auto& card : Logic().cardList) {
        SCOPED_TRACE("card at " + std::to_string(card->Pos));
        eng::Node* node = CardNode(*card);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->ActiveSelf());
        EXPECT_EQ(node->Name(), std::to_string(card->Pos));
        EXPECT_EQ(card_node::LabelText(node, "info/name"), card->Name());
        EXPECT_EQ(node->LocalPosition().x, GetCardPosition(card->Pos).x);
        EXPECT_EQ(node->LocalPosition().y, GetCardPosition(card->Pos).y);
    }
    EXPECT_EQ(Text(Panel("BattleUI")->Find("AT/Label")), std::to_string(gold));
    // Set with 2 turns left, and taking the gold used one of them, so a single dot remains.
    ASSERT_EQ(At(4)->CD, 1) << "the fuse burnt a turn";
    EXPECT_EQ(card_node::LabelText(CardNode(*At(4)), "info/cd"), ".");
}

// A playback that drops the timing shows each animation's last look at once, so nothing is
// left moving; the same event played in time starts from its first look.
TEST_F(ScreensTest, ASettledEventShowsWhereItsAnimationEnds) {
    struct Case {
        const char* what;
        BattleEvent::Kind kind;
        // Run twice, right after the event and half a second later, so it has to hold both times.
        ECardAnim anim;
        // The node as the settled event leaves it.
        std::function<void(eng::Node&)> check;
    };
    const std::vector<Case> cases{
        {"a dying card has shrunk away", BattleEvent::Kind::CardAnim, ECardAnim::Die,
         [](eng::Node& node) { EXPECT_EQ(node.LocalScale().x, 0.0f); }},
        {"a card turning away stands edge on", BattleEvent::Kind::CardAnim, ECardAnim::FlipAway,
         [](eng::Node& node) {
             EXPECT_EQ(node.LocalScale().x, 0.0f);
             EXPECT_EQ(node.LocalScale().y, 1.0f);
         }},
        {"a waiting tap glows", BattleEvent::Kind::CardAnim, ECardAnim::SelectBlue,
         [](eng::Node& node) { EXPECT_TRUE(card_node::IsShown(&node, "info/select")); }},
        {"the shuffle shows the card where it went", BattleEvent::Kind::CardAnim, ECardAnim::Xipai2,
         [](eng::Node& node) {
             EXPECT_EQ(node.Name(), "7");
             EXPECT_EQ(node.LocalPosition().x, GetCardPosition(7).x);
         }},
        {"a moved card stands in its new place", BattleEvent::Kind::CardMoved, ECardAnim::Born,
         [](eng::Node& node) {
             EXPECT_EQ(node.Name(), "7");
             EXPECT_EQ(node.LocalPosition().x, GetCardPosition(7).x);
             EXPECT_EQ(node.LocalPosition().y, GetCardPosition(7).y);
         }},
    };
    BattleUI& screen = BattleUI::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBoard("2:gold 3");
        Run(0.5f);
        eng::Node* node = CardNode(*At(2));
        ASSERT_NE(node, nullptr);
        BattleEvent event;
        event.kind = c.kind;
        event.card = At(2)->Serial();
        // The card itself stays at position 2. A node that ends up named "7" and standing there
        // shows that the screen follows the event's own position and does not ask the card.
        event.pos = 7;
        event.anim = c.anim;
        event.settled = true;
        screen.Play(event);
        c.check(*node);
        // Nothing of it is left to play.
        Run(0.5f);
        c.check(*node);
    }
    SetBoard("2:gold 3");
    Run(0.5f);
    BattleEvent timed;
    timed.kind = BattleEvent::Kind::CardAnim;
    timed.card = At(2)->Serial();
    timed.pos = 2;
    timed.anim = ECardAnim::Die;
    // The same kind of event without the settled flag, as the counterpart: the animation is only
    // starting, so the card still has its full width.
    screen.Play(timed);
    EXPECT_EQ(CardNode(*At(2))->LocalScale().x, 1.0f) << "in time, it shrinks from its full size";
}

// The hero's card is wider than a board card: under the outer positions it moves in to stay on
// the screen.
TEST_F(ScreensTest, TheHeroCardStaysOnTheScreenAtTheOuterPositions) {
    // Both ends of the front row, each reached from the place beside it because the hero cannot
    // jump there from the middle.
    for (const auto& [board, target] :
         std::vector<std::pair<std::string, int>>{{"1:gold 4;pos=2", 1}, {"5:gold 4;pos=4", 5}}) {
        SetBoard(board);
        Click(CardNode(*At(target)));
        Run(0.5f);
        ASSERT_EQ(Logic().heroPos, target) << board;
        eng::Node* hero = Panel("BattleUI")->Find("hero");
        // The widget is centred on the node, so half its width reaches to either side. The screen
        // is 720 wide with x = 0 in its middle, which puts its edge at 360.
        const float half = hero->Find("info")->GetComponent<eng::Widget>()->Width() * 0.5f;
        EXPECT_LE(std::abs(hero->LocalPosition().x) + half, 360.0f) << board;
        // Still on its own side of the board, beside its neighbour's place.
        EXPECT_GT(std::abs(hero->LocalPosition().x),
                  std::abs(GetCardPosition(target == 1 ? 2 : 4).x))
            << board;
    }
}

TEST_F(ScreensTest, BoardEffectsDrawAboveTheCardsCentredOnTheirCard) {
    // The mark is a plain picture in a colour of its own, by which its draw commands can be
    // recognised later.
    assets.Write("BuildResData/ResEffect/EffectPKG/mark_effectpkg.node", R"(node mark
  component UITexture
    texture "BuildResData/ResUI/UIPKG/white"
    width 40
    height 40
    color #123456
)");
    SetBoard("3:monster 600 att=5");
    // The value badge is the card's uppermost picture.
    auto* frame = CardNode(*At(3))->Find("info/hp/badge")->GetComponent<eng::Widget>();
    ASSERT_NE(frame, nullptr);
    // The badge gets its own colour for the same purpose; nothing else here is meant to share it.
    frame->SetColor(eng::Color{0.4f, 0.3f, 0.2f, 1.0f});
    // The two ways to play an effect, at a position and on a card's node, which must both end up
    // in the same spot and layer.
    BattleUI::Instance().PlayEffectAt("mark_effectpkg", GetCardPosition(3), 1.0f, 0);
    BattleUI::Instance().PlayEffect("mark_effectpkg", CardNode(*At(3)), 1.0f);
    Run(0.1f);
    std::vector<eng::Node*> marks;
    for (eng::UITexture* widget : Panel("BattleUI")->GetComponentsInChildren<eng::UITexture>())
        if (widget->node()->Name() == "mark_effectpkg")
            marks.push_back(widget->node());
    ASSERT_EQ(marks.size(), 2u) << "both play inside the battle screen";
    for (eng::Node* mark : marks)
        EXPECT_TRUE(Same(mark->WorldPosition(), CardNode(*At(3))->WorldPosition()));

    eng::UIFrame drawing;
    drawing.Update(*world);
    const auto& commands = drawing.List().commands;
    // Gives the index of the last command in this colour, or -1 when there is none. Alpha is left
    // out of the comparison, so a faded widget would still be found.
    auto lastOf = [&](eng::Color color) {
        int at = -1;
        for (int i = 0; i < static_cast<int>(commands.size()); ++i)
            if (commands[i].color.r == color.r && commands[i].color.g == color.g &&
                commands[i].color.b == color.b)
                at = i;
        return at;
    };
    const int cardAt = lastOf(frame->GetColor());
    // The colours are compared exactly, so the layout's #123456 is worked out in the same way, as
    // each byte divided by 255.
    const int markAt = lastOf(eng::Color{0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1});
    ASSERT_GE(cardAt, 0);
    // The list is in drawing order and later commands cover earlier ones, so a higher index means
    // on top. As the badge was found, this also proves that the mark was drawn.
    EXPECT_GT(markAt, cardAt) << "the effects are drawn after the card";
}

TEST_F(ScreensTest, AReusedEffectPlaysItsAnimationAgain) {
    assets.Write("BuildResData/ResEffect/EffectPKG/fade_effectpkg.node", R"(node fade
  component UITexture
    texture "BuildResData/ResUI/UIPKG/white"
  component TweenAlpha
    from 1
    to 0
    duration 0.5
    playOnStart true
)");
    eng::Node* holder = Panel("BattleUI")->CreateChild("holder");
    BattleEffects::ShowEffect("fade_effectpkg", holder, {}, {}, false, 0.6f);
    // Outlasts both the 0.5 s fade and the effect's 0.6 s, so the node is idle and fully
    // transparent when it is asked for again.
    Run(1.0f);
    ASSERT_EQ(BattleEffects::EffectObjList.size(), 1u);
    eng::Node* effect = BattleEffects::EffectObjList[0].Get();
    auto* widget = effect->GetComponent<eng::UITexture>();
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(widget->Alpha(), 0.0f);
    BattleEffects::ShowEffect("fade_effectpkg", holder, {}, {}, false, 0.6f);
    // The tween must jump back to its start when the node is reused; otherwise the second use
    // would be shown with an alpha of 0.
    EXPECT_EQ(widget->Alpha(), 1.0f);
    Run(0.25f);
    EXPECT_TRUE(Between(widget->Alpha(), 0, 1)) << "fading again";
}

TEST_F(ScreensTest, TheSellButtonShowsWhatTheWeaponFetches) {
    eng::Node* sell = Panel("BattleUI")->Find("bottom/sell");
    SetBoard(";weapon=401/4");
    // Has the sell button brought up to date with the weapon the board description put in the
    // hero's hand.
    Logic().CheckSellWeapon();
    EXPECT_EQ(Text(sell->Find("value")), "4");
    EXPECT_TRUE(sell->GetComponent<eng::Button>()->IsEnabled());
    EXPECT_TRUE(Panel("BattleUI")->Find("bottom/weapon")->ActiveSelf());
    // Selling pays the weapon's remaining value, 4 gold, and the emptied hand must update the
    // price, the button and the weapon's picture.
    Click(sell);
    Run(0.5f);
    EXPECT_EQ(Logic().gold, 4);
    EXPECT_EQ(Text(sell->Find("value")), "0") << "an empty hand fetches nothing, and says so";
    EXPECT_TRUE(sell->Find("coin")->ActiveSelf());
    EXPECT_FALSE(sell->GetComponent<eng::Button>()->IsEnabled()) << "nothing left to sell";
    EXPECT_FALSE(Panel("BattleUI")->Find("bottom/weapon")->ActiveSelf());
}

TEST_F(ScreensTest, TapsFindTheCardsAndTheSpareWeaponsByTheirPlace) {
    eng::InputRouter router(*world);
    SetBoard("3:gold 4;pos=3 weapon=401/5");
    Run(0.1f);
    const eng::Vec3 card = GetCardPosition(3);
    // The tap is given as a point, 50 to the side of and 80 below the card's centre, so the whole
    // card has to take taps and not just its middle.
    EXPECT_EQ(router.Tap(card.x + 50, card.y - 80), CardNode(*At(3))) << "near the card's corner";
    Run(1.5f);
    EXPECT_EQ(Logic().gold, 4);

    // A second weapon with a value of 3. As the hero already holds one of 5, it goes to the list
    // of spares.
    auto spare = std::make_shared<Weapon>(Logic(), 401);
    spare->ReSetAtt(3);
    Logic().AddWeapon(spare);
    ASSERT_EQ(Logic().weaponitemList.size(), 1u);
    Run(0.1f);
    eng::Node* button = Panel("BattleUI")->Find("weaponlist")->Child(0);
    // Adding the list's and the button's local positions gives the tap point, as the list hangs
    // directly under the panel.
    const eng::Vec3 at = button->Parent()->LocalPosition() + button->LocalPosition();
    // The tap takes the spare up, which removes its button.
    router.Tap(at.x + 30, at.y + 30);
    EXPECT_TRUE(button->IsDestroyed());
    EXPECT_EQ(Hero().Att, 3) << "the spare is in hand";
    ASSERT_EQ(Logic().weaponitemList.size(), 1u);
    // The two weapons change places, so the list keeps its length: 3 in the hand, 5 among the
    // spares.
    EXPECT_EQ(Logic().weaponitemList[0].Att, 5) << "the weapon held before became the spare";
}

TEST_F(ScreensTest, SkillIconsShowTheirChargeAndTapsReachTheirSkill) {
    // The run opened by SetUp() has no skills. The icons belong to the run that is being opened,
    // so the screen is closed, the skills are chosen and a new run is opened.
    BattleUI::Instance().Close();
    GameData& player = GameData::Instance();
    for (int type : {EBSkillType_addHp, EBSkillType_DecSkillCD}) {
        player.SetSkill(kSkillOfType + type, 1);
        player.SelectSkillList.push_back(kSkillOfType + type);
    }
    BattleUI::Open();
    Run(1.5f);
    eng::Node* panel = Panel("BattleUI");
    ASSERT_NE(panel, nullptr);
    // An icon's node is named after its skill's id, which is how both icons are found here; the
    // hidden "item" is the template.
    eng::Node* heal = panel->Find("skill/" + std::to_string(kSkillOfType + EBSkillType_addHp));
    eng::Node* passive =
        panel->Find("skill/" + std::to_string(kSkillOfType + EBSkillType_DecSkillCD));
    ASSERT_NE(heal, nullptr);
    ASSERT_NE(passive, nullptr);
    EXPECT_FALSE(panel->Find("skill/item")->ActiveSelf());
    // The heal was selected first, so it is the first entry in the battle's skill list.
    EXPECT_EQ(Text(heal->Find("Label")), std::to_string(Logic().BattleSkillList[0]->CD));
    EXPECT_FALSE(passive->Find("Label")->ActiveSelf()) << "a passive skill shows no charge";
    Click(heal);
    Run(0.1f);
    EXPECT_NE(Panel("MessageBoxUI"), nullptr) << "the heal's tip";

    Logic().AddCardSkill(518, nullptr);
    eng::Node* icon = panel->Find("cardskilllist/518");
    ASSERT_NE(icon, nullptr);
    // At 1 HP the healing card skill has something to do. Playing it takes it off the held list
    // and removes its icon.
    Hero().HP = 1;
    Click(icon);
    EXPECT_TRUE(Logic().CardSkillList.empty());
    EXPECT_EQ(Hero().HP, Hero().MaxHp);
    EXPECT_TRUE(icon->IsDestroyed());
}

TEST_F(ScreensTest, ACardNodeIsTappedByTheNameOfItsPlace) {
    EXPECT_EQ(CardViews::PositionOf(*CardNode(*At(4))), 4);
    eng::Node stray("not a number");
    eng::LogCapture log;
    // A name that is no number gives 0, which is not a place on the board (they run from 1 to 10),
    // and is reported by one warning.
    EXPECT_EQ(CardViews::PositionOf(stray), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
}

TEST_F(ScreensTest, APooledNodeTakesTheLookOfItsNewCardsKind) {
    auto look = [](CardBase* card, const char* path) {
        eng::Node* node = CardNode(*card)->Find(path);
        return node->GetComponent<eng::Sprite>()->SpriteName();
    };
    SetBoard("1:monster 600 5, 2:cure 3");
    eng::Node* first = CardNode(*At(1));
    EXPECT_EQ(look(At(1), "info"), "ui_card_monster");
    EXPECT_EQ(look(At(2), "info/att/badge"), "ui_button_green");
    // The same nodes handed round the other way.
    SetBoard("1:cure 3, 2:monster 600 5");
    // Makes sure the node really is the same one; with a different node the checks below would not
    // show that an old look is replaced.
    ASSERT_EQ(CardNode(*At(1)), first);
    EXPECT_EQ(look(At(1), "info"), "ui_card_item");
    EXPECT_EQ(look(At(1), "info/att/badge"), "ui_button_green");
    EXPECT_EQ(look(At(2), "info"), "ui_card_monster");
    EXPECT_EQ(look(At(2), "info/hp/badge"), "ui_button_red");
}

// A card made in the very memory a freed card had, on the same pooled node, is still a new
// card to the screen: the node takes the new card's kind.
TEST_F(ScreensTest, ACardMadeWhereAFreedCardLivedTakesItsOwnLook) {
    // The second card is built in the first one's storage, so the two classes must be of equal
    // size. If one of them grows, the build stops here.
    static_assert(sizeof(Cure) == sizeof(poison));
    alignas(Cure) unsigned char place[sizeof(Cure)];
    auto badge = [](const CardBase& card) {
        return CardNode(card)->Find("info/att/badge")->GetComponent<eng::Sprite>()->SpriteName();
    };
    // Placement new puts the card at an address the test chooses, which makes sure that the next
    // card gets exactly the same one.
    auto* healing = new (place) Cure(Logic(), 2);
    eng::Node* node = CardNode(*healing);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(badge(*healing), "ui_button_green");
    // finish() releases the pooled node before the card is destroyed. The destructor is called by
    // hand because the memory belongs to the array and must not be deleted.
    healing->finish();
    healing->~Cure();

    auto* hurting = new (place) poison(Logic(), 2);
    ASSERT_EQ(CardNode(*hurting), node) << "the pool's first free node";
    // A screen that knew its cards by address would take this for the old card and leave the green
    // badge on.
    EXPECT_EQ(badge(*hurting), "ui_button_red");
    hurting->finish();
    hurting->~poison();

    // A freed card's node taken by a card of another size, the usual way.
    auto monster = std::make_shared<Monster>(Logic(), 600, 2);
    ASSERT_EQ(CardNode(*monster), node);
    EXPECT_EQ(node->Find("info")->GetComponent<eng::Sprite>()->SpriteName(), "ui_card_monster");
    monster->finish();
}

TEST_F(ScreensTest, SpareWeaponButtonsAreCopiesOfTheLayoutsTemplate) {
    eng::Node* look = Panel("BattleUI")->Find("weaponitem");
    ASSERT_NE(look, nullptr);
    // The template is changed at run time to a sprite name used nowhere else here, so a button
    // showing that name must have been copied from this very node.
    look->Find("info")->GetComponent<eng::Sprite>()->SetSpriteName("ui_test_round");
    auto spare = std::make_shared<Weapon>(Logic(), 401);
    spare->ReSetAtt(3);
    Logic().AddWeapon(spare);
    ASSERT_EQ(Logic().weaponitemList.size(), 1u);
    eng::Node* button = Panel("BattleUI")->Find("weaponlist")->Child(0);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button, look);
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_FALSE(look->ActiveSelf()) << "the template itself stays hidden";
    EXPECT_EQ(button->Find("info")->GetComponent<eng::Sprite>()->SpriteName(), "ui_test_round");
    // The label carries the weapon's value as it was reset to 3.
    EXPECT_EQ(Text(button->Find("Label")), "3");
    EXPECT_EQ(button->GetComponent<eng::Collider>()->Size().x, 86.0f);
}

TEST_F(ScreensTest, CoinsFlyToWhereverTheGoldCounterIs) {
    assets.Write("BuildResData/ResEffect/EffectPKG/jinbi_feixing_effectpkg.node", "node coin\n");
    eng::Node* counter = Panel("BattleUI")->Find("AT");
    const eng::Vec3 icon = counter->Find("icon")->LocalPosition();
    // Once at the counter's usual place and once moved elsewhere, so a target fixed in code would
    // miss the second time.
    for (const eng::Vec3 at : {counter->LocalPosition(), eng::Vec3{-120, 300, 0}}) {
        counter->SetLocalPosition(at);
        BattleUI::Instance().FlyCoin(false, {0, 0, 0}, 0.3f);
        Run(0.6f);
        // Still a single effect in the second round: the coin parked after the first flight is
        // used again.
        ASSERT_EQ(BattleEffects::EffectObjList.size(), 1u);
        // Parked once landed, where it landed in the effect layer.
        const eng::Node* coin = BattleEffects::EffectObjList[0].Get();
        // The coin aims at the counter's icon, whose offset is added to the counter's own
        // position.
        EXPECT_NEAR(coin->LocalPosition().x, at.x + icon.x, 0.01f);
        EXPECT_NEAR(coin->LocalPosition().y, at.y + icon.y, 0.01f);
    }
}

// A template's own tween on a card part plays on through the card's animations and resets.
TEST_F(ScreensTest, CardAnimationsLeaveTheTemplatesOwnTweensAlone) {
    SetBoard("2:gold 4");
    eng::Node* node = CardNode(*At(2));
    eng::Node* value = node->Find("info/att");
    // A slow tween of the test's own on the very part the pulse animates. If the pulse took over
    // any scale tween it found there, it would overwrite these settings.
    auto* own = value->AddComponent<eng::TweenScale>();
    own->from = {1, 1, 1};
    own->to = {1.1f, 1.1f, 1};
    own->duration = 2.0f;
    own->style = eng::TweenStyle::PingPong;
    own->PlayForward();
    BattleUI::Instance().PlayCardAnim(*At(2), ECardAnim::AttPulse, 0);
    // Born also resets the card's look, and that reset must not stop or rewind a tween the card
    // animations did not create.
    BattleUI::Instance().PlayCardAnim(*At(2), ECardAnim::Born, 0);
    EXPECT_EQ(value->GetComponents<eng::TweenScale>().size(), 2u)
        << "the pulse is a tween of its own";
    EXPECT_EQ(own->to.x, 1.1f);
    EXPECT_EQ(own->duration, 2.0f);
    EXPECT_EQ(own->style, eng::TweenStyle::PingPong);
    EXPECT_TRUE(own->IsPlaying());
}

TEST_F(ScreensTest, SelectionGlowsTakeTheirColourAndOnlyTheFlashesPulse) {
    struct Case {
        ECardAnim anim;
        bool white;
        bool pulses;
    };
    // The first flag is a white glow, the second a pulse of the card: Select is white and still,
    // SelectPulse white and pulsing, SelectBlue coloured and pulsing.
    for (const Case c :
         {Case{ECardAnim::Select, true, false}, Case{ECardAnim::SelectPulse, true, true},
          Case{ECardAnim::SelectBlue, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.anim));
        SetBoard("2:gold 4");
        eng::Node* node = CardNode(*At(2));
        BattleUI::Instance().PlayCardAnim(*At(2), c.anim, 0);
        eng::Node* glow = node->Find("info/select");
        ASSERT_TRUE(glow->ActiveSelf());
        EXPECT_EQ(glow->GetComponent<eng::Widget>()->GetColor() == eng::Color::White(), c.white);
        Run(0.05f);
        EXPECT_EQ(node->Find("info")->LocalScale().x > 1.0f, c.pulses);
        // Lets a pulse finish before the next board takes the node from the pool.
        Run(0.5f);
    }
}

// Long names shrink until no word breaks and two lines stay above the picture; short ones
// keep the full size, also on a node a long name had shrunk before.
TEST_F(ScreensTest, CardNamesFitAboveThePicture) {
    struct Case {
        const char* name;
        bool full;
    };
    // Short names follow long ones on purpose, as they share one label and must get the full size
    // back. A single long word has to shrink because it cannot be broken, while two shorter words
    // fit at full size on two lines.
    const Case cases[] = {
        {"Gold", true},
        {"Totenbeschwoerer", false},
        {"Proklyatyj sunduk", true},
        {"A very long name of three lines or more", false},
        {"Bat", true},
    };
    SetBoard("2:gold 4");
    eng::Node* node = CardNode(*At(2));
    eng::Node* picture = node->Find("info/Texture");
    auto* label = node->Find("info/name")->GetComponent<eng::Label>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is written straight to the label, so any length can be tried without a card
        // that bears it.
        card_node::SetLabel(node, "info/name", c.name);
        At(2)->SetTexture();
        EXPECT_EQ(label->FontSize() == 17.0f, c.full) << label->FontSize();
        const eng::TextLayout& layout = label->LayoutAt(1.0f);
        EXPECT_FALSE(layout.truncated);
        EXPECT_LE(layout.width, label->Width());
        // The picture is centred on its node, so its upper edge lies half its scaled height above.
        // The name hangs down from its node, and its position less the text's height is its lower
        // edge.
        const float pictureTop =
            picture->LocalPosition().y +
            picture->LocalScale().y * picture->GetComponent<eng::Widget>()->Height() / 2;
        EXPECT_GE(node->Find("info/name")->LocalPosition().y - layout.height, pictureTop);
    }
}

// The board's parts lie inside the 720 x 1280 screen and none covers another.
TEST_F(ScreensTest, TheBoardFillsTheScreenWithoutOverlaps) {
    struct Box {
        std::string name;
        float x0, y0, x1, y1;
    };
    eng::Node* panel = Panel("BattleUI");
    ASSERT_NE(panel, nullptr);
    auto box = [](std::string name, eng::Vec3 at, const eng::Widget& w) {
        // Widgets are centred on their position, so a box reaches half its size to either side of
        // it.
        return Box{std::move(name), at.x - w.Width() / 2, at.y - w.Height() / 2,
                   at.x + w.Width() / 2, at.y + w.Height() / 2};
    };
    std::vector<Box> boxes;
    const auto& card = *panel->Find("item/info")->GetComponent<eng::Widget>();
    for (int pos = 1; pos <= 10; ++pos)
        boxes.push_back(box("card " + std::to_string(pos), GetCardPosition(pos), card));
    EXPECT_GE(card.Width(), 130.0f) << "five cards across use the width";
    boxes.push_back(
        box("hero", {0, BHero::heroY, 0}, *panel->Find("hero/info")->GetComponent<eng::Widget>()));
    for (const char* part : {"hudplate", "bottombar"})
        boxes.push_back(box(part, panel->Find(part)->LocalPosition(),
                            *panel->Find(part)->GetComponent<eng::Widget>()));
    boxes.push_back(box("card skills", panel->Find("cardskilllist")->LocalPosition(),
                        *panel->Find("cardskilllist/item")->GetComponent<eng::Widget>()));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        // Coordinates start from the middle of the 720 x 1280 screen, so its edges are at 360 and
        // 640 on either side.
        EXPECT_TRUE(a.x0 >= -360 && a.x1 <= 360 && a.y0 >= -640 && a.y1 <= 640) << a.name;
        // Starting at i + 1 compares a pair once and never a box with itself.
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& b = boxes[j];
            // Two boxes are apart when one ends before the other begins on at least one axis.
            // Touching edges are allowed.
            EXPECT_TRUE(a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0)
                << a.name << " covers " << b.name;
        }
    }
}

TEST(LangPressWatcherTest, FiresOnceAfterASecondHeld) {
    struct Case {
        float holdFor;
        int fired;
    };
    // Three seconds held still fire once, 0.9 s is too short, and 1.05 s is a single frame past
    // the second.
    for (const Case c : {Case{3.0f, 1}, Case{0.9f, 0}, Case{1.05f, 1}}) {
        SCOPED_TRACE("held " + std::to_string(c.holdFor));
        eng::Time::Reset();
        eng::Node node("card");
        LangPressWatcher watcher;
        int fired = 0;
        watcher.action = [&](eng::Node*) { ++fired; };
        watcher.OnPress(&node, true);
        // The watcher is driven without a world: the test advances the global clock and calls
        // Update() itself, in frames of 0.05 s.
        for (float t = 0; t < c.holdFor - 1e-4f; t += 0.05f) {
            eng::Time::BeginFrame(0.05f);
            watcher.Update();
        }
        watcher.OnPress(&node, false);
        // Two more seconds after the release. Had letting go not ended the count, the press of 0.9
        // s would fire in here.
        for (int i = 0; i < 40; ++i) {
            eng::Time::BeginFrame(0.05f);
            watcher.Update();
        }
        EXPECT_EQ(fired, c.fired);
    }
}

}  // namespace
}  // namespace testing_battle
