#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/Singleton.h"
#include "game/battle/BHero.h"
#include "game/battle/BattleEnums.h"
#include "game/battle/BattlePresenter.h"
#include "game/battle/BattleSkill.h"
#include "game/battle/CardBase.h"
#include "game/battle/DealRhythm.h"
#include "game/battle/DelayAction.h"
#include "game/battle/Weapon.h"
#include "game/core/EventBase.h"
#include "game/core/Timer.h"

namespace eng {
class Node;
}

namespace game {

class DataManager;
class TimerManager;
class GameData;
class HeroConfig;
class SceneConfig;
struct HeroData;
class Monster;
struct BattleSnapshot;

// The battle controller: the board, the hero, dealing and the phase machine of a turn.
class BattleLogic : public Singleton<BattleLogic> {
  public:
    using CardPtr = std::shared_ptr<CardBase>;
    // CreateMonster gives up after this many capped draws and deals a non-monster card.
    static constexpr int kMaxMonsterTries = 32;

    BattleLogic();
    ~BattleLogic() override;

    // The screen's presenter; a silent one until set. Not owned.
    void SetPresenter(BattlePresenter* presenter);
    BattlePresenter& Presenter() const { return *presenter_; }
    // A presenter was set: what the rules show is seen. Delays that would only show something
    // are not made for a run nobody sees.
    bool Shown() const { return presenter_ != &silent_; }

    // The tables and the player's data the rules read: handed in, never looked up by a rule.
    // Until set, those loaded by the game.
    void SetSources(const DataManager* tables, GameData* player);
    const DataManager& Tables() const;
    GameData& Player() const;

    // How a run's time passes: by Step on the rules' own clock (the battle screen, the rules
    // alone, the fast bot), or with the timer service's timing (a resume given up with no screen).
    enum class ERunClock { Own, Timers };
    // Starts a run (or a revive) on CurrentStage. A run on the timer service may be kept for
    // resuming; the battle screen keeps its own-clock run itself.
    void InitNewBattle(ERunClock clock = ERunClock::Own);
    // A run with no scene on the own clock going on from `snapshot` (see RestoreSnapshot).
    void Restore(const BattleSnapshot& snapshot);
    void InitSceneData();
    CardPtr CreateRandomCard(int pos);
    CardPtr CreateMonster(int pos);
    CardPtr CreateOtherCard(int pos);
    CardPtr CreateOtherCard(int index, int pos);
    int GetMonsterNum(int id) const;
    int StrongMonsterNum() const;
    void CheckUnlock();
    void Xipai(CardBase& card);
    void NewRoom(CardBase& card);

    void ChangeState(EBattleState state);
    // The phase timer, one frame of engine time, for a run on the timer service (a run on its own
    // clock ends its phases in Step); the screen calls it after the timer service.
    void Tick();
    // Runs the rules on their own clock instead of the timer service and engine time: no timer
    // is scheduled and the run moves only by Step. A run takes the clock it is started with. A
    // change drops the pending delays.
    void UseOwnClock(bool own);
    bool OwnClock() const { return ownClock_; }
    // One frame of `dt` seconds on the rules' own clock: the delays, then the phase timer, as
    // the timer service and Tick do in a frame of the screen. Nothing for a run on the timers.
    void Step(float dt);
    // Moves the own clock over the frames of `dt`, up to `most`, before the first in which Step
    // would fire a delay or end the phase timer, exactly as stepping them would move it (no
    // delay or phase acts in them); answers how many. 0 for a run not on the own clock.
    int SkipQuietFrames(float dt, int most);
    // The seconds the own clock has run, over every run of these rules.
    double ClockSeconds() const { return ownSeconds_; }
    // No delay of the run is pending.
    bool Idle() const { return delays_.empty(); }
    // Game seconds until Step next acts (a delay due or the phase timer ending), for a frame
    // loop that leaves out quiet frames; nothing when neither waits.
    std::optional<float> DueWithin() const;
    void CardClickAt(int pos);
    void DoHeroChoice(int pos);
    void ShowChoiceTip();
    void HideChoiceTip();
    CardPtr ChangeCard(int pos, ECardType type, CardBase* parent = nullptr, int id = 0);
    bool CheckChangeGold();
    bool CanWalkTo(int pos) const;

