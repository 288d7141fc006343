/*
 * Starts a run and deals its cards from the stage's tables. InitNewBattle resets the run, loads
 * the stage through InitSceneData, creates the hero and then deals positions 1 to 10.
 * CreateRandomCard chooses between a skill card, a monster and another card; CreateMonster and
 * CreateOtherCard make weighted picks and fall back on each other, with dealDepth_ bounding the
 * nesting. The picks look at the cards already in cardList, so each new card must be added before
 * the next is dealt. Xipai and NewRoom rearrange or replace the whole board during a run.
 */
#include <array>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "game/battle/BattleConfig.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/RunResume.h"
#include "game/player/GameData.h"
#include "game/player/RunJournal.h"
#include "game/resources/CueList.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"

namespace game {
namespace {

// An entry missing from a shorter list reads as 0, so table columns of unequal length need no
// check of their own. A weight of 0 is skipped and a cap of 0 means no cap.
int At(const std::vector<std::int32_t>& list, std::size_t i) {
    return i < list.size() ? list[i] : 0;
}

int Draw(int lo, int hi) {
    return BattleFuncion::GetRandom(lo, hi);
}

// Deals nested deeper than this end in a plain gold card, so no table can recurse for ever.
constexpr int kMaxDealDepth = 16;

// Counts one dealing call for as long as its scope lasts. The destructor takes the count back on
// any return or exception, so dealDepth_ is 0 again once the outermost call is done.
struct DepthGuard {
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    int& depth_;
};

}  // namespace

// The order matters: old timers and cards go first, then the stage tables and the hero are set up,
// as the deal reads both. Resets that the deal would disturb come after it.
void BattleLogic::InitNewBattle(ERunClock clock) {
    // A screen run may be kept for resuming; a run of the rules alone never is.
    if (clock == ERunClock::Timers)
        RunResume::Started(*this);
    ++changes_;
    ++runId_;
    // Done before anything new is scheduled, or it would drop the new run's delays as well.
    DisposeRunTimers();
    ownClock_ = clock == ERunClock::Own;
    // Cards of an earlier run leave the screen; its pending delays were dropped above.
    presenter_->ClearCards();
    cardList.clear();
    runBooked_ = false;
    presenter_->ClearSkillIcons();

    InitSceneData();
    RunJournal::Current().Begin(CurrentStage, bMovieRevive);
    GameData& player = Player();
    heroID = player.BattleHeroID;
    // The first deal reads the hero's ability and the run's card count: a fresh run deals for
    // its own hero from a count of 0, never from what the previous run left, so a seed replays.
    if (!bMovieRevive) {
        CreateCardNum = 0;
        CardSkillIndex = 0;
    }
    hero = std::make_unique<BHero>(*this);

    // Each card joins the list at once, so the limits on monsters, weapons and gates count the
    // cards dealt before it. The balancing in CreateRandomCard needs seven cards and so starts
    // with the eighth.
    for (int pos = 1; pos <= 10; ++pos) {
        CardPtr card = CreateRandomCard(pos);
        card->BornEffect(0.2f);
        cardList.push_back(std::move(card));
    }
    // The opening deal has advanced this counter; clearing it makes the wait for the next skill
    // card start after the opening board.
    CardSkillIndex = 0;
    hongbaoshiNum = 0;
    heroSkillCDDecNum = 0;

    // The board takes no choice until a timer sets EBattle_choice; SellWeaponClick, for one,
    // returns before then.
    battleState = EBattle_null;
    if (player.TeachID != 0) {
        After(1.0f, [this] { ChangeState(EBattle_choice); });
    } else {
        // The tutorial is opened at 1.0 s and started at 1.5 s, and the first choice waits for the
        // start.
        After(1.0f, [this] { presenter_->OpenTeach(); });
        After(1.5f, [this] {
            presenter_->StartTeach();
            ChangeState(EBattle_choice);
        });
    }
    lastClickCard.reset();
    ClickCard.reset();
    CheckSellWeapon();
    presenter_->ShowGold(0);
    ListenForGold();
    heroPos = 3;
    InitSkill();
    presenter_->ClearSpareWeapons();
    weaponitemList.clear();
    presenter_->PlayMusic(cue::sound::battle_music, 0.6f, true);

    if (bMovieRevive) {
        presenter_->ShowGold(gold);
        // The ids are copied and the list emptied because AddCardSkill is called again for each of
        // them, after the icons were cleared above. Looping over CardSkillList itself while adding
        // to it would not be valid.
        const std::vector<int> held = CardSkillList;
        CardSkillList.clear();
        for (int id : held)
            AddCardSkill(id, nullptr);
        After(0.5f, [this] {
            presenter_->PopWord(Language::GetLanguage(Tables(), Language::jixutiaozhan), "#00ff00");
        });
    } else {
        gold = 0;
        CardSkillList.clear();
        player.Level += 1;
        // Growth of monster values is counted from the cards dealt after the opening board. A
        // revived run skips this and keeps its count.
        CreateCardNum = 0;
        CheckUnlock();
        // Stages 307 to 312 map to tips 0 to 5, so stage 309 shows tip 2.
        if (CurrentStage >= 307 && CurrentStage <= 312) {
            const std::string tip = Language::GetStageTip(Tables(), CurrentStage - 307);
            if (!tip.empty())
                presenter_->ShowTopTip(tip);
        }
    }
    // Fresh and revived runs both get the hero's starting skill cards. This stands after the
    // branches above because each of them clears CardSkillList.
    switch (HeroSkillType()) {
        case EHSkill_penghuo:
            AddCardSkill(516, nullptr);
            break;
        case EHSkill_fangshi:
            AddCardSkill(517, nullptr);
            AddCardSkill(517, nullptr);
            break;
        case EHSkill_GoldDouble:
            AddCardSkill(520, nullptr);
            AddCardSkill(520, nullptr);
            break;
        default:
            break;
    }
    HideChoiceTip();
}

// Loads the deal's rhythm and weights. A stage without a scene row uses row 1; with neither,
// sceneConfig stays null and both totals 0, and CreateMonster and CreateOtherCard then deal gold.
void BattleLogic::InitSceneData() {
    const DataManager& data = Tables();
    const HeroConfig* stage = data.GetHeroConfig(CurrentStage);
    dealRhythm = DealRhythm::FromRow(stage ? stage->att_value : std::vector<std::int32_t>{});
    sceneConfig = data.GetSceneConfig(CurrentStage);
    if (!sceneConfig)
        sceneConfig = data.GetSceneConfig(1);
    OtherTotleWight = 0;
    MonsterTotleWight = 0;
    if (!sceneConfig) {
        eng::Log::Error("InitSceneData: no SceneConfig row for stage " +
                        std::to_string(CurrentStage) + " nor row 1");
        return;
    }
    // The totals must skip the same entries as the weighted picks do. With ids 500, 0, 505 and
    // weights 30, 50, 20 the total is 50, not 100; counting the unusable entry would let a draw
    // run past the end of the list.
    for (std::size_t i = 0; i < sceneConfig->other_ids.size(); ++i)
        if (At(sceneConfig->other_ids, i) >= 1 && At(sceneConfig->other_pct, i) >= 1)
            OtherTotleWight += At(sceneConfig->other_pct, i);
    for (std::size_t i = 0; i < sceneConfig->monster_ids.size(); ++i)
        if (At(sceneConfig->monster_ids, i) >= 1 && At(sceneConfig->monster_pct, i) >= 1)
            MonsterTotleWight += At(sceneConfig->monster_pct, i);
}

// A monster of value 1 or less does not count as strong, so beaten and very weak ones leave the
// balance alone.
int BattleLogic::StrongMonsterNum() const {
    int count = 0;
    for (const auto& card : cardList)
        if (card->cardType == ECard_monster && card->Att > 1)
            ++count;
    return count;
}

// Uses the same threshold, so a monster with value 1 does not fill its kind's cap.
int BattleLogic::GetMonsterNum(int id) const {
    int count = 0;
    for (const auto& card : cardList)
        if (card->cardType == ECard_monster && card->Att > 1 && card->ID == id)
            ++count;
    return count;
}

// Tries in turn a due skill card, a correction of the board's balance and the stage's ordinary
// split. The order of the tests also fixes how many random draws are taken, so changing it changes
// what a seed deals.
BattleLogic::CardPtr BattleLogic::CreateRandomCard(int pos) {
    DepthGuard guard(dealDepth_);
    ++CardSkillIndex;
    ++CreateCardNum;
    if (dealDepth_ > kMaxDealDepth)
        return std::make_shared<Gold>(*this, pos);
    // With cardSkillEvery at 10, the tenth call since the last reset deals a skill card. Nested
    // calls count too.
    if (CardSkillIndex >= dealRhythm.cardSkillEvery) {
        CardSkillIndex = 0;
        return std::make_shared<CardSkill>(*this, Draw(516, 520), pos);
    }
    if (cardList.size() >= 7) {
        const int strong = StrongMonsterNum();
        // With few strong monsters a monster is likely, with many another card. The chance is
        // drawn only when the count fits, and a failed draw falls through to the ordinary split.
        if (strong <= dealRhythm.fewStrong && Draw(0, 100) <= dealRhythm.balanceChance)
            return CreateMonster(pos);
        if (strong >= dealRhythm.manyStrong && Draw(0, 100) <= dealRhythm.balanceChance)
            return CreateOtherCard(pos);
    }
    const int r = Draw(0, 100);
    // Despite its name, this value is used as the share of other cards: at 60, a draw of 59 deals
    // another card and a draw of 60 a monster.
    const int otherPct = sceneConfig ? sceneConfig->monster_totle_pct : 0;
    return r < otherPct ? CreateOtherCard(pos) : CreateMonster(pos);
}

BattleLogic::CardPtr BattleLogic::CreateMonster(int pos) {
    DepthGuard guard(dealDepth_);
    if (dealDepth_ > kMaxDealDepth || !sceneConfig)
        return std::make_shared<Gold>(*this, pos);
    const auto& ids = sceneConfig->monster_ids;
    const auto& pct = sceneConfig->monster_pct;
    // Each try may end in a kind that is at its cap or cannot be built. Bounding the tries keeps a
    // stage whose monsters are all at their caps from looping for ever.
    for (int tries = 0; tries < kMaxMonsterTries; ++tries) {
        if (StrongMonsterNum() >= dealRhythm.strongCap && Draw(0, 100) <= dealRhythm.balanceChance)
            return CreateOtherCard(pos);
        // Weighted pick: the weights are taken off the draw until it is 0 or less. With weights
        // 30, 50, 20, a draw of 45 leaves 15 and then -35, so the second is chosen; a draw of 30
        // chooses the first.
        int a = Draw(0, MonsterTotleWight);
        std::size_t chosen = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (At(ids, i) < 1 || At(pct, i) < 1)
                continue;
            a -= At(pct, i);
            if (a <= 0) {
                chosen = i;
                break;
            }
        }
        const int id = At(ids, chosen);
        const int cap = At(sceneConfig->monster_num_max, chosen);
        if (cap >= 1 && GetMonsterNum(id) >= cap)
            continue;
        int hi = At(sceneConfig->monsteratt_max, chosen);
        // Only the upper limit grows with the cards dealt, and only for kinds whose limit has
        // reached growFrom; the lower limit stays as in the table.
        if (hi >= dealRhythm.growFrom)
            hi += dealRhythm.Growth(CreateCardNum);
        std::shared_ptr<Monster> monster;
        try {
            monster = std::make_shared<Monster>(*this, id, pos);
        } catch (const std::invalid_argument&) {
            // A row that the Monster constructor rejects costs one try, and another kind is drawn.
            continue;
        }
        monster->ReSetAtt(Draw(At(sceneConfig->monsteratt_min, chosen), hi));
        monster->RefreshInfo();
        return monster;
    }
    eng::Log::Warning("CreateMonster: no monster may be dealt on stage " +
                      std::to_string(CurrentStage) + " after " + std::to_string(kMaxMonsterTries) +
                      " tries; dealing another card");
    return CreateOtherCard(pos);
}

