#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/battle/BattleEndUI.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/BattleUI.h"
#include "game/battle/RunResume.h"
#include "game/bot/Autoplay.h"
#include "game/bot/BoardReader.h"
#include "game/bot/ChoiceChecks.h"
#include "game/bot/NovicePolicy.h"
#include "game/platform/VideoCap.h"
#include "game/player/GameData.h"
#include "game/player/RunJournal.h"
#include "game/tables/DataManager.h"
#include "game/ui/PanelManager.h"

namespace game {
namespace {

// Node paths the menus and the battle screen bind their buttons to.
constexpr const char* kStartButton = "Grid/new";
constexpr const char* kStageList = "info/ScrollView/Grid";
constexpr const char* kGiveUpButton = "bottom/back";
constexpr const char* kSellButton = "bottom/sell";
constexpr const char* kCardSkillGrid = "cardskilllist";
constexpr const char* kLeaveButton = "info/Button";
constexpr const char* kReviveButton = "info/ok";
constexpr const char* kConfirmButton = "ButtonConfim/Button";
// Seconds between two asks for the revive video, which needs a moment to load.
constexpr float kRevivePressEvery = 2.5f;
// A run whose moves keep being refused is given up after this many in a row.
constexpr int kMaxRefused = 5;

// On the rules alone, what the reward video does for a revive on the screens: refused past the
// day's cap, counted against it when watched.
bool ReviveVideoWatched() {
    const std::int32_t today = VideoCap::Today();
    if (!VideoCap::Allowed(today))
        return false;
    VideoCap::Count(today);
    return true;
}

BattleLogic& Logic() {
    return BattleLogic::Instance();
}

// A panel that is up (a panel fading out after a close still counts until it goes).
eng::Node* Panel(const char* name) {
    PanelManager& panels = PanelManager::Instance();
    eng::Node* panel = panels.FindPanel(name);
    if (!panel)
        panel = panels.FindTipPanel(name);
    return panel && panel->ActiveInHierarchy() ? panel : nullptr;
}

eng::Node* ActiveChild(eng::Node* panel, const std::string& path) {
    eng::Node* node = panel ? panel->Find(path) : nullptr;
    return node && node->ActiveInHierarchy() ? node : nullptr;
}

// The node at `path`, or, when a new layout moved it, the first node named like its last step.
eng::Node* MovableChild(eng::Node* panel, const std::string& path) {
    if (eng::Node* node = ActiveChild(panel, path))
        return node;
    const auto slash = path.rfind('/');
    eng::Node* node =
        panel ? panel->FindInSubtree(slash == std::string::npos ? path : path.substr(slash + 1))
              : nullptr;
    return node && node->ActiveInHierarchy() ? node : nullptr;
}

// The fuse that blew under the hero between two frames, seen from the earlier board.
std::optional<ECardType> BlownFuse(const BotFuses& before, const BattleLogic& logic) {
    for (int p = 1; p <= 10; ++p) {
        const auto at = static_cast<std::size_t>(p);
        const ECardType kind = before.kind[at];
        if (kind == ECard_null || before.att[at] <= 0)
            continue;
        const CardBase* now = logic.GetCardBase(p);
        if (now && now->cardType == kind && now->Att > 0)
            continue;
        const int column = p <= 5 ? p : p - 5;
        if ((kind == ECard_zhadan && p == before.heroPos) ||
            (kind == ECard_zhayao && column == before.heroPos))
            return kind;
    }
    return std::nullopt;
}

}  // namespace

struct AutoPlayer::LogErrors {
    static constexpr std::size_t kKept = 50;
    std::mutex mutex;
    // The first kKept unexpected lines.
    std::vector<std::string> lines;
    // Every unexpected line.
    std::size_t total = 0;
};

std::string PlanProblem(const BotPlan& plan, const std::vector<int>& stages,
                        const std::vector<int>& heroes) {
    const auto lacks = [](const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) == ids.end();
    };
    if (plan.stage && lacks(stages, *plan.stage))
        return "no stage " + std::to_string(*plan.stage) + " in the tables";
    if (plan.hero && lacks(heroes, *plan.hero))
        return "no hero " + std::to_string(*plan.hero) + " in the tables";
    return {};
}

