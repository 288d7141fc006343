/*
 * Keeps one PlayedRun up to date while a run is played: Begin fills in what is known at the start,
 * Turn and DiedAtTurnEnd note what happened last, and Finish turns those notes into an ending and
 * books the run. Turn and Finish have no effect unless Begin has made the run active, and Finish
 * ends that state. PlanDaily has to come before the Begin it is meant for.
 */
#include "game/player/RunJournal.h"

#include <algorithm>
#include <chrono>

#include "game/battle/BattleFuncion.h"
#include "game/player/DailyRun.h"
#include "game/player/GameData.h"

namespace game {
namespace {

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

RunJournal& RunJournal::Current() {
    static RunJournal journal;
    return journal;
}

void RunJournal::PlanDaily(std::int32_t day, bool scored) {
    plannedDay_ = day;
    plannedScored_ = scored;
}

void RunJournal::Begin(std::int32_t stage, bool revive) {
    diedAtTurnEnd_ = false;
    // A revive keeps the id, turns and last card, so the next Finish books over the first ending.
    // With no earlier run (id 0) a new entry is started instead.
    if (revive && run_.id != 0) {
        run_.revived = true;
        active_ = true;
        return;
    }
    GameData& player = GameData::Instance();
    run_ = PlayedRun{};
    // Two runs begun within one millisecond still get their own ids.
    run_.id = std::max(NowMilliseconds(), lastId_ + 1);
    lastId_ = run_.id;
    run_.stage = stage;
    run_.hero = player.BattleHeroID;
    if (const HeroData* hero = player.GetHeroData(player.BattleHeroID))
        run_.heroLevel = hero->Level;
    for (std::int32_t id : player.SelectSkillList) {
        const SkillData* skill = player.GetSkillData(id);
        run_.skills.push_back(RunSkill{id, skill ? skill->Level : 0});
    }
    run_.seed = BattleFuncion::LastSeed();
    run_.revived = revive;
    run_.daily = plannedScored_ ? plannedDay_ : 0;
    practiceDay_ = plannedScored_ ? 0 : plannedDay_;
    plannedDay_ = 0;
    plannedScored_ = false;
    lastCard_ = 0;
    active_ = true;
}

void RunJournal::Restore(const PlayedRun& run, std::int32_t practiceDay) {
    run_ = run;
    // Ids keep rising after a restore: the next new run gets at least this id plus one.
    lastId_ = std::max(lastId_, run.id);
    practiceDay_ = practiceDay;
    active_ = false;
}

void RunJournal::Turn(std::int32_t cardId) {
    if (!active_)
        return;
    ++run_.turns;
    lastCard_ = cardId;
    // Acting on a card again means the hero outlived the last turn end.
    diedAtTurnEnd_ = false;
}

void RunJournal::DiedAtTurnEnd() {
    diedAtTurnEnd_ = true;
}

bool RunJournal::Finish(std::int32_t score, bool gaveUp) {
    if (!active_)
        return false;
    active_ = false;
    run_.endedAt = NowSeconds();
    run_.score = score;
    run_.gold = GameData::Instance().GetGold();
    run_.causeId = 0;
    // The order decides the ending: giving up outranks a turn-end death, which outranks the last
    // card.
    if (gaveUp) {
        run_.ending = RunEnding::GaveUp;
    } else if (diedAtTurnEnd_) {
        run_.ending = RunEnding::TurnEnd;
    } else if (lastCard_ != 0) {
        run_.ending = RunEnding::Card;
        run_.causeId = lastCard_;
    } else {
        run_.ending = RunEnding::Unknown;
    }
    if (!booking_)
        return true;
    const bool dailyKept = run_.daily == 0 || DailyRun::Finish(run_.daily, score);
    return RunHistory::Book(run_) && dailyKept;
}

}  // namespace game
