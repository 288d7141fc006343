/*
 * Ends a battle run, by the player's confirmed wish to leave or by the game, and stores its
 * result. Booking writes the score to the player and the run journal, then stops the run's timers,
 * then leaves the screen. A run number tells late callbacks that their run is over.
 */
#include "game/battle/BattleConfig.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/RunResume.h"
#include "game/player/GameData.h"
#include "game/player/PlayerRecords.h"
#include "game/player/RunJournal.h"
#include "game/tables/Language.h"

namespace game {

void BattleLogic::BackClick() {
    presenter_->Confirm(Language::GetLanguage(Tables(), Language::BackTip),
                        [this, run = runId_](bool yes) {
                            // A question answered after its run has ended must not end the next
                            // one.
                            if (!yes || run != runId_)
                                return;
                            presenter_->OpenFade();
                            After(0.3f, [this] { BattleEnd(); });
                        });
}

void BattleLogic::BattleEnd() {
    if (runBooked_)
        return;
    // Set before any work, so a second call cannot book the run twice.
    runBooked_ = true;
    RunResume::Booked();
    const int score = gold;
    GameData& player = Player();
    player.ChengjiuHongbaoshiNum(hongbaoshiNum);
    player.SetStageStore(CurrentStage, score);
    if (HeroData* record = HeroRecord())
        record->SetScore(score);
    RunJournal::Current().Finish(score, hero && hero->HP > 0);
    End();
    BattleFuncion::KeepEndedRun();
    presenter_->LeaveBattle();
}

void BattleLogic::End() {
    // Delays still pending belong to a finished run.
    ++runId_;
    DisposeRunTimers();
    StopListeningForGold();
    presenter_->ClearCards();
    cardList.clear();
}

void BattleLogic::CheckSave() {
    // Stores the score so far without booking the run, which goes on.
    if (gold <= 0)
        return;
    GameData& player = Player();
    player.SetStageStore(CurrentStage, gold);
    if (HeroData* record = HeroRecord())
        record->SetScore(gold);
    player.Save();
}

}  // namespace game
