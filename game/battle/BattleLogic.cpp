/*
 * Runs a battle on a board of ten positions, a front row 1 to 5 that the hero walks along and a
 * back row 6 to 10 that feeds it. A tap goes through CardClickAt to DoHeroChoice and
 * ApplyCardRule, which start a timed effect phase; when effectTime runs out, TickPhase enters the
 * card check, and CardCheck repeats until the board has settled and a new choice begins. Waiting
 * work sits in one list of delays, moved either by Step on the rules' own clock or by OnClock and
 * Tick on the timer service. Both clocks share AdvanceDelays and TickPhase, so a rule need not
 * know which one drives it.
 */
#include "game/battle/BattleLogic.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/battle/BattleConfig.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/CardRules.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/RunResume.h"
#include "game/core/GameEventMgr.h"
#include "game/core/TimerManager.h"
#include "game/player/GameData.h"
#include "game/player/RunJournal.h"
#include "game/resources/CueList.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"

namespace game {

BattleLogic::BattleLogic() : presenter_(&silent_) {}

// The event bus and the timer service were handed `this` in their callbacks, so both must let go
// of it before the object is gone.
BattleLogic::~BattleLogic() {
    StopListeningForGold();
    DisposeRunTimers();
}

TimerManager& BattleLogic::Timers() const {
    return TimerManager::Instance();
}

// Asked before Timers() where a run may have no timer service, as on destruction.
bool BattleLogic::HasTimers() const {
    return TimerManager::HasInstance();
}

void BattleLogic::ListenForGold() {
    GameEventMgr::Instance().RegisterEvent(BattleConfig::GoldChange_event,
                                           HandlerEvent(this, &BattleLogic::ChangeGold));
}

void BattleLogic::StopListeningForGold() {
    if (GameEventMgr::HasInstance())
        GameEventMgr::Instance().UnRegisterEvent(BattleConfig::GoldChange_event,
                                                 HandlerEvent(this, &BattleLogic::ChangeGold));
}

// Null puts the silent presenter back, so presenter_ is not left null and the rules call it
// without a check.
void BattleLogic::SetPresenter(BattlePresenter* presenter) {
    presenter_ = presenter ? presenter : &silent_;
}

// The first delay on the timer service schedules the shared clock timer, and OnClock disposes it
// when the list runs empty. A delay made inside a pass carries that pass's number and gains no
// time from it; one made outside carries 0 and counts from the next pass.
std::uint64_t BattleLogic::After(float seconds, DelayAction action) {
    if (!ownClock_) {
        TimerManager& timers = Timers();
        timers.Init();
        const TimerTickCallback clock(this, &BattleLogic::OnClock);
        // One timer of period 0 fires on every frame with time in it and advances the delays.
        if (!timers.Contains(clock))
            timers.Schedule(0.0f, clock, true);
    }
    // Ids rise with each push_back, which keeps delays_ sorted for the binary search in
    // AdvanceDelays. They start at 1, so the 0 in endDelay_, tipDelay_ and goldLabelDelay_ means
    // no delay.
    const std::uint64_t id = nextDelay_++;
    delays_.push_back(Delay{.id = id,
                            .seconds = seconds,
                            .elapsed = 0,
                            .madeInPass = InClockPass() ? ClockPass() : 0,
                            .runId = runId_,
                            .action = std::move(action)});
    // On the own clock no frame loop is told what to wait for: the stepper asks the delays.
    if (!ownClock_)
        eng::FrameDemand::Within(seconds);
    return id;
}

bool BattleLogic::InClockPass() const {
    if (ownClock_)
        return inOwnPass_;
    return HasTimers() && Timers().InPass();
}

std::uint64_t BattleLogic::ClockPass() const {
    return ownClock_ ? ownPass_ : Timers().PassesBegun();
}

void BattleLogic::UseOwnClock(bool own) {
    if (own == ownClock_)
        return;
    // Must come before the flag changes: DisposeRunTimers leaves the timer service alone once
    // ownClock_ is true, and the old timers would go on firing.
    DisposeRunTimers();
    ownClock_ = own;
}

void BattleLogic::Step(float dt) {
    // The timer service moves this run; a second clock would run its delays twice as fast.
    if (!ownClock_)
        return;
    // Delays go before the phase timer, so a delay that sets effectTime has this frame's dt taken
    // off it at once. The pass is closed before TickPhase: a delay made by a phase change is
    // stamped 0 and counts from the next Step.
    ownSeconds_ += dt;
    ++ownPass_;
    inOwnPass_ = true;
    AdvanceDelays(dt, ownPass_);
    inOwnPass_ = false;
    TickPhase(dt);
}

// Counts the frames in which nothing would act, then applies them in one go. The two limits
// differ: with dt 0.25, a phase with 0.5 left ends in the second frame, so one is quiet, while a
// new delay of 0.5 must be exceeded and fires in the third, so two are. Sums are repeated
// additions because dt times the count could round differently.
int BattleLogic::SkipQuietFrames(float dt, int most) {
    if (!ownClock_ || most <= 0)
        return 0;
    const bool timed = TimedPhase(battleState);
    // The very sums Step makes, so the skipped frames leave the clock where stepping would.
    int quiet = most;
    float left = effectTime;
    if (timed) {
        int frames = 0;
        while (frames < quiet && !(left - dt <= 0)) {
            left -= dt;
            ++frames;
        }
        quiet = frames;
    }
    // `left` has been counted down for this many frames; a delay may still cut `quiet` below it.
    const int phaseFrames = quiet;
    // Delays made in one frame share their elapsed sums: of those, the shortest bounds the rest.
    // The last delay summed bounds them all, so its sum is the one its group ends on.
    const Delay* bounding = nullptr;
    float boundFrom = 0;
    float boundTo = 0;
    // Each pass of this loop can only lower `quiet`. Pass stamps need no look here, as they name
    // passes already begun and the skipped frames are later ones.
    for (const Delay& delay : delays_) {
        // With equal elapsed time, a delay that waits as long or longer cannot fire earlier than
        // the one just summed.
        if (bounding && delay.elapsed == bounding->elapsed && delay.seconds >= bounding->seconds)
            continue;
        float elapsed = delay.elapsed;
        int frames = 0;
        while (frames < quiet && !(elapsed + dt > delay.seconds)) {
            elapsed += dt;
            ++frames;
        }
        quiet = frames;
        bounding = &delay;
        boundFrom = delay.elapsed;
        boundTo = elapsed;
    }
    if (quiet == 0)
        return 0;
    for (int frame = 0; frame < quiet; ++frame)
        ownSeconds_ += dt;
    ownPass_ += static_cast<std::uint64_t>(quiet);
    float summedFrom = 0;
    float summedTo = 0;
    bool summed = false;
    for (Delay& delay : delays_) {
        // Neighbours with the same elapsed time reach the same sum, so it is worked out once and
        // copied. A delay with the elapsed time of the bounding one takes the sum already made
        // while counting.
        if (summed && delay.elapsed == summedFrom) {
            delay.elapsed = summedTo;
            continue;
        }
        summedFrom = delay.elapsed;
        if (bounding && delay.elapsed == boundFrom) {
            delay.elapsed = boundTo;
        } else {
            for (int frame = 0; frame < quiet; ++frame)
                delay.elapsed += dt;
        }
        summedTo = delay.elapsed;
        summed = true;
    }
    if (timed) {
        // `left` fits only if no delay shortened the skip. If the phase allowed 10 frames and a
        // delay just 4, effectTime is counted down afresh by 4.
        if (phaseFrames == quiet) {
            effectTime = left;
        } else {
            for (int frame = 0; frame < quiet; ++frame)
                effectTime -= dt;
        }
    }
    return quiet;
}

// An id that has fired or was never given, 0 included, matches nothing. Cancelling from inside a
// firing delay also stops one that is due in the same pass but has not run yet.
void BattleLogic::CancelDelay(std::uint64_t delay) {
    std::erase_if(delays_, [delay](const Delay& d) { return d.id == delay; });
}

void BattleLogic::OnClock(Timer&) {
    AdvanceDelays(eng::Time::DeltaTime(), Timers().PassesBegun());
    // Checked after the delays have fired, since an action may have made new ones that still need
    // the clock.
    if (delays_.empty())
        Timers().Dispose(TimerTickCallback(this, &BattleLogic::OnClock));
}

// Works in two steps: first every delay gains its time and the due ids are noted, then the actions
// run. A delay made by an action is thus not advanced in the pass that made it.
void BattleLogic::AdvanceDelays(float dt, std::uint64_t pass) {
    // Walked by id: a firing delay may cancel others, make new ones or end the run. Few are
    // due in one frame, so their ids stay on the stack.
    std::array<std::uint64_t, 16> dueHere;
    std::vector<std::uint64_t> dueMore;
    std::size_t dueCount = 0;
    for (Delay& delay : delays_) {
        if (delay.madeInPass == pass)
            continue;
        delay.elapsed += dt;
        // Strictly greater: a delay whose elapsed time just equals its seconds waits one more
        // frame. SkipQuietFrames uses the same test and must change with it.
        if (delay.elapsed > delay.seconds) {
            if (dueCount < dueHere.size())
                dueHere[dueCount] = delay.id;
            else
                dueMore.push_back(delay.id);
            ++dueCount;
        }
    }
    if (dueCount == 0) {
        TellFrameDemand();
        return;
    }
    ++changes_;
    for (std::size_t i = 0; i < dueCount; ++i) {
        // The first 16 ids come from the array and the rest from the vector: with 18 due, i = 16
        // and 17 read dueMore[0] and dueMore[1].
        const std::uint64_t id = i < dueHere.size() ? dueHere[i] : dueMore[i - dueHere.size()];
        // Delays are kept in the order made, which is the order of their ids.
        const auto found =
            std::lower_bound(delays_.begin(), delays_.end(), id,
                             [](const Delay& d, std::uint64_t wanted) { return d.id < wanted; });
        // An earlier action of this pass cancelled the delay or cleared the run's delays.
        if (found == delays_.end() || found->id != id)
            continue;
        // The action is moved out and its entry erased before the call, because the action may add
        // or cancel delays and so invalidate `found`. A delay left from another run is erased
        // without acting.
        DelayAction action = std::move(found->action);
        const bool thisRun = found->runId == runId_;
        delays_.erase(found);
        if (thisRun)
            action();
    }
    TellFrameDemand();
}

void BattleLogic::TellFrameDemand() const {
    // The clock fires on every frame; a headless front end may leave out those no delay needs.
    if (ownClock_)
        return;
    for (const Delay& delay : delays_)
        eng::FrameDemand::Within(delay.seconds - delay.elapsed);
}

// Takes the smallest wait: with 0.3 left in the phase and a delay of 1.0 that has run 0.75, the
// answer is 0.25. A phase that is not timed leaves effectTime out, whatever value it still holds.
std::optional<float> BattleLogic::DueWithin() const {
    std::optional<float> due;
    if (TimedPhase(battleState))
        due = effectTime;
    for (const Delay& delay : delays_)
        if (!due || delay.seconds - delay.elapsed < *due)
            due = delay.seconds - delay.elapsed;
    return due;
}

// Clearing the list also stops due delays that AdvanceDelays has noted but not yet run, as it
// looks each id up again.
void BattleLogic::DisposeRunTimers() {
    delays_.clear();
    endDelay_ = 0;
    tipDelay_ = 0;
    goldLabelDelay_ = 0;
    // A run on the own clock schedules no timer, and a change of clock disposes them first.
    if (!ownClock_ && HasTimers()) {
        TimerManager& timers = Timers();
        timers.Dispose(TimerTickCallback(this, &BattleLogic::OnClock));
        timers.Dispose(TimerTickCallback(this, &BattleLogic::OnTipTimer));
        timers.Dispose(TimerTickCallback(this, &BattleLogic::OnGoldLabelTimer));
    }
}

// Without a hero the answer is 0, so callers can compare skills before they have checked for one.
int BattleLogic::HeroSkillType() const {
    return hero ? hero->SkillType : 0;
}

// Plain pointers are kept, so both objects must outlive their use here. Passing null goes back to
// the game's own instances.
void BattleLogic::SetSources(const DataManager* tables, GameData* player) {
    tables_ = tables;
    player_ = player;
}

const DataManager& BattleLogic::Tables() const {
    return tables_ ? *tables_ : DataManager::Instance();
}

GameData& BattleLogic::Player() const {
    return player_ ? *player_ : GameData::Instance();
}

HeroData* BattleLogic::HeroRecord() const {
    if (player_)
        return player_->GetHeroData(heroID);
    return GameData::HasInstance() ? GameData::Instance().GetHeroData(heroID) : nullptr;
}

// The pointer does not keep the card alive; code that may take the card off the board should hold
// it through GetCardPtr.
CardBase* BattleLogic::GetCardBase(int pos) const {
    for (const auto& card : cardList)
        if (card->Pos == pos)
            return card.get();
    return nullptr;
}

std::array<CardBase*, 11> BattleLogic::CardsByPos() const {
    std::array<CardBase*, 11> at{};
    // The first card at a position is the one a search by position finds.
    for (const auto& card : cardList)
        if (card->Pos >= 1 && card->Pos <= 10 && !at[static_cast<std::size_t>(card->Pos)])
            at[static_cast<std::size_t>(card->Pos)] = card.get();
    return at;
}

BattleLogic::CardPtr BattleLogic::GetCardPtr(int pos) const {
    for (const auto& card : cardList)
        if (card->Pos == pos)
            return card;
    return nullptr;
}

// Warns below three tenths of full health: 2 of 10 warns, 3 of 10 does not. The check on MaxHp
// keeps the division from a zero divisor.
void BattleLogic::RedrawLowHealth() {
    if (!hero || hero->MaxHp <= 0)
        return;
    presenter_->SetLowHealthWarning(static_cast<float>(hero->HP) / static_cast<float>(hero->MaxHp) <
                                    0.3f);
}

// EBattle_end is final: no call here leaves it. RunResume::PhaseChanged runs while battleState
// still holds the old phase, and the new one is stored before the switch because the work of a
// phase may call ChangeState again.
void BattleLogic::ChangeState(EBattleState state) {
    ++changes_;
    if (battleState == EBattle_end)
        return;
    RunResume::PhaseChanged(*this, state);
    RedrawLowHealth();
    battleState = state;
    switch (state) {
        case EBattle_choice:
            if (hero)
                hero->RefreshInfo();
            // While this is set, a CardCheck with nothing left to clear or deal goes to the round
            // check instead of a new choice.
            broundCheck = true;
            // Comes last because a waiting tap may start the next phase at once, and anything set
            // after it would act on that phase.
            CarryOutWaitingTap();
            break;
        case EBattle_choice_effect:
            effectTime = 0.25f;
            if (hero)
                hero->RefreshInfo();
            break;
        case EBattle_card_check:
            // Set before CardCheck, which may lengthen it to 0.5 or move on to another phase with
            // its own time. After the call it would overwrite those.
            effectTime = 0.25f;
            CardCheck();
            break;
        case EBattle_Box_open:
            effectTime = 0.5f;
            break;
        case EBattle_end:
            for (const auto& card : cardList) {
                // The card tapped last flips after 1.5 seconds; the others draw a delay in tenths
                // of a second from 0 to 5, so they go first and out of step.
                const float delay = card == ClickCard
                                        ? 1.5f
                                        : static_cast<float>(BattleFuncion::GetRandom(0, 5)) * 0.1f;
                presenter_->PlayCardAnim(*card, ECardAnim::FlipAway, delay);
            }
            break;
        case EBattle_card_round_check:
            RoundCheck();
            break;
        case EBattle_penhuoqi_effect_check:
            effectTime = penhuoqiHaveChangCard ? 0.5f : 0.2f;
            for (const auto& card : std::vector<CardPtr>(cardList))
                card->RefreshIfChanged();
            break;
        case EBattle_Xipai:
            effectTime = 0.5f;
            break;
        default:
            break;
    }
}

void BattleLogic::Tick() {
    RunResume::Frame(*this);
    // A run on its own clock ends its phases in Step, the screen's clock timer.
    if (!ownClock_)
        TickPhase(eng::Time::DeltaTime());
}

// TickPhase, SkipQuietFrames and DueWithin all rely on this list. A phase left out does not count
// down, as the choice phase, which waits for a tap.
bool BattleLogic::TimedPhase(EBattleState state) {
    switch (state) {
        case EBattle_choice_effect:
        case EBattle_card_check:
        case EBattle_Box_open:
        case EBattle_card_round_check:
        case EBattle_penhuoqi_effect_check:
        case EBattle_Xipai:
            return true;
        default:
            return false;
    }
}

void BattleLogic::TickPhase(float dt) {
    if (!TimedPhase(battleState))
        return;
    effectTime -= dt;
    // Each timed phase leads to the card check, the card check itself included. That is how
    // CardCheck gets run again after each step until it finds nothing to do.
    if (effectTime <= 0)
        ChangeState(EBattle_card_check);
    if (!ownClock_)
        eng::FrameDemand::Within(effectTime);
}

// The hero reaches the front row position he stands at and its direct neighbours: from 3 that is
// 2, 3 and 4, from 1 just 1 and 2.
bool BattleLogic::CanWalkTo(int pos) const {
    return pos >= 1 && pos <= 5 && std::abs(pos - heroPos) <= 1;
}

bool BattleLogic::BowInHand() const {
    return hero && hero->weapon && hero->weapon->WeaponType == EWeaponType_gongjian &&
           hero->Att > 0;
}

bool BattleLogic::ThiefCanTake(const CardBase& card) const {
    return HeroSkillType() == EHSkill_Daozei && ThiefCanTakeKind(card.cardType);
}

// Outside the choice phase a tap is only remembered in lastClickCard, and a later tap replaces it;
// CarryOutWaitingTap picks it up when the choice phase begins. In the choice phase, walking is
// tried first, then the bow's reach to a monster, then the thief's, and a tap that fits none shows
// the tip.
void BattleLogic::CardClickAt(int pos) {
    ++changes_;
    choiceIndex = pos;
    if (lastClickCard) {
        lastClickCard->HideSelect();
        lastClickCard.reset();
    }
    CardPtr card = GetCardPtr(choiceIndex);
    if (battleState != EBattle_choice) {
        if (card) {
            lastClickCard = card;
            card->ShowSeleveBlue();
        }
        return;
    }
    if (!hero || hero->HP <= 0)
        return;
    if (CanWalkTo(choiceIndex)) {
        if (choiceIndex != heroPos) {
            heroPos = choiceIndex;
            hero->MoveTo(heroPos);
        }
        DoHeroChoice(choiceIndex);
        return;
    }
    if (card && BowInHand() && card->cardType == ECard_monster) {
        DoHeroChoice(choiceIndex);
        return;
    }
    if (card && ThiefCanTake(*card)) {
        DoHeroChoice(choiceIndex);
        return;
    }
    ShowChoiceTip();
    if (card) {
        lastClickCard = card;
        card->ShowSelect(true);
    }
}

// Works from where the card is now, not from where it was tapped. A card tapped at 8 may have
// moved forward to 3 since, and a hero at 2 can then walk to it.
void BattleLogic::CarryOutWaitingTap() {
    if (!lastClickCard || lastClickCard->Bdie())
        return;
    CardPtr card = lastClickCard;
    card->HideSelect();
    choiceIndex = card->Pos;
    if (CanWalkTo(choiceIndex) && hero && hero->HP > 0) {
        if (choiceIndex != heroPos) {
            heroPos = choiceIndex;
            hero->MoveTo(heroPos);
        }
        // Let go before the choice is carried out, so a choice phase entered from it does not find
        // the same tap waiting.
        lastClickCard.reset();
        DoHeroChoice(choiceIndex);
        return;
    }
    lastClickCard.reset();
    if (BowInHand()) {
        if (card->cardType == ECard_monster)
            DoHeroChoice(choiceIndex);
    } else if (ThiefCanTake(*card)) {
        DoHeroChoice(choiceIndex);
    }
}

void BattleLogic::ShowChoiceTip() {
    presenter_->ShowChoiceTip(heroPos);
    // A tip shown again stays its full second, as a timer scheduled again starts from 0.
    if (ownClock_) {
        // With no screen the hiding would show nothing, so no delay is made for it.
        if (Shown()) {
            CancelDelay(tipDelay_);
            tipDelay_ = After(1.0f, [this] { HideChoiceTip(); });
        }
        return;
    }
    Timers().Init();
    Timers().Schedule(1.0f, TimerTickCallback(this, &BattleLogic::OnTipTimer), true);
}

// The timer is disposed at its first firing, so each showing of the tip is hidden once.
void BattleLogic::OnTipTimer(Timer& t) {
    Timers().Dispose(&t);
    HideChoiceTip();
}

// Position 0 is not on the board and stands for no tip.
void BattleLogic::HideChoiceTip() {
    presenter_->ShowChoiceTip(0);
}

// The card is looked up by choiceIndex, which the caller must set first; `pos` only goes into the
// log line.
void BattleLogic::DoHeroChoice(int pos) {
    HideChoiceTip();
    CardPtr card = GetCardPtr(choiceIndex);
    if (!card) {
        eng::Log::Error(" DoHeroChoice not find card pos=" + std::to_string(pos));
        return;
    }
    // Holds the card beyond its removal from cardList; the end phase compares against it to find
    // the card that flips last.
    ClickCard = card;
    // The tap is recorded before the rule acts, so it stands ahead of whatever the rule goes on to
    // change.
    RunResume::Input(*this, RunInput::Kind::Tap, choiceIndex, card->rowId);
    RunJournal::Current().Turn(card->rowId);
    card->ShowSelect(false);
    // CardCheck holds the board back for used-up cards with this flag, so one left from an earlier
    // turn must not carry over.
    card->bWeaponAttack = false;
    // The point is gained before the card acts, so it already counts against the damage of this
    // turn.
    if (HeroSkillType() == EHSkill_xixuegui && hero->HP > 0)
        hero->ChangeHp(1);
    ApplyCardRule(*card);
}

// Cases that return choose the next phase themselves or leave it to the method they call; those
// that break share the hero's refresh and the choice effect phase at the end. The casts rely on
// cardType matching the card's class.
void BattleLogic::ApplyCardRule(CardBase& card) {
    switch (card.cardType) {
        case ECard_monster:
            FightMonster(static_cast<Monster&>(card));
            // A fight that kills the hero or ends the battle must not be pulled back into an
            // effect phase.
            if (hero->HP > 0 && battleState != EBattle_end) {
                hero->RefreshInfo();
                // The phase is set directly to get 0.3 seconds; ChangeState would set 0.25.
                effectTime = 0.3f;
                battleState = EBattle_choice_effect;
            }
            return;
        case ECard_goodBox:
            static_cast<BoxGood&>(card).Open();
            Player().AddOpenBox(1);
            presenter_->PlaySound(cue::sound::coin);
            ChangeState(EBattle_Box_open);
            return;
        case ECard_badBox:
            static_cast<BoxBad&>(card).Open();
            presenter_->PlaySound(cue::sound::chest_open);
            ChangeState(EBattle_Box_open);
            return;
        case ECard_penhuo:
            PenHuoqiCheck(card);
            presenter_->PlaySound(cue::sound::fire_jet);
            return;
        case ECard_xipai:
            presenter_->PlaySound(cue::sound::shuffle);
            card.Att = 0;
            Xipai(card);
            return;
        case ECard_chuansongmen:
            card.Att = 0;
            NewRoom(card);
            return;
        case ECard_weapon:
            AddHeroWeapon(std::static_pointer_cast<Weapon>(card.shared_from_this()));
            card.Att = 0;
            CheckSellWeapon();
            break;
        case ECard_Skill:
            card.Att = 0;
            AddCardSkill(static_cast<CardSkill&>(card).skillID, &card);
            break;
        // A tap on one of these does nothing to the card here, but the turn still passes.
        case ECard_zhadan:
        case ECard_zhayao:
        case ECard_jufeng:
            break;
        default:
            TakeItemOrHazard(card);
            break;
    }
    if (hero)
        hero->RefreshInfo();
    ChangeState(EBattle_choice_effect);
}

// A used-up front card goes only when a live card stands behind it to take its place. If 3 is used
// up and 8 is live, 8 moves to 3. If both are used up, just 8 goes; a later check deals a new 8,
// and the one after moves it forward.
bool BattleLogic::RemoveUsedUpCards() {
    // The board as the check began: the loops take cards off it. A card taken off is held until
    // the check ends, so plain pointers do.
    std::vector<CardBase*>& cards = boardScratch_;
    cards.clear();
    for (const auto& card : cardList)
        cards.push_back(card.get());
    std::vector<CardPtr> takenOff = std::move(takenOffScratch_);
    auto takeOff = [this, &takenOff](CardBase* card) {
        // Searched by pointer, not position: the card that moved forward already has the same
        // position as the one it replaces.
        const auto at = std::find_if(cardList.begin(), cardList.end(),
                                     [card](const CardPtr& held) { return held.get() == card; });
        if (at == cardList.end())
            return;
        takenOff.push_back(std::move(*at));
        cardList.erase(at);
    };
    bool removed = false;
    for (CardBase* card : cards) {
        if (card->Pos < 1 || card->Pos > 5 || !card->Bdie())
            continue;
        card->DieEffect();
        CardBase* behind = GetCardBase(card->Pos + 5);
        if (behind && !behind->Bdie()) {
            behind->ChangePos(card->Pos);
            takeOff(card);
            removed = true;
        }
    }
    for (CardBase* card : cards) {
        if (card->Pos < 6 || card->Pos > 10 || !card->Bdie())
            continue;
        if (std::none_of(cardList.begin(), cardList.end(),
                         [card](const CardPtr& held) { return held.get() == card; }))
            continue;
        card->DieEffect();
        takeOff(card);
        removed = true;
    }
    // Emptied before it goes back, so the member keeps the buffer for the next check but no cards.
    takenOff.clear();
    takenOffScratch_ = std::move(takenOff);
    return removed;
}

// Does the first thing outstanding and returns, leaving effectTime to bring the next check: cards
// used up by a weapon, removal, dealing, the round check, runs of gold, and then the choice. The
// order matters, as the later steps expect a board without gaps to fill.
void BattleLogic::CardCheck() {
    bool replacing = false;
    bool anyUsedUp = false;
    // Board positions holding a card, by bit: dealing fills the back row's gaps.
    unsigned held = 0;
    int golds = 0;
    // Refreshing a card and starting its animations leave the board as it is.
    for (const CardPtr& shown : cardList) {
        CardBase& card = *shown;
        // With cards at 6, 7, 9 and 10, bit 8 stays clear and a card is dealt there. The bits
        // still hold when dealing starts, since a check that removed a card has returned by then.
        if (card.Pos >= 1 && card.Pos <= 10)
            held |= 1u << card.Pos;
        golds += card.cardType == ECard_gold ? 1 : 0;
        card.RefreshIfChanged();
        if (!card.Bdie())
            continue;
        anyUsedUp = true;
        // One card in this state holds up removal and dealing for the whole board for half a
        // second. DieEffect is left out for a card already being replaced.
        if (card.bWeaponAttack) {
            if (!card.bReplacing)
                card.DieEffect();
            replacing = true;
        }
    }
    if (replacing) {
        effectTime = 0.5f;
        return;
    }
    // A check that takes no card off leaves the board as it was refreshed.
    if (anyUsedUp && RemoveUsedUpCards())
        return;
    bool dealt = false;
    // Dealing a card adds nothing to the board but the card itself, at its own position.
    for (int pos = 6; pos <= 10; ++pos) {
        if (held & (1u << pos))
            continue;
        CardPtr card = CreateRandomCard(pos);
        // A position that gets no card does not count as dealt, so the check moves on instead of
        // repeating for it.
        if (!card)
            continue;
        card->BornEffect(0);
        cardList.push_back(std::move(card));
        dealt = true;
    }
    if (dealt)
        return;
    if (broundCheck) {
        ChangeState(EBattle_card_round_check);
        return;
    }
    // Too few gold cards for a run of three: the gold check would find none.
    if (golds >= 3 && CheckChangeGold()) {
        effectTime = 0.5f;
        return;
    }
    ChangeState(EBattle_choice);
}

// Takes the old card off before it builds the new one. `parent` is often that old card and is read
// and written afterwards, so the caller must hold it by a CardPtr of its own.
BattleLogic::CardPtr BattleLogic::ChangeCard(int pos, ECardType type, CardBase* parent, int id) {
    if (CardPtr old = GetCardPtr(pos))
        std::erase(cardList, old);
    CardPtr card;
    try {
        switch (type) {
            case ECard_null:
                card = std::make_shared<NullCald>(*this, pos);
                break;
            case ECard_monster:
                card = std::make_shared<Monster>(*this, id, pos);
                if (parent && parent->cardType == ECard_badBox) {
                    // The upper bound grows with the stage: 7 at stage 302, 25 at stage 320. A
                    // draw above 16 is thrown away and drawn again between 5 and 11, so high
                    // stages do not give ever stronger monsters.
                    int n = BattleFuncion::GetRandom(3, CurrentStage - 295);
                    if (n > 16)
                        n = BattleFuncion::GetRandom(5, 11);
                    card->ReSetAtt(n);
                }
                break;
            case ECard_goodBox:
                card = std::make_shared<BoxGood>(*this, pos);
                break;
            case ECard_cure_addHP:
                card = std::make_shared<Cure>(*this, pos);
                break;
            case ECard_poison_decHP:
                card = std::make_shared<poison>(*this, pos);
                if (CurrentStage <= 302)
                    card->Att -= 1;
                break;
            case ECard_gold:
                card = std::make_shared<Gold>(*this, pos);
                if (parent && parent->cardType == ECard_monster) {
                    // Adds half the monster's full strength, rounded down, to the card's own
                    // value: a MaxAtt of 7 adds 3, plus the monster's gebulinJinbinum.
                    card->Att +=
                        parent->MaxAtt / 2 + static_cast<Monster*>(parent)->gebulinJinbinum;
                }
                break;
            case ECard_weapon:
                card = std::make_shared<Weapon>(*this, id, pos);
                break;
            case ECard_zhadan:
                card = std::make_shared<Zhadan>(*this, pos);
                break;
            case ECard_hongbaoshi:
                card = std::make_shared<Hongbaoshi>(*this, pos);
                if (parent && parent->cardType == ECard_gold) {
                    // Twice the value of the gold card it replaces: 4 becomes 8.
                    card->Att = 2 * parent->Att;
                } else if (parent && parent->cardType == ECard_monster) {
                    const int base = BattleFuncion::GetRandom(5, parent->MaxAtt);
                    card->ReSetAtt(base + BattleFuncion::GetRandom(2, 4));
                }
                break;
            default:
                eng::Log::Error("ChangeCard: no card of kind " + std::to_string(type));
                card = std::make_shared<NullCald>(*this, pos);
                break;
        }
    } catch (const std::invalid_argument&) {
        // A missing monster row: an empty card keeps the board whole.
        card = std::make_shared<NullCald>(*this, pos);
    }
    // Zeroed only now, because the cases above work out the new card's value from the parent's.
    if (parent)
        parent->Att = 0;
    card->RefreshInfo();
    card->BoxOpenEffect();
    cardList.push_back(card);
    return card;
}

// Looks for neighbouring gold cards within one row and turns the whole run when it is three or
// longer. Gold at 1, 2, 3 and 4 turns all four and adds 4 to hongbaoshiNum; gold at 4, 5 and 6
// turns none, as 6 starts the back row.
bool BattleLogic::CheckChangeGold() {
    // Most boards hold too few gold cards for a run of three: no need to lay them out.
    int golds = 0;
    for (const auto& card : cardList)
        golds += card->cardType == ECard_gold ? 1 : 0;
    if (golds < 3)
        return false;
    bool turned = false;
    // A row holds at most five cards; turning one only schedules its change.
    std::array<Gold*, 5> run{};
    std::size_t inRun = 0;
    auto close = [&] {
        if (inRun >= 3) {
            for (std::size_t i = 0; i < inRun; ++i) {
                ++hongbaoshiNum;
                run[i]->ChangHongbaoshi();
            }
            turned = true;
        }
        inRun = 0;
    };
    const std::array<CardBase*, 11> at = CardsByPos();
    for (int pos = 1; pos <= 10; ++pos) {
        CardBase* card = at[static_cast<std::size_t>(pos)];
        if (card && card->cardType == ECard_gold)
            run[inRun++] = static_cast<Gold*>(card);
        else
            close();
        // Closing at each row's end keeps a run from crossing rows and from outgrowing the five
        // slots of `run`.
        if (pos == 5 || pos == 10)
            close();
    }
    return turned;
}

// Books the gold with the player; the run's own `gold` is not touched here but in ChangeGold, on
// the gold event. Without a parent there is no place for a coin to fly from, so none is shown.
void BattleLogic::ADDGold(int num, bool bgold, CardBase* parent) {
    if (bgold && HeroSkillType() == EHSkill_GoldDouble)
        num *= 2;
    if (parent)
        presenter_->FlyCoin(parent->cardType == ECard_hongbaoshi, GetCardPosition(parent->Pos),
                            0.4f);
    Player().AddGold(num);
}

void BattleLogic::ChangeGold(const EventParam& b) {
    ++changes_;
    // The event must carry exactly a std::int32_t, an amount to add rather than a total; any other
    // type gives null and is ignored.
    const auto* added = std::any_cast<std::int32_t>(&b);
    if (!added)
        return;
    gold += *added;
    // The label waits for the last of a burst of changes, as a timer scheduled again does.
    if (ownClock_) {
        if (Shown()) {
            CancelDelay(goldLabelDelay_);
            goldLabelDelay_ = After(0.3f, [this] { presenter_->ShowGold(gold); });
        }
    } else {
        Timers().Init();
        Timers().Schedule(0.3f, TimerTickCallback(this, &BattleLogic::OnGoldLabelTimer), true);
    }
    // Announces at most one unlock per change, the first in list order. If gold goes from 90 to
    // 110 past heroes at 100 and 105, the second waits for the next change. The break is also
    // needed because erase invalidates the iterator.
    for (auto it = UnLockList.begin(); it != UnLockList.end(); ++it) {
        if ((*it)->lockvalue1 <= gold) {
            presenter_->ShowTopTip("[00ff00]" + (*it)->name + "[-] " +
                                   Language::GetLanguage(Tables(), Language::jiesuo));
            UnLockList.erase(it);
            break;
        }
    }
}

// Reads `gold` when it fires, so several gains in quick succession show as one redraw with their
// sum.
void BattleLogic::OnGoldLabelTimer(Timer& t) {
    Timers().Dispose(&t);
    presenter_->ShowGold(gold);
}

}  // namespace game