AutoPlayer::AutoPlayer(BotPlan plan, Press press)
    : plan_(std::move(plan)), press_(std::move(press)), logErrors_(std::make_shared<LogErrors>()) {
    // A synced write of the run file at every turn held the bot to two thirds of its pace; its
    // runs are nobody's to resume.
    RunResume::SetKeeping(false);
    std::weak_ptr<LogErrors> errors = logErrors_;
    logSink_ = eng::Log::AddSink([errors](eng::LogLevel level, std::string_view text) {
        if (level != eng::LogLevel::Error && level != eng::LogLevel::Exception)
            return;
        if (auto kept = errors.lock()) {
            std::lock_guard lock(kept->mutex);
            ++kept->total;
            if (kept->lines.size() < LogErrors::kKept)
                kept->lines.emplace_back(text);
        }
    });
}

AutoPlayer::~AutoPlayer() {
    RunResume::SetKeeping(true);
    eng::Log::RemoveSink(logSink_);
}

ReportContext AutoPlayer::Context() const {
    ReportContext context;
    context.baseSeed = plan_.seed;
    context.turnCap = plan_.turnCap;
    context.faults = faults_;
    std::lock_guard lock(logErrors_->mutex);
    context.logErrors = logErrors_->lines;
    context.logErrorCount = logErrors_->total;
    return context;
}

int AutoPlayer::ExitCode() const {
    if (!planError_.empty())
        return 2;
    if (!faults_.empty())
        return 1;
    {
        std::lock_guard lock(logErrors_->mutex);
        // The soak's promise is a log without error lines, beyond the game's expected ones.
        if (logErrors_->total > 0)
            return 1;
    }
    for (const RunRecord& run : runs_)
        if (!run.faults.empty())
            return 1;
    return 0;
}

bool AutoPlayer::InChoice() const {
    return phase_ == Phase::Battle && Logic().battleState == EBattle_choice;
}

double AutoPlayer::SecondsPlayed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void AutoPlayer::Enter(Phase phase) {
    phase_ = phase;
    phaseSeconds_ = 0.0f;
    sincePress_ = 0.0f;
}

void AutoPlayer::Fault(const std::string& text) {
    const std::string where =
        current_ ? "run " + std::to_string(current_->index) + ": " + text : text;
    eng::Log::Error("bot: " + where);
    if (current_)
        current_->faults.push_back(text);
    else
        faults_.push_back(text);
}

void AutoPlayer::Stall(const std::string& waitingFor) {
    Fault("stalled waiting for " + waitingFor);
    if (current_) {
        current_->cause = RunCause{.kind = std::string(kStalledCause)};
        runs_.push_back(std::move(*current_));
        current_.reset();
    }
    Enter(Phase::Done);
}

bool AutoPlayer::Pressed(eng::Node* node) {
    sincePress_ = 0.0f;
    eng::FrameDemand::Now();
    return node && press_ && press_(node);
}

void AutoPlayer::Tick(float frameSeconds) {
    phaseSeconds_ += frameSeconds;
    sincePress_ += frameSeconds;
    CheckPlanOnceTablesLoad();
    switch (phase_) {
        case Phase::WaitMenu:
            OnMenu();
            break;
        case Phase::WaitStages:
            OnStages();
            break;
        case Phase::WaitBattle:
            OnBattleReady();
            break;
        case Phase::Battle:
            OnBattle();
            break;
        case Phase::GivingUp:
            OnGivingUp();
            break;
        case Phase::RunOver:
            OnRunOver();
            break;
        case Phase::Reviving:
            OnReviving();
            break;
        case Phase::Leaving:
            OnLeaving();
            break;
        case Phase::Done:
            return;
    }
    TellFrameDemand();
}

void AutoPlayer::TellFrameDemand() const {
    if (phase_ == Phase::Done)
        return;
    // A move the battle refused is followed by the next best on the next frame.
    if (InChoice())
        eng::FrameDemand::Now();
    // A screen that never comes is still told as stalled at its game-time limit.
    eng::FrameDemand::WithinUnscaled(plan_.screenTimeout - phaseSeconds_);
    if (phase_ == Phase::Reviving && pressedOk_)
        eng::FrameDemand::WithinUnscaled(kRevivePressEvery - sincePress_);
}

