#include "game/battle/BattleModel.h"

#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"

namespace game {
namespace {

// Longer than any turn the rules play out; a run still moving then is stuck.
constexpr double kMostSecondsPerInput = 120.0;
// The most quiet frames skipped at once (about 4 s at 1/60 s): far below the limit above.
constexpr int kMostQuietFrames = 256;

}  // namespace

BattleModel::BattleModel(BattleLogic& rules, const DataManager& tables, GameData& player,
                         float frameSeconds)
    : rules_(rules),
      frame_(frameSeconds),
      events_([this] { return static_cast<float>(rules_.ClockSeconds() - inputAt_); }) {
    BattleLogic& logic = rules_;
    logic.End();
    logic.UseOwnClock(true);
    logic.SetPresenter(&events_);
    logic.SetSources(&tables, &player);
}

BattleModel::~BattleModel() {
    BattleLogic& logic = rules_;
    logic.End();
    logic.SetPresenter(nullptr);
    logic.UseOwnClock(false);
    logic.SetSources(nullptr, nullptr);
}

const BattleLogic& BattleModel::Rules() const {
    return rules_;
}

std::vector<BattleEvent> BattleModel::Start(int stage, std::int32_t seed) {
    BattleLogic& logic = rules_;
    inputAt_ = logic.ClockSeconds();
    logic.CurrentStage = stage;
    logic.bMovieRevive = false;
    BattleFuncion::SetRandomSeed(seed);
    logic.InitNewBattle();
    return Resolve();
}

std::vector<BattleEvent> BattleModel::Apply(const Input& input) {
    BattleLogic& logic = rules_;
    inputAt_ = logic.ClockSeconds();
    switch (input.kind) {
        case Input::Kind::Card:
            logic.CardClickAt(input.value);
            break;
        case Input::Kind::CardSkill:
            logic.PlayCardSkillId(input.value);
            break;
        case Input::Kind::Sell:
            logic.SellWeaponClick();
            break;
        case Input::Kind::SpareWeapon:
            if (input.value >= 0)
                logic.ChangeWeapon(static_cast<std::size_t>(input.value));
            break;
        case Input::Kind::GiveUp:
            logic.BackClick();
            if (auto answer = events_.TakeConfirm())
                answer(true);
            break;
        case Input::Kind::Revive:
            // Only a booked run comes back, as the end screen's revive does.
            if (!logic.RunBooked())
                break;
            logic.bMovieRevive = true;
            logic.InitNewBattle();
            break;
    }
    return Resolve();
}

std::vector<BattleEvent> BattleModel::Resolve() {
    BattleLogic& logic = rules_;
    settled_ = false;
    while (logic.ClockSeconds() - inputAt_ < kMostSecondsPerInput) {
        const bool waiting = logic.battleState == EBattle_choice && logic.Idle();
        if (waiting || logic.RunBooked()) {
            settled_ = true;
            break;
        }
        // Frames in which no delay fires and the phase timer runs on show nothing and change
        // nothing looked at here; near the time limit they are stepped one by one.
        const double margin = 2.0 * static_cast<double>(kMostQuietFrames + 1) * frame_;
        if (logic.ClockSeconds() - inputAt_ + margin < kMostSecondsPerInput)
            logic.SkipQuietFrames(frame_, kMostQuietFrames);
        logic.Step(frame_);
    }
    return events_.Take();
}

}  // namespace game