BattleLogic::CardPtr BattleLogic::CreateOtherCard(int pos) {
    DepthGuard guard(dealDepth_);
    if (dealDepth_ > kMaxDealDepth || !sceneConfig)
        return std::make_shared<Gold>(*this, pos);
    // Some heroes have a small extra chance of a certain weapon before the stage's weights are
    // asked. These cards return at once and skip the value draw at the end of the index overload.
    switch (HeroSkillType()) {
        case EHSkill_Cike:
            if (Draw(0, 100) <= 5)
                return std::make_shared<Weapon>(*this, 406, pos);
            break;
        case EHSkill_Daozei:
        case EHSkill_lieren:
            if (Draw(0, 100) <= 4)
                return std::make_shared<Weapon>(*this, 409, pos);
            break;
        default:
            break;
    }
    // The same countdown as in CreateMonster, with OtherTotleWight as its range.
    int a = Draw(0, OtherTotleWight);
    const auto& ids = sceneConfig->other_ids;
    const auto& pct = sceneConfig->other_pct;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (At(ids, i) < 1 || At(pct, i) < 1)
            continue;
        a -= At(pct, i);
        if (a <= 0)
            return CreateOtherCard(static_cast<int>(i), pos);
    }
    // Reached when the stage has no usable entry, for instance when each weight is 0. The depth
    // guard stops CreateMonster and this method from calling each other without end.
    eng::Log::Error("CreateOtherCard  null");
    return CreateMonster(pos);
}