void AutoPlayer::CheckPlanOnceTablesLoad() {
    if (!stages_.empty() || phase_ == Phase::Done ||
        !DataManager::Instance().IsTableLoaded(ETXT_NAME::HeroConfig))
        return;
    if (!PickTables())
        Enter(Phase::Done);
}

bool AutoPlayer::PickTables() {
    if (!stages_.empty())
        return true;
    const DataManager& tables = DataManager::Instance();
    std::vector<int> stages;
    for (const HeroConfig* row : tables.GetStageConfigList())
        stages.push_back(row->id);
    std::vector<int> heroes;
    for (const HeroConfig* row : tables.GetHeroConfigList())
        heroes.push_back(row->id);
    // A plan the tables cannot serve is the caller's mistake, told once by whoever started us.
    planError_ = PlanProblem(plan_, stages, heroes);
    if (!planError_.empty())
        return false;
    if (plan_.stage)
        stages = {*plan_.stage};
    if (plan_.hero)
        heroes = {*plan_.hero};
    if (stages.empty() || heroes.empty()) {
        Fault("the tables hold no stage or no hero to play");
        return false;
    }
    stages_ = std::move(stages);
    heroes_ = std::move(heroes);
    return true;
}

void AutoPlayer::OnMenu() {
    eng::Node* start = MovableChild(Panel("LoginUI"), kStartButton);
    if (!start || Panel("BattleEndUI") || Panel("BattleUI")) {
        if (phaseSeconds_ > plan_.screenTimeout)
            Stall("the start menu");
        return;
    }
    if (plan_.runs > 0 && static_cast<int>(runs_.size()) >= plan_.runs) {
        Enter(Phase::Done);
        return;
    }
    if (!PickTables()) {
        Enter(Phase::Done);
        return;
    }
    if (plan_.fast) {
        // Each booked run is a synced write; the rules-only runs keep to the rules.
        RunJournal::Current().SetBooking(false);
        PlayFast();
        RunJournal::Current().SetBooking(true);
        Enter(Phase::Done);
        return;
    }
    StartRun();
    if (!Pressed(start)) {
        Fault("the start button could not be pressed");
        Enter(Phase::Done);
        return;
    }
    Enter(Phase::WaitStages);
}

void AutoPlayer::StartRun() {
    const auto index = static_cast<std::size_t>(runs_.size());
    RunRecord run;
    run.index = static_cast<int>(index);
    run.stage = stages_[index % stages_.size()];
    run.hero = heroes_[(index / stages_.size()) % heroes_.size()];
    run.seed = plan_.seed + static_cast<std::uint32_t>(index);
    // The bot plays what it is told to, owned or not, as the menus would once unlocked.
    GameData& player = GameData::Instance();
    if (!player.BHaveHero(run.hero))
        player.AddHero(run.hero);
    player.BattleHeroID = run.hero;
    if (!player.GetStageData(run.stage))
        player.SetStageStore(run.stage, 0);
    current_ = std::move(run);
}

void AutoPlayer::OnStages() {
    eng::Node* panel = Panel("StageUI");
    eng::Node* row =
        ActiveChild(panel, std::string(kStageList) + "/" + std::to_string(current_->stage));
    if (!row) {
        if (phaseSeconds_ > plan_.screenTimeout)
            Stall("the stage select");
        return;
    }
    // The start menu reseeds on every opening; the run's own seed goes in last.
    BattleFuncion::SetRandomSeed(static_cast<std::int32_t>(current_->seed));
    if (!Pressed(row)) {
        Fault("the stage row " + std::to_string(current_->stage) + " could not be pressed");
        Enter(Phase::Done);
        return;
    }
    Enter(Phase::WaitBattle);
}

bool AutoPlayer::BattleShown() const {
    return plan_.fast || Panel("BattleUI");
}

void AutoPlayer::OnBattleReady() {
    BattleLogic& logic = Logic();
    if (!BattleShown() || !logic.hero || logic.battleState != EBattle_choice ||
        (!plan_.fast && Panel("BattleEndUI"))) {
        if (phaseSeconds_ > plan_.screenTimeout)
            Stall("the battle screen");
        return;
    }
    lastHp_ = logic.hero->HP;
    lastGold_ = logic.gold;
    RememberBoard();
    refusedInRow_ = 0;
    refused_.clear();
    Enter(Phase::Battle);
    OnBattle();
}