    void WeaponAttack(Monster& m);
    bool DecHeroHp(int num, bool bpoison = false);
    void AddHeroHp(int num);
    void AddHeroWeapon(std::shared_ptr<Weapon> w);
    void AddWeapon(std::shared_ptr<Weapon> w);
    // Takes up the spare at `index` of weaponitemList.
    void ChangeWeapon(std::size_t index);
    void tiejiangWeaponCheck();
    void CheckSellWeapon();
    void SellWeaponClick();
    void ADDGold(int num, bool bgold, CardBase* parent);
    void ChangeGold(const EventParam& b);

    void PenHuoqiCheck(CardBase& huo);
    void ShowPenhuoqiEffect(CardBase& huo);
    void penhuoEffect(CardBase& huo, int face);
    void ZhaDanCheck(CardBase& zha);
    void ZhaYaoCheck(CardBase& yao);
    void PenhuoqiChcek(CardBase& src, int checkpos, bool bpenhuoqi);
    void HeroShakeEffect();
    void ShakeEffect(CardBase& card, float time);

    CardBase* GetSideMonster(int pos) const;
    CardBase* GetSideGoldCard(int pos) const;
    void JingjiKuangbao();

    // Hero skills: built from the player's selection at each run start, charged by gold.
    void InitSkill();
    void ChangeBattleSkillCD(int num);
    // A tap on hero skill `index` of BattleSkillList: its tip.
    void SkillClick(int index);
    void DecAllMonsterHP(BattleSkill& skill);
    void AddGoodItemAtt(int num);
    void baozhao(CardBase* card1, int attack);
    // The first charged potion-blast skill, or null.
    BattleSkill* ArmedPotionBlast() const;
    // A press held on the card at `pos`: a potion blast, or the card info panel.
    void LangPressAt(int pos);
    // Card skills: at most 3 held, played from their icons in the choice phase.
    void AddCardSkill(int id, CardBase* skillcard);
    // A tap on the icon of card skill `id`: played in the choice phase when it is held.
    void PlayCardSkill(int id);
    // Plays the held card skill `id` as a tap on its icon does; false when none is held.
    bool PlayCardSkillId(int id);

    // The end of a run: giving up, booking the score, leaving the screen.
    void BackClick();
    void BattleEnd();
    void End();
    // Counts the rules acting (a phase change, a delay firing, a tap): a reader of the board
    // need not read it again while this stays the same.
    std::uint64_t Changes() const { return changes_; }
    // The run's score has been booked: the run is over.
    bool RunBooked() const { return runBooked_; }
    // Books the run's gold so far and saves, for an app losing focus mid-run.
    void CheckSave();

    CardBase* GetCardBase(int pos) const;
    // The card GetCardBase(pos) finds, for every position 1 to 10 at once (index 0 unused).
    std::array<CardBase*, 11> CardsByPos() const;
    CardPtr GetCardPtr(int pos) const;
    int HeroSkillType() const;
    // Runs `action` once after `seconds` of game time, with a timer's timing: on the first pass
    // of the timer service in which the frames since exceed `seconds`. The run's delays fire in
    // the order they were made whatever else the service runs, and die with the run. The
    // result cancels it earlier.
    std::uint64_t After(float seconds, DelayAction action);
    void CancelDelay(std::uint64_t delay);