// Builds the card for one entry of the stage's other_ids and draws its value from the same entry's
// limits. The caller must have checked sceneConfig. Branches that return early hand out a card
// without that draw.
BattleLogic::CardPtr BattleLogic::CreateOtherCard(int index, int pos) {
    const auto i = static_cast<std::size_t>(index);
    const int id = At(sceneConfig->other_ids, i);
    CardPtr card;
    switch (id) {
        case 500:
            card = std::make_shared<BoxGood>(*this, pos);
            break;
        case 501:
            card = std::make_shared<BoxBad>(*this, pos);
            break;
        case 502:
            card = std::make_shared<Cure>(*this, pos);
            break;
        case 503:
        case 504:
            card = std::make_shared<poison>(*this, pos);
            break;
        case 505:
            card = std::make_shared<Gold>(*this, pos);
            break;
        case 506:
            card = std::make_shared<Jianci>(*this, pos);
            break;
        case 507:
            card = std::make_shared<Penhuoqi>(*this, pos);
            break;
        case 508:
            card = std::make_shared<Xianjin>(*this, pos);
            break;
        case 509:
            card = std::make_shared<Zhadan>(*this, pos);
            break;
        case 510:
            // Inside BattleLogic the plain name Xipai means the member function, so the card class
            // needs its namespace.
            card = std::make_shared<game::Xipai>(*this, pos);
            break;
        case 511:
            // The board holds at most one gate from this deal; while one is there, a cure is dealt
            // in its place.
            for (const auto& other : cardList)
                if (other->cardType == ECard_chuansongmen)
                    return std::make_shared<Cure>(*this, pos);
            card = std::make_shared<ChuanSongMen>(*this, pos);
            break;
        case 512:
            card = std::make_shared<JinKuang>(*this, pos);
            break;
        case 513:
            card = std::make_shared<Zhayao>(*this, pos);
            break;
        default:
            if (id >= 400 && id <= 498) {
                int weapons = 0;
                for (const auto& other : cardList)
                    if (other->cardType == ECard_weapon)
                        ++weapons;
                // With three weapons on the board the whole choice is made again, which may lead
                // back here; the depth limit ends such a chain in gold.
                if (weapons >= 3)
                    return CreateRandomCard(pos);
                card = std::make_shared<Weapon>(*this, id, pos);
            } else if (id >= 516 && id <= 520) {
                card = std::make_shared<CardSkill>(*this, id, pos);
                // A skill card from the stage's weights also restarts the wait for the next
                // regular one.
                CardSkillIndex = 0;
            } else {
                return CreateMonster(pos);
            }
            break;
    }
    card->ReSetAtt(Draw(At(sceneConfig->other_min, i), At(sceneConfig->other_max, i)));
    card->RefreshInfo();
    return card;
}