void AutoPlayer::TrackDamage() {
    BattleLogic& logic = Logic();
    if (!logic.hero)
        return;
    if (logic.hero->HP < lastHp_) {
        if (auto fuse = BlownFuse(lastFuses_, logic))
            current_->cause = RunCause{.kind = std::string(CardKindName(*fuse))};
        else if (logic.hero->AiState == AState_poison)
            current_->cause = RunCause{.kind = "poison"};
        else
            current_->cause = RunCause{.kind = "end of turn"};
    }
    lastHp_ = logic.hero->HP;
}

void AutoPlayer::OnBattle() {
    BattleLogic& logic = Logic();
    if (!BattleShown()) {
        Fault("the battle screen closed during a run");
        FinishRun();
        Enter(Phase::Leaving);
        return;
    }
    TrackDamage();
    if (logic.battleState == EBattle_end) {
        current_->score = logic.gold;
        Enter(Phase::RunOver);
        return;
    }
    if (logic.battleState == EBattle_choice) {
        CheckChoice();
        if (current_->turns >= plan_.turnCap || refusedInRow_ >= kMaxRefused) {
            current_->cause = RunCause{.kind = std::string(kTurnCapCause)};
            if (refusedInRow_ >= kMaxRefused) {
                Fault("the battle refused " + std::to_string(kMaxRefused) + " moves in a row");
                current_->cause = RunCause{.kind = std::string(kStalledCause)};
            }
            current_->score = logic.gold;
            if (plan_.fast) {
                // What the confirmed give-up does once the screen has faded.
                logic.BattleEnd();
                FinishRun();
                Enter(Phase::WaitMenu);
                return;
            }
            Pressed(ActiveChild(Panel("BattleUI"), kGiveUpButton));
            pressedOk_ = false;
            Enter(Phase::GivingUp);
            return;
        }
        Act();
        phaseSeconds_ = 0.0f;
    } else if (phaseSeconds_ > plan_.screenTimeout) {
        Stall("the next choice phase");
        return;
    }
    // Most frames only wait for a delay: the board is read again once the rules have acted.
    if (logic.Changes() != lastBoardChanges_)
        RememberBoard();
}

void AutoPlayer::RememberBoard() {
    ReadFuses(Logic(), lastFuses_);
    lastBoardChanges_ = Logic().Changes();
}

void AutoPlayer::CheckChoice() {
    const BattleLogic& logic = Logic();
    for (const std::string& fault : ChoicePhaseFaults(logic, lastGold_))
        Fault("turn " + std::to_string(current_->turns) + ": " + fault);
    lastGold_ = logic.gold;
}

void AutoPlayer::Act() {
    BattleLogic& logic = Logic();
    ReadBoard(logic, moveBoard_);
    const BotBoard& board = moveBoard_;
    // Built only for a message: most moves log none.
    const auto where = [this] {
        return "bot: run " + std::to_string(current_->index) + ": turn " +
               std::to_string(current_->turns);
    };
    const BotMove move =
        plan_.novice ? ChooseNoviceMove(board, refused_) : ChooseMove(board, refused_);
    if (move.kind == BotMove::Kind::None) {
        eng::Log::Message(where() + ": no move left to make");
        ++refusedInRow_;
        return;
    }
    const int hpBefore = logic.hero->HP;
    RunCause taken;
    if (move.kind == BotMove::Kind::TapCard) {
        const BotCard& card = board.cards[static_cast<std::size_t>(move.value)];
        taken = {.kind = std::string(CardKindName(card.kind)),
                 .id = card.kind == ECard_monster ? card.id : 0};
    }
    const bool pressed = PressMove(move);
    // The battle acts on a move by leaving the choice phase for its effects; a move it ignores
    // (a card out of reach, a card skill with nothing to act on, a button not there) leaves it
    // in the choice phase, whatever the kind of move.
    if (!pressed || logic.battleState == EBattle_choice) {
        eng::Log::Message(where() + ": the battle refused " + BotMoveText(move));
        refused_.push_back(move);
        ++refusedInRow_;
        return;
    }
    refusedInRow_ = 0;
    refused_.clear();
    ++current_->turns;
    if (move.kind == BotMove::Kind::TapCard) {
        ++current_->cardsTaken[taken.kind];
        if (logic.hero && logic.hero->HP < hpBefore)
            current_->cause = taken;
    }
    if (logic.hero)
        lastHp_ = logic.hero->HP;
}