    // The run's hero; its record is looked up by id when booked (the hero list may grow).
    int heroID = 0;
    // The player's record of the run's hero, or null.
    HeroData* HeroRecord() const;
    int hongbaoshiNum = 0;
    int heroSkillCDDecNum = 0;
    bool bMovieRevive = false;
    int CardSkillIndex = 0;
    int CreateCardNum = 0;
    // The stage's dealing rhythm, from its row.
    DealRhythm dealRhythm;
    std::vector<const HeroConfig*> UnLockList;
    std::vector<WeaponItem> weaponitemList;
    int CurrentStage = 1;
    int gold = 0;
    EBattleState battleState = EBattle_choice;
    std::unique_ptr<BHero> hero;
    int heroPos = 3;
    const SceneConfig* sceneConfig = nullptr;
    int OtherTotleWight = 10;
    int MonsterTotleWight = 10;
    std::vector<CardPtr> cardList;
    int choiceIndex = 0;
    CardPtr lastClickCard;
    float effectTime = 1.0f;
    bool broundCheck = false;
    CardPtr ClickCard;
    bool penhuoqiHaveChangCard = false;
    static constexpr std::array<int, 4> faceangle1{0, -90, -180, 90};
    std::vector<int> CardSkillList;
    std::vector<std::unique_ptr<BattleSkill>> BattleSkillList;

    // The one way to the app's timer service and event bus: a run on its own clock schedules no
    // timer, and no rule looks either up itself.
    TimerManager& Timers() const;
    bool HasTimers() const;

  private:
    // RemoveUsedUpCards' copy of the board, kept to make none on every check.
    std::vector<CardBase*> boardScratch_;
    // The cards it took off, held until it ends.
    std::vector<CardPtr> takenOffScratch_;
    // RoundCheck's copy of the board, likewise.
    std::vector<CardPtr> roundScratch_;
    void ListenForGold();
    void StopListeningForGold();
    void EnterChoice();
    void CardCheck();
    // Takes used-up cards off the board, moving the card behind forward; true when any went.
    bool RemoveUsedUpCards();
    void RoundCheck();
    void CarryOutWaitingTap();
    bool ThiefCanTake(const CardBase& card) const;
    bool BowInHand() const;
    void ApplyCardRule(CardBase& card);
    void FightMonster(Monster& m);
    void TakeItemOrHazard(CardBase& card);
    void StaffSplash(Monster& m, int num);
    void SwordSplash(Monster& m, int num);
    void HitMonster(CardBase& target, int num);
    void BreakShield();
    bool ShieldInHand() const;
    void OnTipTimer(Timer& t);
    void OnGoldLabelTimer(Timer& t);
    void RedrawLowHealth();
    void PotionBlast(CardBase& potion, BattleSkill& skill);
    void PlayCardSkillEffect(int id);
    void SetEffectPhase(float seconds);
    // Every delay of the run; disposed when the run ends or a new one starts.
    void DisposeRunTimers();
    void ReplaceBySkill(const CardPtr& card, const char* effect, ECardType into);

    BattlePresenter* presenter_;
    NullBattlePresenter silent_;
    const DataManager* tables_ = nullptr;
    GameData* player_ = nullptr;
    struct Delay {
        std::uint64_t id = 0;
        float seconds = 0;
        float elapsed = 0;
        // The timer pass running when it was made, which it misses; 0 when none was.
        std::uint64_t madeInPass = 0;
        // A delay made after its run ended (by a step of that run) never acts on the next one.
        int runId = 0;
        DelayAction action;
    };
    void OnClock(Timer& t);
    void AdvanceDelays(float dt, std::uint64_t pass);
    void TickPhase(float dt);
    // The phases that end on the phase timer.
    static bool TimedPhase(EBattleState state);
    void TellFrameDemand() const;
    bool InClockPass() const;
    std::uint64_t ClockPass() const;
    std::vector<Delay> delays_;
    bool ownClock_ = false;
    // The own clock's passes, counted as the timer service counts its own.
    std::uint64_t ownPass_ = 0;
    bool inOwnPass_ = false;
    double ownSeconds_ = 0;
    std::uint64_t nextDelay_ = 1;
    std::uint64_t changes_ = 0;
    // The death's end sequence; further damage starts it again.
    std::uint64_t endDelay_ = 0;
    // The choice tip's hiding and the gold label's redraw; shown again, each starts over.
    std::uint64_t tipDelay_ = 0;
    std::uint64_t goldLabelDelay_ = 0;
    int runId_ = 0;
    // The run's score is booked once, whether it ends by death or by giving up.
    bool runBooked_ = false;
    int dealDepth_ = 0;
};

}  // namespace game