void BattleLogic::CheckUnlock() {
    UnLockList.clear();
    const DataManager& data = Tables();
    GameData& player = Player();
    // The first hero, hero skill and stage in table order that this stage unlocks and the
    // player lacks, found in one pass over the rows; the player's lists are searched last.
    std::array<const HeroConfig*, 3> first{};
    for (const HeroConfig& row : data.AllConfigRows()) {
        if (row.locktype != EUnlockType_normal || row.lockvalue != CurrentStage)
            continue;
        if (!first[0] && DataManager::IsHeroId(row.id) && !player.GetHeroData(row.id))
            first[0] = &row;
        else if (!first[1] && DataManager::IsSkillId(row.id) && !player.GetSkillData(row.id))
            first[1] = &row;
        else if (!first[2] && DataManager::IsStageId(row.id) && !player.GetStageData(row.id))
            first[2] = &row;
    }
    // The list holds at most three pointers to table rows, in the order hero, skill, stage; the
    // rows stay owned by the tables.
    for (const HeroConfig* row : first)
        if (row)
            UnLockList.push_back(row);
}

// Shuffles the board in two steps: the first effect plays, then 0.25 s later the positions are
// exchanged and the second effect follows. The callback captures only this, not the card that set
// it off.
void BattleLogic::Xipai(CardBase&) {
    for (const auto& card : cardList)
        card->XipaiEffect1();
    ChangeState(EBattle_Xipai);
    After(0.25f, [this] {
        for (int n = 0; n < 15; ++n) {
            const auto a = static_cast<std::size_t>(Draw(0, 9));
            const auto b = static_cast<std::size_t>(Draw(0, 9));
            // Exchanging two positions keeps each one taken by exactly one card. If entries 2 and
            // 7 hold positions 3 and 8, they hold 8 and 3 afterwards. Equal picks, or picks beyond
            // a shorter list, are skipped.
            if (a != b && a < cardList.size() && b < cardList.size())
                std::swap(cardList[a]->Pos, cardList[b]->Pos);
        }
        for (const auto& card : cardList)
            card->XipaiEffect2();
    });
}

