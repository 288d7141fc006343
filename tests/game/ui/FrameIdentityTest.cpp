#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backends/sdl/Fonts.h"
#include "engine/backends/sdl/SoftwareRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/media/Renderer.h"
#include "engine/ui/UIDrawList.h"
#include "game/bot/Autoplay.h"
#include "game/bot/BotSession.h"
#include "game/setup/GameSetup.h"
#include "game/ui/PanelManager.h"

namespace {

// Every frame of the real game drawn twice, once only where it changed and once whole; the two
// must be the same pixels.
class FrameIdentityTest : public ::testing::Test {
  protected:
    FrameIdentityTest() {
        game::SetUpGame();
        whole->SetPartialRedraw(false);
    }

    // Steps one frame and compares its two drawings; false (with a failure) when they differ.
    bool StepAndCompare(const std::string& where) {
        session->Step();
        ui.Update(session->World());
        for (eng::Renderer* r : {partial.get(), whole.get()}) {
            r->Begin(eng::Screen::Width(), eng::Screen::Height());
            r->Draw(ui.List());
            r->End();
        }
        ++frames;
        if (partial->ReadPixels().Bytes() == whole->ReadPixels().Bytes())
            return true;
        ADD_FAILURE() << where << ": frame " << frames << " differs from a whole redraw";
        return false;
    }

    eng::LogCapture quiet;
    game::ThrowawayFolder data;
    eng::Fonts fonts;
    std::unique_ptr<eng::Renderer> partial = eng::CreateSoftwareRenderer(&fonts);
    std::unique_ptr<eng::Renderer> whole = eng::CreateSoftwareRenderer(&fonts);
    eng::UIFrame ui;
    std::unique_ptr<game::BotSession> session;
    long frames = 0;
};

TEST_F(FrameIdentityTest, ARunThroughTheMenusAndTheBattle) {
    game::BotPlan plan;
    plan.runs = 1;
    plan.seed = 5;
    // A short run, given up through the confirm box: the battle, its end and the menus around.
    plan.turnCap = 8;
    session = std::make_unique<game::BotSession>(TC_TEST_ASSET_DIR, data.Path(), plan, true);
    constexpr long kMaxFrames = 1500;
    while (!session->Bot().Finished() && frames < kMaxFrames) {
        if (!StepAndCompare("the bot's run"))
            return;
    }
    EXPECT_TRUE(session->Bot().Finished()) << "the run did not end within the frames";
    EXPECT_GT(partial->Stats().partialFrames, frames / 2);
    EXPECT_LT(partial->Stats().pixelsRedrawn, whole->Stats().pixelsRedrawn / 3);
}

TEST_F(FrameIdentityTest, EveryMenuOpenedAndClosedOverTheStartMenu) {
    game::BotPlan idle;
    // A plan the bot cannot play: it stays out of the way.
    idle.stage = -1;
    session = std::make_unique<game::BotSession>(TC_TEST_ASSET_DIR, data.Path(), idle, true);
    for (int i = 0; i < 150 && !game::PanelManager::Instance().FindPanel("LoginUI"); ++i)
        ASSERT_TRUE(StepAndCompare("start-up"));
    ASSERT_NE(game::PanelManager::Instance().FindPanel("LoginUI"), nullptr);
    for (const char* menu : {"StageUI", "HeroInfoUI", "SkillInfoUI", "ChengjiuUI", "GameSetUI",
                             "GushiUI", "BattleEndUI"}) {
        game::PanelManager::Instance().CreatePanel(menu);
        for (int i = 0; i < 24; ++i)
            ASSERT_TRUE(StepAndCompare(std::string(menu) + " open"));
        EXPECT_NE(game::PanelManager::Instance().FindPanel(menu), nullptr) << menu;
        game::PanelManager::Instance().ClosePanel(menu);
        for (int i = 0; i < 16; ++i)
            ASSERT_TRUE(StepAndCompare(std::string(menu) + " closing"));
    }
    EXPECT_GT(partial->Stats().partialFrames, 0);
}

}  // namespace
