/*
 * Plays battle runs with random inputs, writes the board out as text and imitates a restart of the
 * game, so that tests can compare a resumed run with the one that was interrupted. A test calls
 * StartRunOf, then PlayFrame many times, then NewSession to drop the singletons and reload the
 * save, and finally Resume with the run it loaded. The battle state lives in singletons; the
 * fixture itself remembers just which hero and stage come next, whether the run was revived and
 * whether the last frame was settled.
 */
#include "tests/game/resume/ResumeFixture.h"

#include <vector>

#include "engine/core/Time.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/RunResume.h"
#include "game/core/GameEventMgr.h"
#include "game/core/TimerManager.h"
#include "game/player/GameData.h"
#include "game/player/RunJournal.h"
#include "game/tables/DataManager.h"

namespace testing_resume {

using namespace game;

// A fatal failure inside InstallShippedTables leaves only that function, hence the check after it.
// The save written at the end is needed by NewSession, which asserts that loading one succeeds.
void ResumeFixture::SetUp() {
    InstallShippedTables();
    if (HasFatalFailure())
        return;
    RunResume::Forget();
    RunJournal::Current() = RunJournal{};
    ASSERT_TRUE(GameData::Instance().Save());
}

// One string lets a single comparison cover the whole board and shows the difference when it
// fails. Empty positions are written as none and a missing weapon as row 0, so a vanished card or
// weapon changes the text too.
std::string ResumeFixture::Board() {
    BattleLogic& logic = Logic();
    std::string text = "phase " + std::to_string(logic.battleState) + " gold " +
                       std::to_string(logic.gold) + " player " +
                       std::to_string(GameData::Instance().GetGold()) + " level " +
                       std::to_string(GameData::Instance().Level) + "\n";
    if (logic.hero) {
        const BHero& hero = *logic.hero;
        text += "hero at " + std::to_string(logic.heroPos) + " hp " + std::to_string(hero.HP) +
                "/" + std::to_string(hero.MaxHp) + " att " + std::to_string(hero.Att) + " weapon " +
                std::to_string(hero.weapon ? hero.weapon->rowId : 0) + "\n";
    }
    for (int pos = 1; pos <= 10; ++pos) {
        const CardBase* card = logic.GetCardBase(pos);
        text += std::to_string(pos) + ": " +
                (card ? std::to_string(card->cardType) + " row " + std::to_string(card->rowId) +
                            " att " + std::to_string(card->Att) + "/" +
                            std::to_string(card->MaxAtt) + " cd " + std::to_string(card->CD)
                      : std::string("none")) +
                "\n";
    }
    text += "held";
    for (int id : logic.CardSkillList)
        text += " " + std::to_string(id);
    text += "\nspares";
    for (const WeaponItem& spare : logic.weaponitemList)
        text += " " + std::to_string(spare.Att);
    text += "\ncharges";
    for (const auto& skill : logic.BattleSkillList)
        text += " " + std::to_string(skill->CD);
    return text + "\n";
}

void ResumeFixture::StartRunOf(std::uint32_t seed) {
    const auto& heroes = DataManager::Instance().GetHeroConfigList();
    const auto& stages = DataManager::Instance().GetStageConfigList();
    // Hero and stage wrap round separately: with 3 heroes and 5 stages, run 4 would take hero
    // index 1 and stage index 4. Both lists must have entries, or the remainder divides by zero.
    GameData::Instance().BattleHeroID = heroes[static_cast<std::size_t>(run_) % heroes.size()]->id;
    Logic().CurrentStage = stages[static_cast<std::size_t>(run_) % stages.size()]->id;
    Logic().bMovieRevive = false;
    ++run_;
    revived_ = false;
    BattleFuncion::SetRandomSeed(static_cast<std::int32_t>(seed));
    Logic().InitNewBattle(BattleLogic::ERunClock::Timers);
}

void ResumeFixture::PlayFrame(
    std::mt19937& rng, const std::function<void(std::size_t, const std::string&)>& turnKept) {
    BattleLogic& logic = Logic();
    if (logic.RunBooked()) {
        // The coin is tossed just for a run not yet revived. revived_ stays true through the
        // revived part and is cleared by StartRunOf, so a second death starts a new run.
        if (!revived_ && rng() % 2 == 0) {
            revived_ = true;
            logic.bMovieRevive = true;
            logic.InitNewBattle(BattleLogic::ERunClock::Timers);
        } else {
            StartRunOf(static_cast<std::uint32_t>(rng()));
        }
    }
    // Frame lengths are 10 to 59 ms, given in seconds.
    eng::Time::BeginFrame(static_cast<float>(rng() % 50 + 10) / 1000.0f);
    TimerManager::Instance().OnUpdate();
    logic.Tick();
    // A turn's board is told once its delays have run out: at the turn's first frame one may
    // still be due, which frames of other lengths (the playback's) run before or after it.
    const bool settled = logic.battleState == EBattle_choice && logic.Idle();
    // Comparing with the previous frame reports a settled board once instead of on every idle
    // frame. It happens before this frame's input, so the board and the input count belong
    // together.
    if (settled && !wasSettled_) {
        if (const auto kept = RunFile::Load())
            turnKept(kept->inputs.size(), Board());
    }
    wasSettled_ = settled;
    // While the rules act, rolls 0 to 2 get past the next check, and being below 60 they are card
    // taps.
    const unsigned roll = rng() % 100;
    // Now and then a tap while the rules act, which is carried out afterwards.
    if (!settled && roll >= 3)
        return;
    // A branch whose condition fails passes its roll on. Roll 62 with no weapon to sell tries a
    // held skill, then a spare, and ends as a long press if there are neither.
    if (roll < 60) {
        logic.CardClickAt(static_cast<int>(rng() % 10) + 1);
    } else if (roll < 66 && logic.hero && logic.hero->Att > 0) {
        logic.SellWeaponClick();
    } else if (roll < 74 && !logic.CardSkillList.empty()) {
        const int id = logic.CardSkillList[rng() % logic.CardSkillList.size()];
        logic.PlayCardSkill(id);
    } else if (roll < 80 && !logic.weaponitemList.empty()) {
        // What the spare weapon's button does.
        const std::size_t i = rng() % logic.weaponitemList.size();
        // This branch passes the input on itself, ahead of the change, while the others just call
        // the logic's own handlers.
        RunResume::Input(logic, RunInput::Kind::Spare, static_cast<int>(i));
        logic.ChangeWeapon(i);
    } else if (roll < 85) {
        if (CardBase* card = logic.GetCardBase(static_cast<int>(rng() % 10) + 1))
            logic.LangPressAt(card->Pos);
    } else if (roll < 87) {
        logic.CheckSave();
    }
}

void ResumeFixture::NewSession() {
    // The run is ended while its singletons still exist; after the resets, Logic() would no longer
    // be the battle that was played.
    Logic().End();
    BattleLogic::ResetInstance();
    TimerManager::ResetInstance();
    GameEventMgr::ResetInstance();
    GameData::ResetInstance();
    RunJournal::Current() = RunJournal{};
    RunResume::Forget();
    ASSERT_EQ(GameData::Instance().Load(), ESaveLoadResult::Loaded);
}

void ResumeFixture::Resume(const InterruptedRun& run) {
    // The run to resume is handed over before InitNewBattle, which starts the battle that plays it
    // back.
    RunResume::ResumeNext(run);
    Logic().InitNewBattle(BattleLogic::ERunClock::Timers);
    // The battle screen's first frame plays the run up to where it stood.
    Logic().Tick();
    // Then the turn's last delays run out, as they would on the screen.
    for (int frame = 0; frame < 600 && !Logic().Idle(); ++frame) {
        // Time, timers and logic advance in the same order as in PlayFrame. The limit of 600
        // frames is ten seconds of game time, so a battle that never becomes idle fails a
        // comparison instead of hanging the test.
        eng::Time::BeginFrame(1.0f / 60.0f);
        TimerManager::Instance().OnUpdate();
        Logic().Tick();
    }
}

}  // namespace testing_resume