bool AutoPlayer::PressMove(const BotMove& move) {
    BattleLogic& logic = Logic();
    if (plan_.fast) {
        // The calls the battle screen's taps make.
        switch (move.kind) {
            case BotMove::Kind::TapCard:
                if (!logic.GetCardBase(move.value))
                    return false;
                logic.CardClickAt(move.value);
                return true;
            case BotMove::Kind::SellWeapon:
                logic.SellWeaponClick();
                return true;
            case BotMove::Kind::PlayCardSkill:
                return logic.PlayCardSkillId(move.value);
            case BotMove::Kind::None:
                return false;
        }
        return false;
    }
    eng::Node* panel = Panel("BattleUI");
    switch (move.kind) {
        case BotMove::Kind::TapCard: {
            const CardBase* card = logic.GetCardBase(move.value);
            return card && Pressed(BattleUI::Instance().Cards().NodeOf(card->Serial()));
        }
        case BotMove::Kind::SellWeapon:
            return Pressed(ActiveChild(panel, kSellButton));
        case BotMove::Kind::PlayCardSkill:
            return Pressed(
                ActiveChild(panel, std::string(kCardSkillGrid) + "/" + std::to_string(move.value)));
        case BotMove::Kind::None:
            return false;
    }
    return false;
}

void AutoPlayer::OnGivingUp() {
    if (eng::Node* confirm = ActiveChild(Panel("MessageBoxUI"), kConfirmButton)) {
        if (!pressedOk_) {
            pressedOk_ = true;
            Pressed(confirm);
        }
    }
    if (!Panel("BattleUI") && Panel("LoginUI")) {
        FinishRun();
        Enter(Phase::WaitMenu);
        return;
    }
    if (phaseSeconds_ > plan_.screenTimeout)
        Stall("the start menu after giving up");
}

void AutoPlayer::OnRunOver() {
    eng::Node* panel = Panel("BattleEndUI");
    eng::Node* leave = ActiveChild(panel, kLeaveButton);
    if (!leave) {
        if (phaseSeconds_ > plan_.screenTimeout)
            Stall("the end-of-run screen");
        return;
    }
    if (plan_.takeRevive && !current_->revived) {
        pressedOk_ = false;
        Enter(Phase::Reviving);
        return;
    }
    Pressed(leave);
    Enter(Phase::Leaving);
}

void AutoPlayer::OnReviving() {
    BattleLogic& logic = Logic();
    if (Panel("BattleUI") && !Panel("BattleEndUI") && logic.hero &&
        logic.battleState == EBattle_choice) {
        current_->revived = true;
        lastHp_ = logic.hero->HP;
        RememberBoard();
        refusedInRow_ = 0;
        refused_.clear();
        Enter(Phase::Battle);
        return;
    }
    eng::Node* panel = Panel("BattleEndUI");
    if (phaseSeconds_ > plan_.screenTimeout) {
        // No video came: the revive is declined after all.
        if (eng::Node* leave = ActiveChild(panel, kLeaveButton)) {
            Pressed(leave);
            Enter(Phase::Leaving);
        } else {
            Stall("the revive");
        }
        return;
    }
    if (Panel("AdVideoUI"))
        return;
    // Once the reward is in, the same button would replay the stage as a new run.
    if (!BattleEndUI::Instance().bmovieStart)
        return;
    if (eng::Node* ok = ActiveChild(panel, kReviveButton)) {
        if (!pressedOk_ || sincePress_ > kRevivePressEvery) {
            pressedOk_ = true;
            Pressed(ok);
        }
    }
}

void AutoPlayer::OnLeaving() {
    if (!Panel("BattleEndUI") && !Panel("BattleUI") && Panel("LoginUI")) {
        FinishRun();
        Enter(Phase::WaitMenu);
        return;
    }
    if (phaseSeconds_ > plan_.screenTimeout)
        Stall("the start menu after the run");
}

