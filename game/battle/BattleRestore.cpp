/*
 * Puts a saved run back into the rules in place of the one they held. Restore ends the old run,
 * then makes the hero, weapons, board cards and skills afresh and writes the saved values over
 * them. A card takes two steps: MakeCard chooses its class by the saved kind, then Apply copies
 * the saved fields onto it. Timers are dropped and the random generator is set only after all
 * objects exist, so that building them does not disturb the restored run.
 */
#include <memory>
#include <stdexcept>

#include "game/battle/BattleConfig.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/BattleSnapshot.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"
#include "game/player/GameData.h"
#include "game/tables/DataManager.h"

namespace game {
namespace {

// A card of the kind; its drawn values are overwritten from the snapshot.
std::shared_ptr<CardBase> MakeCard(BattleLogic& logic, const CardSnapshot& s) {
    // Only monsters, weapons and card skills need an id to be built; the other kinds get theirs
    // from Apply.
    switch (s.kind) {
        case ECard_monster:
            return std::make_shared<Monster>(logic, s.id, s.pos);
        case ECard_goodBox:
            return std::make_shared<BoxGood>(logic, s.pos);
        case ECard_badBox:
            return std::make_shared<BoxBad>(logic, s.pos);
        case ECard_cure_addHP:
            return std::make_shared<Cure>(logic, s.pos);
        case ECard_poison_decHP:
            return std::make_shared<poison>(logic, s.pos);
        case ECard_gold:
            return std::make_shared<Gold>(logic, s.pos);
        case ECard_weapon:
            return std::make_shared<Weapon>(logic, s.id, s.pos);
        case ECard_jianci:
            return std::make_shared<Jianci>(logic, s.pos);
        case ECard_penhuo:
            return std::make_shared<Penhuoqi>(logic, s.pos);
        case ECard_xianjing:
            return std::make_shared<Xianjin>(logic, s.pos);
        case ECard_zhadan:
            return std::make_shared<Zhadan>(logic, s.pos);
        case ECard_hongbaoshi:
            return std::make_shared<Hongbaoshi>(logic, s.pos);
        case ECard_zhayao:
            return std::make_shared<Zhayao>(logic, s.pos);
        case ECard_xipai:
            return std::make_shared<game::Xipai>(logic, s.pos);
        case ECard_chuansongmen:
            return std::make_shared<ChuanSongMen>(logic, s.pos);
        case ECard_Jinkuang:
            return std::make_shared<JinKuang>(logic, s.pos);
        case ECard_Skill:
            return std::make_shared<CardSkill>(logic, s.skillId, s.pos);
        // A kind with no case of its own becomes an empty card at the same position.
        default:
            return std::make_shared<NullCald>(logic, s.pos);
    }
}

void Apply(CardBase& card, const CardSnapshot& s) {
    card.ID = s.id;
    card.rowId = s.rowId;
    card.Pos = s.pos;
    card.Att = s.att;
    card.MaxAtt = s.maxAtt;
    card.CD = s.cd;
    card.faceType = s.face;
    card.outType = s.out;
    card.bWeaponAttack = s.weaponAttack;
    card.bReplacing = s.replacing;
    card.bChangHongbaoshi = s.toGem;
    card.SetPicture(s.picture);
    card.ForgetRefresh();
    switch (s.kind) {
        case ECard_monster: {
            auto& m = static_cast<Monster&>(card);
            m.monsterType = s.monsterType;
            m.State = s.state;
            m.lastAtt = s.lastAtt;
            m.gebulinJinbinum = s.stolenGold;
            m.bfirstPoison = s.firstPoison;
            m.bShowzhizhu = s.spiderShown;
            break;
        }
        case ECard_weapon:
            static_cast<Weapon&>(card).WeaponType = s.weaponType;
            break;
        case ECard_xianjing:
            static_cast<Xianjin&>(card).Bshow = s.open;
            break;
        case ECard_Skill:
            static_cast<CardSkill&>(card).skillID = s.skillId;
            break;
        default:
            break;
    }
}

// A weapon off the board, in hand or spare: it is built without a position, takes the saved one in
// Apply, and is owned by the hero or the spare list instead of cardList.
std::shared_ptr<Weapon> HeldWeapon(BattleLogic& logic, const CardSnapshot& s) {
    auto weapon = std::make_shared<Weapon>(logic, s.id);
    Apply(*weapon, s);
    return weapon;
}

}  // namespace

void BattleLogic::Restore(const BattleSnapshot& s) {
    End();
    UseOwnClock(true);
    ++changes_;
    ++runId_;
    CurrentStage = s.stage;
    bMovieRevive = s.revived;
    // Called before the bulk of the saved values is written, so what it sets for them gives way to
    // the snapshot.
    InitSceneData();
    heroID = s.heroId;
    GameData& player = Player();
    player.BattleHeroID = s.heroId;
    heroSkillCDDecNum = s.skillChargeCut;

    hero = std::make_unique<BHero>(*this);
    hero->SkillType = s.heroAbility;
    hero->HP = s.hp;
    hero->MaxHp = s.maxHp;
    hero->AiState = s.heroState;
    hero->bfirstPoison = s.heroFirstPoison;
    hero->BBianshen = s.heroTransformed;
    hero->weapon = s.hasWeapon ? HeldWeapon(*this, s.weapon) : nullptr;
    hero->weaponmodel = s.hasWeapon ? s.weapon.picture : std::string();
    // Saved apart from the weapon card's own att, so the two may differ.
    hero->Att = s.weaponAtt;

    weaponitemList.clear();
    // The two lists are paired by index and the shorter one sets the count: 3 spares with 2 values
    // give 2 weapons.
    for (std::size_t i = 0; i < s.spares.size() && i < s.spareAtt.size(); ++i)
        weaponitemList.push_back(
            WeaponItem{.Att = s.spareAtt[i], .weapon = HeldWeapon(*this, s.spares[i])});

    cardList.clear();
    lastClickCard.reset();
    ClickCard.reset();
    for (const CardSnapshot& card : s.board) {
        CardPtr made;
        try {
            made = MakeCard(*this, card);
        } catch (const std::invalid_argument&) {
            made = std::make_shared<NullCald>(*this, card.pos);
        }
        Apply(*made, card);
        // The snapshot names the tapped and the last taken card by position. If no card has that
        // position, the pointer stays empty from the resets above.
        if (card.pos == s.waitingTap)
            lastClickCard = made;
        if (card.pos == s.lastTaken)
            ClickCard = made;
        // Must come after the two checks above, as the move leaves made empty.
        cardList.push_back(std::move(made));
    }

    CardSkillList = s.cardSkills;
    BattleSkillList.clear();
    for (const HeroSkillSnapshot& skill : s.heroSkills) {
        // The size before the push, so the first skill gets 0 and each index matches its place in
        // BattleSkillList.
        const int index = static_cast<int>(BattleSkillList.size());
        auto made = std::make_unique<BattleSkill>(*this, index, skill.id);
        made->SkillType = skill.type;
        made->power = skill.power;
        made->MAXCD = skill.maxCd;
        made->CD = skill.cd;
        BattleSkillList.push_back(std::move(made));
    }
    UnLockList.clear();
    // Saved as ids and looked up again as table rows; an id without a row is dropped.
    for (int id : s.unlocksDue)
        if (const HeroConfig* row = Tables().GetHeroConfig(id))
            UnLockList.push_back(row);

    gold = s.gold;
    heroPos = s.heroPos;
    CreateCardNum = s.dealt;
    hongbaoshiNum = s.gems;
    CardSkillIndex = s.cardSkillIndex;
    // Assigned directly instead of through ChangeState, so the phase is resumed with its saved
    // timer and not entered a second time.
    battleState = s.phase;
    effectTime = s.phaseSeconds;
    broundCheck = s.roundCheckDue;
    runBooked_ = s.booked;
    // The cards' own first checks were done in the run the snapshot comes from.
    DisposeRunTimers();
    ListenForGold();
    // Last, so random numbers drawn while the cards were built do not shift the saved sequence.
    BattleFuncion::SetGenerator(s.random);
}

}  // namespace game
