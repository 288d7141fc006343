#include "game/battle/RunResume.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/core/TimerManager.h"
#include "game/player/GameData.h"
#include "game/player/RunHistory.h"
#include "game/player/RunJournal.h"
#include "game/tables/Language.h"
#include "game/tables/TextIds.h"

namespace game {
namespace {

// A delay of the rules is at most a couple of seconds; an input the playback waits for longer
// than this never comes.
constexpr float kMaxWaitSeconds = 30.0f;
// Once the rules stand where an input came, the playback waits at most this long for the
// delays that ran before it.
constexpr double kSettleSeconds = 2.0;

struct Keeper {
    bool keeping = true;
    // A run is being kept; `run` holds it so far.
    bool recording = false;
    InterruptedRun run;
    // Inputs since the file was last written.
    bool dirty = false;
    int steps = 0;
    double lastInputAt = 0;
    // The run to begin next, and the run begun that waits for its playback.
    std::optional<InterruptedRun> next;
    std::optional<InterruptedRun> toPlay;
    bool playing = false;
    int playSteps = 0;
    // A turn that could not be written is told once a run; later turns try again.
    bool toldUnwritten = false;
};

Keeper& K() {
    static Keeper keeper;
    return keeper;
}

// Whether an event leaves something on the board's looks (the cards, the hero, the skills, the
// counters, the run's screens) rather than only playing (sounds, effects, words, flights).
bool LeavesALook(BattleEvent::Kind kind) {
    using K = BattleEvent::Kind;
    switch (kind) {
        case K::Sound:
        case K::Effect:
        case K::EffectSent:
        case K::HeroEffect:
        case K::EffectAt:
        case K::Word:
        case K::TopTip:
        case K::Coin:
        case K::SkillCoin:
        case K::SellCoin:
        case K::Tip:
        case K::CardInfo:
        case K::SkillIcon:
        case K::SkillChargePulse:
        case K::SkillPulse:
        case K::SkillEffect:
            return false;
        default:
            return true;
    }
}

// Hands the board's looks on to the screen, each as it ends, and drops what only plays, so a
// playback of many turns makes no noise and leaves nothing moving.
class QuietPresenter final : public BattleEventList {
  public:
    explicit QuietPresenter(BattlePresenter& screen) : screen_(screen) {}

  protected:
    void Record(BattleEvent event) override {
        if (!LeavesALook(event.kind))
            return;
        event.settled = true;
        screen_.PresentEvent(event);
    }