// Replaces the whole board with one themed room. The cards are built directly, without
// CreateRandomCard, so the counters for skill cards and growth do not move.
void BattleLogic::NewRoom(CardBase&) {
    for (const auto& card : cardList)
        card->XipaiEffect1();
    ChangeState(EBattle_Xipai);
    After(0.25f, [this] {
        // The old cards are finished before the list lets go of them, and the list is emptied
        // before new cards take the same positions.
        for (const auto& card : cardList) {
            card->Att = 0;
            card->finish();
        }
        cardList.clear();
        const int r = Draw(0, 4);
        // Both arrays are indexed by r. Entry 0 belongs to the room of good boxes, which needs no
        // monster id; a draw outside 1 to 3 gives that room as well, so a 4 has the same result as
        // a 0.
        static constexpr int kRoomMonsters[] = {0, 600, 617, 601};
        static constexpr const char* kRoomWords[] = {"宝藏房", "蝙蝠洞", "蜘蛛洞", "野猪洞"};
        for (int pos = 1; pos <= 10; ++pos) {
            CardPtr card;
            if (r >= 1 && r <= 3) {
                try {
                    card = std::make_shared<Monster>(*this, kRoomMonsters[r], pos);
                    card->ReSetAtt(Draw(2, 6));
                } catch (const std::invalid_argument&) {
                    // If the monster's row cannot be used, a good box takes the place, so the room
                    // still has ten cards.
                    card = std::make_shared<BoxGood>(*this, pos);
                }
            } else {
                card = std::make_shared<BoxGood>(*this, pos);
            }
            card->BornEffect(0.01f);
            cardList.push_back(std::move(card));
        }
        presenter_->PopWord(kRoomWords[(r >= 1 && r <= 3) ? r : 0], "#00ff00");
        for (const auto& card : cardList)
            card->XipaiEffect2();
    });
}

}  // namespace game
