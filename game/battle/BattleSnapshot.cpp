/*
 * Copies the rules' state of a run out of BattleLogic into plain values and hands such a copy back
 * to it. TakeSnapshot reads the run, hero, board, skills and random source, using Of for each
 * card, whether on the board, in hand or spare. Cards are noted by position instead of by pointer,
 * so two snapshots can be compared by value. Going back is left entirely to BattleLogic::Restore.
 */
#include "game/battle/BattleSnapshot.h"

#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"
#include "game/tables/TableTypes.h"

namespace game {
namespace {

// Copies the common fields first, then those of the card's own class. Fields of other kinds keep
// their defaults, so they cannot make two equal cards differ.
CardSnapshot Of(const CardBase& card) {
    CardSnapshot s;
    s.kind = card.cardType;
    s.id = card.ID;
    s.rowId = card.rowId;
    s.pos = card.Pos;
    s.att = card.Att;
    s.maxAtt = card.MaxAtt;
    s.cd = card.CD;
    s.face = card.faceType;
    s.out = card.outType;
    s.weaponAttack = card.bWeaponAttack;
    s.replacing = card.bReplacing;
    s.toGem = card.bChangHongbaoshi;
    s.picture = card.Picture();
    // Each kind is made by exactly one class, so the kind names the class.
    switch (card.cardType) {
        case ECard_monster: {
            const auto& m = static_cast<const Monster&>(card);
            s.monsterType = m.monsterType;
            s.state = m.State;
            s.lastAtt = m.lastAtt;
            s.stolenGold = m.gebulinJinbinum;
            s.firstPoison = m.bfirstPoison;
            s.spiderShown = m.bShowzhizhu;
            break;
        }
        case ECard_weapon:
            s.weaponType = static_cast<const Weapon&>(card).WeaponType;
            break;
        case ECard_xianjing:
            s.open = static_cast<const Xianjin&>(card).Bshow;
            break;
        case ECard_Skill:
            s.skillId = static_cast<const CardSkill&>(card).skillID;
            break;
        default:
            break;
    }
    return s;
}

}  // namespace

BattleSnapshot TakeSnapshot(const BattleLogic& logic) {
    BattleSnapshot s;
    s.stage = logic.CurrentStage;
    s.revived = logic.bMovieRevive;
    s.phase = logic.battleState;
    s.phaseSeconds = logic.effectTime;
    s.roundCheckDue = logic.broundCheck;
    s.booked = logic.RunBooked();
    s.gold = logic.gold;
    s.heroPos = logic.heroPos;
    s.heroId = logic.heroID;
    // Without a hero these fields keep their defaults, as the weapon does when none is in hand.
    if (const BHero* hero = logic.hero.get()) {
        s.heroAbility = hero->SkillType;
        s.hp = hero->HP;
        s.maxHp = hero->MaxHp;
        s.weaponAtt = hero->Att;
        s.heroState = hero->AiState;
        s.heroFirstPoison = hero->bfirstPoison;
        s.heroTransformed = hero->BBianshen;
        if (hero->weapon) {
            s.hasWeapon = true;
            s.weapon = Of(*hero->weapon);
        }
    }
    for (const WeaponItem& item : logic.weaponitemList) {
        if (item.weapon)
            s.spares.push_back(Of(*item.weapon));
        s.spareAtt.push_back(item.Att);
    }
    // Goes by position, not in the order of cardList, which changes when a card is replaced and
    // added at the end.
    for (int pos = 1; pos <= 10; ++pos)
        if (const CardBase* card = logic.GetCardBase(pos))
            s.board.push_back(Of(*card));
    s.cardSkills = logic.CardSkillList;
    for (const auto& skill : logic.BattleSkillList)
        s.heroSkills.push_back({.id = skill->ID,
                                .type = skill->SkillType,
                                .power = skill->power,
                                .maxCd = skill->MAXCD,
                                .cd = skill->CD});
    s.waitingTap = logic.lastClickCard ? logic.lastClickCard->Pos : 0;
    // Searches the board instead of reading ClickCard directly: a card already removed is not
    // found, and lastTaken stays 0.
    for (const auto& card : logic.cardList)
        if (card == logic.ClickCard)
            s.lastTaken = card->Pos;
    s.dealt = logic.CreateCardNum;
    s.gems = logic.hongbaoshiNum;
    s.cardSkillIndex = logic.CardSkillIndex;
    s.skillChargeCut = logic.heroSkillCDDecNum;
    for (const HeroConfig* row : logic.UnLockList)
        s.unlocksDue.push_back(row ? row->id : 0);
    // Copies the generator's state, so draws made from the copy continue where the run stood.
    s.random = BattleFuncion::Generator();
    return s;
}

void RestoreSnapshot(BattleLogic& logic, const BattleSnapshot& snapshot) {
    logic.Restore(snapshot);
}

}  // namespace game