  private:
    BattlePresenter& screen_;
};

double Now() {
    return eng::Time::TimeSinceStart();
}

void Step(BattleLogic& logic) {
    eng::Time::BeginFrame(RunResume::kFrameSeconds);
    logic.Timers().OnUpdate();
    logic.Tick();
}

bool RunOver(const BattleLogic& logic) {
    return logic.RunBooked() || logic.battleState == EBattle_end || !logic.hero;
}

std::string Apply(BattleLogic& logic, const RunInput& in) {
    switch (in.kind) {
        case RunInput::Kind::Tap: {
            const CardBase* card = logic.GetCardBase(in.value);
            if (!card || (in.check != 0 && card->rowId != in.check))
                return "the card at " + std::to_string(in.value) + " is not row " +
                       std::to_string(in.check);
            logic.CardClickAt(in.value);
            return {};
        }
        case RunInput::Kind::Sell:
            logic.SellWeaponClick();
            return {};
        case RunInput::Kind::CardSkill:
            if (!logic.PlayCardSkillId(in.value))
                return "no card skill " + std::to_string(in.value) + " is held";
            return {};
        case RunInput::Kind::Blast:
            if (!logic.GetCardBase(in.value))
                return "no card at " + std::to_string(in.value) + " to blast";
            logic.LangPressAt(in.value);
            return {};
        case RunInput::Kind::Spare:
            if (in.value < 0 || static_cast<std::size_t>(in.value) >= logic.weaponitemList.size())
                return "no spare weapon " + std::to_string(in.value);
            logic.ChangeWeapon(static_cast<std::size_t>(in.value));
            return {};
    }
    return "an input of no known kind";
}

// Runs the rules until they stand where `in` came (or, with none, until the turn after the last
// input has completed) and applies it.
std::string PlayTo(BattleLogic& logic, const RunInput* in) {
    Keeper& k = K();
    const int wantSteps = in ? in->steps : 1;
    const bool wantChoice = in ? in->inChoice : true;
    const double wantSeconds = in ? static_cast<double>(in->micros) / 1e6 : 0.0;
    double elapsed = 0;
    std::optional<double> reachedAt;
    for (;;) {
        if (RunOver(logic))
            return "the run ended before its last completed turn";
        const bool ready =
            k.playSteps >= wantSteps && (!wantChoice || logic.battleState == EBattle_choice);
        if (ready) {
            if (!reachedAt)
                reachedAt = elapsed;
            if (!in)
                return {};
            if (elapsed + 1e-9 >= std::min(wantSeconds, *reachedAt + kSettleSeconds)) {
                k.playSteps = 0;
                return Apply(logic, *in);
            }
        } else if (elapsed > kMaxWaitSeconds) {
            return "the rules never came to where the input was made";
        }
        Step(logic);
        elapsed += eng::Time::DeltaTime();
    }
}

// Plays the inputs of the run just begun; the run is kept from there on.
std::string PlayBack(BattleLogic& logic) {
    Keeper& k = K();
    if (!k.toPlay)
        return {};
    const InterruptedRun run = std::move(*k.toPlay);
    k.toPlay.reset();
    BattlePresenter& screen = logic.Presenter();
    QuietPresenter quiet(screen);
    logic.SetPresenter(&quiet);
    const float frame = eng::Time::UnscaledDeltaTime();
    k.playing = true;
    k.playSteps = 0;
    std::string problem;
    std::size_t played = 0;
    for (const RunInput& in : run.inputs) {
        problem = PlayTo(logic, &in);
        if (!problem.empty())
            break;
        ++played;
    }
    if (problem.empty())
        problem = PlayTo(logic, nullptr);
    k.playing = false;
    logic.SetPresenter(&screen);
    // The frame that was running goes on with its own length.
    eng::Time::BeginFrame(frame);
    if (k.recording) {
        k.run.inputs.assign(run.inputs.begin(),
                            run.inputs.begin() + static_cast<std::ptrdiff_t>(played));
        k.steps = 0;
        k.lastInputAt = Now();
        k.dirty = !problem.empty();
    }
    if (!problem.empty())
        problem = "input " + std::to_string(played + 1) + " of " +
                  std::to_string(run.inputs.size()) + ": " + problem;
    return problem;
}

void SetUp(BattleLogic& logic, const InterruptedRun& run) {
    GameData& player = logic.Player();
    const GameData::BytesLoad loaded =
        player.LoadFromBytes(std::span<const std::uint8_t>(run.save.data(), run.save.size()));
    if (!loaded.loaded)
        eng::Log::Error("RunResume: the run's save does not load: " + loaded.problem);
    logic.CurrentStage = run.stage;
    logic.bMovieRevive = run.revive;
    RunJournal& journal = RunJournal::Current();
    if (run.revive) {
        logic.gold = run.gold;
        logic.CardSkillList = run.heldSkills;
        const RunHistoryFile::Decoded history = RunHistoryFile::Decode(run.history);
        if (history.runs && history.runs->size() == 1)
            journal.Restore(history.runs->front(), run.plannedDay);
        else
            eng::Log::Error("RunResume: the run's history entry does not read: " + history.problem);
    } else {
        journal.PlanDaily(run.plannedDay, run.plannedScored);
    }
    logic.CreateCardNum = run.cardsDealt;
    logic.CardSkillIndex = run.cardSkillCount;
    // The deal reads the ability of the hero still standing from the run before.
    logic.hero.reset();
    if (run.priorHeroSkill != 0) {
        // A stand-in read by the deal only: nothing of it is shown.
        BattlePresenter& shown = logic.Presenter();
        NullBattlePresenter unseen;
        logic.SetPresenter(&unseen);
        logic.hero = std::make_unique<BHero>(logic);
        logic.SetPresenter(&shown);
        logic.hero->SkillType = run.priorHeroSkill;
    }
    BattleFuncion::SetRandomState(static_cast<std::int32_t>(run.seed), run.draws);
}

}  // namespace

void RunResume::Forget() {
    const bool keeping = K().keeping;
    K() = Keeper{};
    K().keeping = keeping;
}

void RunResume::SetKeeping(bool on) {
    K().keeping = on;
}

void RunResume::Started(BattleLogic& logic) {
    Keeper& k = K();
    k.toldUnwritten = false;
    if (k.next) {
        SetUp(logic, *k.next);
        k.run = *k.next;
        k.toPlay = std::move(k.next);
        k.next.reset();
        k.recording = true;
        k.dirty = false;
        k.steps = 0;
        k.lastInputAt = Now();
        return;
    }
    k.toPlay.reset();
    GameData& player = logic.Player();
    // The tutorial's run starts over with the tutorial.
    k.recording = k.keeping && player.IsReady() && player.TeachID != 0;
    if (!k.recording)
        return;
    const RunJournal& journal = RunJournal::Current();
    InterruptedRun run;
    run.stage = logic.CurrentStage;
    run.revive = logic.bMovieRevive;
    run.seed = BattleFuncion::LastSeed();
    run.draws = BattleFuncion::Draws();
    run.cardsDealt = logic.CreateCardNum;
    run.cardSkillCount = logic.CardSkillIndex;
    run.priorHeroSkill = logic.HeroSkillType();
    if (run.revive) {
        run.gold = logic.gold;
        run.heldSkills = logic.CardSkillList;
        run.plannedDay = journal.PracticeDay();
        run.history = RunHistoryFile::Encode({journal.Run()});
    } else {
        run.plannedDay = journal.PlannedDay();
        run.plannedScored = journal.PlannedScored();
    }
    run.save = player.ToBytes();
    k.run = std::move(run);
    k.dirty = true;
    k.steps = 0;
    k.lastInputAt = Now();
}

void RunResume::PhaseChanged(const BattleLogic& logic, EBattleState state) {
    Keeper& k = K();
    if (k.playing) {
        ++k.playSteps;
        return;
    }
    if (!k.recording || k.toPlay)
        return;
    ++k.steps;
    if (state != EBattle_choice || !k.dirty)
        return;
    k.run.turnGold = logic.gold;
    k.run.turns = RunJournal::Current().Run().turns;
    k.dirty = !RunFile::Write(k.run);
    if (k.dirty && !k.toldUnwritten) {
        k.toldUnwritten = true;
        logic.Presenter().ShowTopTip(Language::GetLanguage(TextIds::resumeUnwritten));
    }
}

void RunResume::Input(const BattleLogic& logic, RunInput::Kind kind, int value, int check) {
    Keeper& k = K();
    if (k.playing || !k.recording || k.toPlay)
        return;
    const double now = Now();
    k.run.inputs.push_back(
        RunInput{.kind = kind,
                 .value = value,
                 .check = check,
                 .steps = k.steps,
                 .inChoice = logic.battleState == EBattle_choice,
                 .micros = static_cast<std::int64_t>((now - k.lastInputAt) * 1e6)});
    k.steps = 0;
    k.lastInputAt = now;
    k.dirty = true;
}

void RunResume::Booked() {
    Keeper& k = K();
    if (k.playing || !k.recording)
        return;
    k.recording = false;
    k.toPlay.reset();
    RunFile::Remove();
}

void RunResume::Frame(BattleLogic& logic) {
    Keeper& k = K();
    // The playback runs passes of the timer service, which cannot start inside one.
    if (!k.toPlay || k.playing || logic.Timers().InPass())
        return;
    std::string problem = PlayBack(logic);
    if (!problem.empty()) {
        eng::Log::Error("RunResume: the interrupted run did not play back: " + problem);
        try {
            logic.Presenter().OpenTip(Language::GetLanguage(logic.Tables(), TextIds::resumeFailed));
        } catch (const std::exception& e) {
            eng::Log::Exception(e);
        }
    }
}

void RunResume::ResumeNext(InterruptedRun run) {
    K().next = std::move(run);
}

std::string RunResume::GiveUp(BattleLogic& logic, const InterruptedRun& run) {
    if (logic.Timers().InPass())
        return "the run cannot be played back inside a pass of the timer service";
    ResumeNext(run);
    logic.InitNewBattle(BattleLogic::ERunClock::Timers);
    std::string problem = PlayBack(logic);
    if (!problem.empty())
        eng::Log::Error("RunResume: the interrupted run did not play back: " + problem);
    if (logic.RunBooked()) {
        // It ended on the way: booked already.
        RunFile::Remove();
    } else {
        logic.BattleEnd();
    }
    logic.End();
    K().recording = false;
    logic.Player().Save();
    return problem;
}

}  // namespace game
