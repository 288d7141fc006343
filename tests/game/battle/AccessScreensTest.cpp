/*
 * Plays short battles on the battle screen and checks what the speed, colour-blind and
 * reduced-motion settings change there. The fixture clears the shared screen and settings
 * instances, copies the shipped panels into the test's assets, loads a world and installs small
 * tables. A test then picks its setting, calls OpenBattle, lays out cards with SetBoard and reads
 * sprites, shakers, labels or frame counts. SetBoard has to follow OpenBattle, because opening the
 * screen is what starts the run whose cards it replaces.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/media/FrontEnd.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIEventListener.h"
#include "game/app/AppHooks.h"
#include "game/battle/BattleAccess.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleEndUI.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/BattleSetup.h"
#include "game/battle/BattleUI.h"
#include "game/battle/CardInfoUI.h"
#include "game/battle/MoveToTarget.h"
#include "game/console/ConsoleCommands.h"
#include "game/core/TimerManager.h"
#include "game/player/GameData.h"
#include "game/ui/AccessSettings.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/GlobalScripts.h"
#include "game/ui/MessageBoxUI.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopWordUI.h"
#include "game/ui/UILogicManager.h"
#include "game/ui/UIRegistration.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/battle/ScreenResources.h"
#include "tests/game/ui/UIFixture.h"

namespace testing_battle {
namespace {

using namespace game;

// The node the battle screen shows the card on.
eng::Node* CardNode(const CardBase& card) {
    // The lookup goes by serial, not by position, so a node found before SetBoard belongs to a
    // replaced card and must be looked up again.
    return BattleUI::Instance().Cards().NodeOf(card.Serial());
}

// Reads a panel as raw bytes from the source tree, or from the current directory when the variable
// is unset. A file that cannot be opened gives an empty string, not a failure here.
std::string ShippedPanel(const std::string& name) {
    const char* root = std::getenv("TC_TEST_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/content/ui/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// These instances and hooks outlive a single test, so SetUp and TearDown both call this to keep
// one test's panels and callbacks out of the next.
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
    eng::Time::Reset();
}

// The battle screen over its shipped template, opened once the test has made its choices.
class AccessScreensTest : public BattleFixture, protected ScreenResources {
  protected:
    void SetUp() override {
        ResetScreens();
        eng::Settings::ResetInstance();
        RegisterGameUIComponents();
        RegisterOverlayScreens();
        RegisterBattle();
        for (const char* name : {"BattleUI", "BattleEndUI", "CardInfoUI", "MessageBoxUI",
                                 "ChangeDayEffectUI", "PopWordUI"})
            assets.Write(std::string("BuildResData/ResUI/UIPKG/") + name + "_uipkg.node",
                         ShippedPanel(std::string(name) + "_uipkg.node"));
        assets.Write("BuildResData/ResUI/UIPKG/white.png", ShippedPanel("white.png"));
        TimerManager::Instance().Init();
        world = std::make_unique<eng::World>();
        // The provider ignores the requested name, so whatever scene is asked for gets the same UI
        // test scene.
        world->SetSceneProvider([](std::string_view) -> std::optional<eng::SceneSource> {
            return eng::SceneSource{uitest::kUIScene, "Test.node", 0};
        });
        ASSERT_TRUE(world->LoadScene("Test"));
        InstallRows();
        GameData& player = GameData::Instance();
        player.Init();
        player.TeachID = 1;
        player.SelectSkillList.clear();
        Logic().CurrentStage = kStage;
    }
    void TearDown() override {
        // The world goes first, while the screen instances its nodes may still refer to exist.
        world.reset();
        ResetScreens();
        eng::Settings::ResetInstance();
    }

    void OpenBattle() {
        BattleUI::Open();
        // 1.5 s is 30 frames, time for the screen to load and the run to create its hero. The
        // assertion below leaves only this helper, so the calling test carries on after a failure.
        Run(1.5f);
        ASSERT_TRUE(Logic().hero) << "the battle screen did not start a run";
    }
    // Frames of 0.05 s of real time.
    void Run(float seconds) {
        // The small margin absorbs rounding in the running sum: Run(0.1f) makes two frames, at 0
        // and 0.05, and not a third when t lands just under 0.1.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f)
            Frame();
    }
    void Frame() {
        world->Step(0.05f);
        AssetManager::Instance().Tick();
        TimerManager::Instance().OnUpdate();
    }
    // A missing node or sprite gives a text that matches no expected name, so the check fails with
    // a readable message instead of a crash.
    static std::string SpriteOf(eng::Node* node) {
        auto* sprite = node ? node->GetComponent<eng::Sprite>() : nullptr;
        return sprite ? sprite->SpriteName() : "<none>";
    }
    static bool Shaking(eng::Node* node) {
        auto* shaker = node ? node->GetComponent<UIShaker>() : nullptr;
        return shaker && shaker->Enabled();
    }
    // One frame as a front end makes it: a step, and more while the game asks for them.
    int FrontEndFrame() {
        eng::FrontEndHooks hooks;
        hooks.stepAgain = [](int steps) { return battle_access::StepAgain(steps); };
        int steps = 0;
        // The first step is made unconditionally, and the hook then sees how many steps this frame
        // has taken so far. The result is therefore at least 1.
        do {
            Frame();
            ++steps;
        } while (eng::WantsAnotherStep(hooks, steps));
        return steps;
    }
    // Frames shown from a tap on the card at `pos` until the next choice.
    int FramesForATurn(int pos) {
        eng::Node* node = CardNode(*At(pos));
        auto* listener = node->GetComponent<eng::UIEventListener>();
        EXPECT_TRUE(listener && listener->onClick);
        if (!listener || !listener->onClick)
            return -1;
        listener->onClick(node);
        int frames = 0;
        // The state is looked at only after a frame has passed, so the choice state from before
        // the tap does not end the count at once. A turn that never returns to a choice stops at
        // 400.
        do {
            FrontEndFrame();
            ++frames;
        } while (Logic().battleState != EBattle_choice && frames < 400);
        return frames;
    }

    std::unique_ptr<eng::World> world;
};

TEST_F(AccessScreensTest, TheBattleRunsAtTheChosenSpeedAndTheMenusAtTheirOwn) {
    int normalFrames = 0;
    // Normal has to come first, because its frame count is the yardstick for Fast: 20 normal
    // frames would allow 9 to 11 fast ones.
    for (const EGameSpeed speed : {EGameSpeed::Normal, EGameSpeed::Fast, EGameSpeed::Instant}) {
        SCOPED_TRACE(static_cast<int>(speed));
        AccessSettings::SetSpeed(speed);
        OpenBattle();
        // The two cards differ in value, so a total of 4 shows that only the tapped card was paid
        // out, and that each pass began with no gold.
        SetBoard("3:gold 4, 2:gold 5");
        const int frames = FramesForATurn(3);
        EXPECT_EQ(Logic().gold, 4) << "the same rules at every speed";
        if (speed == EGameSpeed::Normal)
            normalFrames = frames;
        else if (speed == EGameSpeed::Fast)
            EXPECT_NEAR(frames, normalFrames / 2, 1);
        else
            EXPECT_EQ(frames, 1) << "instant: the board jumps to the result";
        EXPECT_EQ(FrontEndFrame(), speed == EGameSpeed::Fast ? 2 : 1)
            << "waiting for the player, instant makes no more steps";
        BattleUI::Instance().Close();
        Run(0.1f);
        EXPECT_EQ(FrontEndFrame(), 1) << "the menus are not sped up";
    }
    // With very short turns the tolerance of one frame would prove nothing: 2 normal frames would
    // accept 2 fast ones.
    EXPECT_GT(normalFrames, 6);
}

TEST_F(AccessScreensTest, TheColourBlindLookTellsEachKindByOutlineAndBadge) {
    struct Case {
        int pos;
        const char* frame;
        const char* badge;
    };
    // Four of these cards share one outline, so only the badge separates healing, hazards and the
    // rest. Positions must match the SetBoard text below.
    const Case cases[] = {{1, "ui_card_monster_shaped", "ui_kind_monster"},
                          {2, "ui_card_item_shaped", "ui_kind_heal"},
                          {3, "ui_card_item_shaped", "ui_kind_hazard"},
                          {4, "ui_card_item_shaped", "ui_kind_hazard"},
                          {5, "ui_card_item_shaped", "ui_kind_other"}};
    AccessSettings::SetColourBlind(true);
    OpenBattle();
    SetBoard("1:monster 600 5, 2:cure 3, 3:poison 2, 4:trap 2, 5:gold 4");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(SpriteOf(CardNode(*At(c.pos))->Find("info")), c.frame);
        eng::Node* badge = CardNode(*At(c.pos))->Find("info/kind");
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->ActiveInHierarchy());
        EXPECT_EQ(SpriteOf(badge), c.badge);
    }
    // The same pooled node handed to another kind takes that kind's badge.
    SetBoard("1:gold 4, 2:monster 600 5");
    EXPECT_EQ(SpriteOf(CardNode(*At(1))->Find("info/kind")), "ui_kind_other");
    EXPECT_EQ(SpriteOf(CardNode(*At(1))->Find("info")), "ui_card_item_shaped");
    EXPECT_EQ(SpriteOf(CardNode(*At(2))->Find("info/kind")), "ui_kind_monster");
}

// No setting is chosen here, so this relies on SetUp having reset the settings to their defaults.
TEST_F(AccessScreensTest, WithoutTheColourBlindLookCardsKeepTheirPlainFrames) {
    OpenBattle();
    SetBoard("1:monster 600 5, 2:cure 3");
    EXPECT_EQ(SpriteOf(CardNode(*At(1))->Find("info")), "ui_card_monster");
    EXPECT_EQ(SpriteOf(CardNode(*At(2))->Find("info")), "ui_card_item");
    for (int pos : {1, 2}) {
        eng::Node* badge = CardNode(*At(pos))->Find("info/kind");
        // Both a card without a badge node and one whose badge is switched off count as plain.
        EXPECT_TRUE(!badge || !badge->ActiveInHierarchy());
    }
}

TEST_F(AccessScreensTest, ReducedMotionLeavesOutShakesAndFlyingCoinsButTheGoldStillCounts) {
    // A bare node stands in for the coin effect, enough for it to be loaded and listed.
    assets.Write("BuildResData/ResEffect/EffectPKG/jinbi_feixing_effectpkg.node", "node coin\n");
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        AccessSettings::SetReducedMotion(reduced);
        OpenBattle();
        SetBoard("2:monster 600 5, 3:gold 4");
        Logic().HeroShakeEffect();
        Logic().ShakeEffect(*At(2), 0.25f);
        EXPECT_EQ(Shaking(PanelManager::Instance().FindPanel("BattleUI")->Find("hero/info")),
                  !reduced);
        EXPECT_EQ(Shaking(CardNode(*At(2))), !reduced);
        // Drops effects left from before the turn, so the list checked below holds only what
        // taking the gold started.
        BattleEffects::Reset();
        FramesForATurn(3);
        EXPECT_EQ(BattleEffects::EffectObjList.empty(), reduced) << "the coin's flight";
        EXPECT_EQ(Logic().gold, 4);
        eng::Node* counter = PanelManager::Instance().FindPanel("BattleUI")->Find("AT/Label");
        EXPECT_EQ(counter->GetComponent<eng::Label>()->Text(), "4");
        BattleUI::Instance().Close();
        Run(0.1f);
    }
}

}  // namespace
}  // namespace testing_battle
