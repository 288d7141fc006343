/*
 * Takes up a run that an earlier session left in the run file and lets the player resume it or
 * give it up. TakeInterruptedRun loads the run and gathers any damage text; OfferInterruptedRun
 * then asks in a two-button box, whose answer leads to Resume or Decline.
 */
#include "game/screens/ResumeOffer.h"

#include "game/battle/BattleLogic.h"
#include "game/battle/RunResume.h"
#include "game/platform/OneShot.h"
#include "game/screens/ScreenWidgets.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "game/tables/TextIds.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/MessageBoxUI.h"
#include "game/ui/PanelManager.h"

namespace game {
namespace {

void Resume(InterruptedRun run) {
    BattleLogic& battle = BattleLogic::Instance();
    battle.CurrentStage = run.stage;
    battle.bMovieRevive = run.revive;
    PanelManager::Instance().ClosePanel(EUILogicType::LoginUI);
    PanelManager::Instance().ClosePanel(EUILogicType::MainUI);
    // The fade covers the board catching up with the run.
    ChangeDayEffectUI::Instance().Open(1.0f);
    // ResumeNext is given the run before BattleUI is created, and the lambda is mutable so that it
    // can move its own copy on.
    RunOnce(0.3f, [run = std::move(run)]() mutable {
        RunResume::ResumeNext(std::move(run));
        PanelManager::Instance().CreatePanel(EUILogicType::BattleUI);
    });
}

void Decline(const InterruptedRun& run) {
    // A non-empty result from GiveUp brings up the failure tip; an empty one ends the matter
    // silently.
    if (!RunResume::GiveUp(BattleLogic::Instance(), run).empty())
        MessageBoxUI::Instance().OpenMassageTip(Language::GetLanguage(TextIds::resumeFailed),
                                                nullptr);
}

}  // namespace

std::optional<InterruptedRun> TakeInterruptedRun(std::string& notice) {
    std::optional<InterruptedRun> run = RunFile::Load();
    // The line break goes in only when the notice already holds text, so an earlier message keeps
    // its own line.
    if (RunFile::TakeDamageNotice())
        notice += (notice.empty() ? "" : "\n") + Language::GetLanguage(TextIds::resumeDamaged);
    return run;
}

void OfferInterruptedRun(InterruptedRun run) {
    const HeroConfig* row = DataManager::Instance().GetHeroConfig(run.stage);
    const std::string text =
        widgets::FillIn(Language::GetLanguage(TextIds::resumeAsk),
                        {row ? row->name : std::to_string(run.stage), std::to_string(run.turns),
                         std::to_string(run.turnGold)});
    MessageBoxUI::Instance().OpenMassageConfim(text, [run = std::move(run)](bool yes) {
        if (yes)
            Resume(run);
        else
            Decline(run);
    });
}

}  // namespace game