void AutoPlayer::FinishRun() {
    if (!current_)
        return;
    if (current_->cause.kind.empty())
        current_->cause = RunCause{.kind = "unknown"};
    runs_.push_back(std::move(*current_));
    current_.reset();
}

void AutoPlayer::PlayFast() {
    const auto start = std::chrono::steady_clock::now();
    // The runs read the loaded game's tables and player, handed in as the battle screen does and
    // taken back with the rules, so nothing is held past the runs that may go.
    Logic().SetSources(&DataManager::Instance(), &GameData::Instance());
    while ((plan_.runs <= 0 || static_cast<int>(runs_.size()) < plan_.runs) &&
           StopSignals::Caught() == 0) {
        PlayFastRun();
        // A stall ends the bot, as it does through the screens.
        if (phase_ == Phase::Done)
            break;
    }
    Logic().End();
    Logic().UseOwnClock(false);
    Logic().SetSources(nullptr, nullptr);
    fastSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool AutoPlayer::WaitsOnFastRules() const {
    const BattleLogic& logic = Logic();
    switch (phase_) {
        case Phase::WaitBattle:
            return !logic.hero || logic.battleState != EBattle_choice;
        case Phase::Battle:
            return logic.battleState != EBattle_choice && logic.battleState != EBattle_end;
        case Phase::RunOver:
            return !logic.RunBooked();
        default:
            return false;
    }
}

void AutoPlayer::SkipQuietFrames(float dt) {
    if (!(dt > 0) || !WaitsOnFastRules())
        return;
    // Frames in which nothing acts change nothing the bot looks at but its own clocks, which
    // move by the same sums; the frame that would pass a time limit is stepped.
    BattleLogic& logic = Logic();
    // Offered in growing batches: most waits are under a second, a stuck one lasts to the limit.
    constexpr int kMostBatch = 1 << 16;
    for (int batch = 32;; batch *= 2) {
        // Far from the limit, with room to spare for rounding, the frames need no counting.
        int room = batch;
        if (phaseSeconds_ + 2.0f * static_cast<float>(batch + 1) * dt >= plan_.screenTimeout) {
            room = 0;
            for (float until = phaseSeconds_; room < batch && !(until + dt > plan_.screenTimeout);
                 ++room)
                until += dt;
        }
        const int skipped = logic.SkipQuietFrames(dt, room);
        for (int frame = 0; frame < skipped; ++frame) {
            phaseSeconds_ += dt;
            sincePress_ += dt;
        }
        // A frame too short to move the clock skips for ever; the stepped frame comes between.
        if (skipped < batch || batch >= kMostBatch)
            return;
    }
}

void AutoPlayer::PlayFastRun() {
    BattleLogic& logic = Logic();
    StartRun();
    // What the stage select sets before the battle screen opens.
    logic.CurrentStage = current_->stage;
    logic.bMovieRevive = false;
    BattleFuncion::SetRandomSeed(static_cast<std::int32_t>(current_->seed));
    logic.InitNewBattle();
    Enter(Phase::WaitBattle);
    const float dt = plan_.fastFrameSeconds;
    // Frames of the rules alone on their own clock, then the bot, as the screens do.
    while (current_) {
        SkipQuietFrames(dt);
        logic.Step(dt);
        phaseSeconds_ += dt;
        sincePress_ += dt;
        switch (phase_) {
            case Phase::WaitBattle:
                OnBattleReady();
                break;
            case Phase::Battle:
                OnBattle();
                break;
            case Phase::RunOver:
                // The end sequence books the run; then the revive, once, when the plan takes it.
                if (!logic.RunBooked()) {
                    if (phaseSeconds_ > plan_.screenTimeout)
                        Stall("the end of the run");
                    break;
                }
                if (plan_.takeRevive && !current_->revived && ReviveVideoWatched()) {
                    current_->revived = true;
                    logic.bMovieRevive = true;
                    logic.InitNewBattle();
                    Enter(Phase::WaitBattle);
                    break;
                }
                FinishRun();
                break;
            default:
                break;
        }
    }
}

}  // namespace game
