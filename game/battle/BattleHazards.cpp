/*
 * Resolves item and hazard cards the hero takes, and the damage that fire and explosions do to
 * cards nearby. A card's Att is its strength: the handlers use it for healing, gold or damage and
 * then mostly set it to 0 to spend the card. The fire and blast handlers deal with the hero first,
 * then or before that pass card positions to PenhuoqiChcek, which raises penhuoqiHaveChangCard
 * when a card it hit is dead. A shield in hand is broken in place of losing health where a handler
 * tests for one.
 */
#include <algorithm>
#include <vector>

#include "game/battle/BattleLogic.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"
#include "game/player/GameData.h"
#include "game/resources/CueList.h"

namespace game {

void BattleLogic::TakeItemOrHazard(CardBase& card) {
    const int value = card.Att;
    const int ability = HeroSkillType();
    switch (card.cardType) {
        case ECard_cure_addHP:
            hero->ChangeHp(value);
            presenter_->PlayHeroEffect(cue::effect::heal, 1.0f);
            card.Att = 0;
            hero->AiState = AState_noraml;
            presenter_->PlaySound(cue::sound::potion);
            break;
        case ECard_poison_decHP:
            // This ability replaces the poison damage altogether: without a sword in hand the card
            // is spent with no effect on health or Att.
            if (ability == EHSkill_Cike) {
                if (hero->weapon && IsSword(hero->weapon->WeaponType)) {
                    // A sword at 0 stays at 0. Otherwise the gain is capped at twice MaxHp: with
                    // MaxHp 5, Att 7 and poison 4, the result is 10, not 11.
                    if (hero->Att > 0)
                        hero->Att = std::min(hero->Att + value, 2 * hero->MaxHp);
                    hero->ShowAttEffect();
                }
            } else if (ability == EHSkill_fangshi) {
                hero->ChangeHp(value);
                presenter_->PlayHeroEffect(cue::effect::heal, 1.0f);
            } else {
                DecHeroHp(value, true);
                presenter_->PlayHeroEffect(cue::effect::poison_hit, 1.0f);
            }
            presenter_->PlaySound(cue::sound::potion);
            card.Att = 0;
            break;
        case ECard_gold:
            ADDGold(value, true, &card);
            ChangeBattleSkillCD(1);
            card.Att = 0;
            presenter_->PlaySound(cue::sound::coin);
            break;
        case ECard_hongbaoshi:
            ADDGold(value, false, &card);
            ChangeBattleSkillCD(3);
            card.Att = 0;
            presenter_->PlaySound(cue::sound::gem);
            break;
        case ECard_Jinkuang:
            // Att is not cleared here, unlike in the other cases; what is left of the card is up
            // to Kaicai.
            static_cast<JinKuang&>(card).Kaicai();
            break;
        case ECard_jianci:
            // The shield is tested before direction and ability, so one in hand is used up
            // whichever way the card points.
            if (ShieldInHand())
                BreakShield();
            else if (static_cast<Jianci&>(card).PointsAtHero() && ability != EHSkill_jianci)
                DecHeroHp(value);
            card.Att = 0;
            break;
        case ECard_xianjing:
            if (static_cast<Xianjin&>(card).Bshow && ability != EHSkill_jianci)
                DecHeroHp(value);
            card.Att = 0;
            break;
        default:
            card.Att = 0;
            break;
    }
}

void BattleLogic::PenHuoqiCheck(CardBase& huo) {
    // Cleared before any hit, so after the calls below the flag speaks for this firing alone.
    penhuoqiHaveChangCard = false;
    ShowPenhuoqiEffect(huo);
    const bool vertical = huo.faceType == EFace_down || huo.faceType == EFace_up;
    if (huo.Pos == heroPos) {
        if (ShieldInHand()) {
            BreakShield();
        } else if (vertical && HeroSkillType() != EHSkill_penghuo) {
            DecHeroHp(huo.Att);
            HeroShakeEffect();
        }
    }
    // Fire leaves from two opposite sides, so a vertical card reaches one position in the other
    // row and a horizontal one reaches both neighbours in its own row.
    if (vertical) {
        PenhuoqiChcek(huo, Across(huo.Pos), true);
    } else {
        PenhuoqiChcek(huo, LeftOf(huo.Pos), true);
        PenhuoqiChcek(huo, RightOf(huo.Pos), true);
    }
    // Must follow the hits, because PenhuoqiChcek takes the damage from this card's Att.
    huo.Att = 0;
    ChangeState(EBattle_penhuoqi_effect_check);
}

void BattleLogic::ShowPenhuoqiEffect(CardBase& huo) {
    penhuoEffect(huo, huo.faceType);
    // Adding 2 modulo 4 gives the opposite face: 3 becomes 1.
    penhuoEffect(huo, (huo.faceType + 2) % 4);
}

void BattleLogic::penhuoEffect(CardBase& huo, int face) {
    presenter_->PlayEffectAt(cue::effect::fire_jet, GetCardPosition(huo.Pos), 1.0f,
                             static_cast<float>(faceangle1[static_cast<std::size_t>(face)]));
}

void BattleLogic::ZhaDanCheck(CardBase& zha) {
    presenter_->PlaySound(cue::sound::blast);
    if (zha.Pos == heroPos && HeroSkillType() != EHSkill_baozha_jianshe) {
        if (ShieldInHand()) {
            BreakShield();
        } else {
            DecHeroHp(zha.Att);
            HeroShakeEffect();
        }
    }
    const int p = zha.Pos;
    // The board is two rows, 1 to 5 above 6 to 10 in numbering, and only direct neighbours are
    // hit. Position 3 reaches 4, 8 and 2; position 5 reaches 10 and 4 but not 6, which starts the
    // other row.
    std::vector<int> targets;
    if (p == 1)
        targets = {2, 6};
    else if (p <= 4)
        targets = {p + 1, p + 5, p - 1};
    else if (p == 5)
        targets = {10, 4};
    else if (p == 6)
        targets = {1, 7};
    else if (p <= 9)
        targets = {p - 5, p + 1, p - 1};
    else
        targets = {5, 9};
    for (int target : targets)
        PenhuoqiChcek(zha, target, false);
    zha.Att = 0;
}

void BattleLogic::ZhaYaoCheck(CardBase& yao) {
    presenter_->PlaySound(cue::sound::blast);
    PenhuoqiChcek(yao, Across(yao.Pos), false);
    // Folds both rows onto columns 1 to 5, so a card at 8 gives 3 and hits the hero at 3 just as a
    // card at 3 does.
    const int column = yao.Pos <= 5 ? yao.Pos : yao.Pos - 5;
    if (column == heroPos && HeroSkillType() != EHSkill_baozha_jianshe) {
        if (ShieldInHand())
            BreakShield();
        else
            DecHeroHp(yao.Att);
        HeroShakeEffect();
    }
    yao.Att = 0;
}

void BattleLogic::PenhuoqiChcek(CardBase& src, int checkpos, bool bpenhuoqi) {
    // Position 0 stands for no target, and a position without a card is skipped as well.
    CardBase* card = checkpos ? GetCardBase(checkpos) : nullptr;
    if (!card)
        return;
    const int v = src.Att;
    switch (card->cardType) {
        case ECard_cure_addHP:
        case ECard_poison_decHP:
        case ECard_gold:
        case ECard_jianci:
        case ECard_penhuo:
        case ECard_xianjing:
        case ECard_zhadan:
        case ECard_hongbaoshi:
        case ECard_zhayao:
            // Not clamped, so 3 hit by 5 becomes -2. A hazard hit here only loses Att; it is not
            // set off from this method.
            card->Att -= v;
            card->bWeaponAttack = true;
            ShakeEffect(*card, 0.25f);
            break;
        case ECard_monster: {
            auto& monster = static_cast<Monster&>(*card);
            // Fire goes through the monster's own handler, while a blast takes the damage straight
            // off Att.
            if (bpenhuoqi)
                monster.PenhuoqiAttack(v);
            else
                monster.Att -= v;
            monster.bWeaponAttack = true;
            // Asked after the damage is applied, so a monster killed by this hit counts as the
            // player's kill.
            if (monster.Bdie())
                Player().AddKillMonster();
            ShakeEffect(monster, 0.25f);
            monster.AttackEffect();
            break;
        }
        case ECard_weapon: {
            ShakeEffect(*card, 0.25f);
            const EWeaponType kind = static_cast<Weapon&>(*card).WeaponType;
            // These two weapon kinds feed on fire: Att 4 hit by 3 becomes 7. A blast of 3 would
            // leave the same weapon at 1.
            if (bpenhuoqi && (kind == EWeaponType_jian_huo || kind == EWeaponType_magic_red)) {
                card->Att += v;
                card->bWeaponAttack = true;
                presenter_->PlayCardEffect(*card, cue::effect::red_absorb, 1.0f);
            } else {
                card->Att -= v;
                card->bWeaponAttack = true;
            }
            break;
        }
        default:
            // Other card types leave before the death test, so they cannot raise the flag.
            return;
    }
    // Only ever raised here, so one dead card among several targets is remembered.
    if (card->Bdie())
        penhuoqiHaveChangCard = true;
}

void BattleLogic::HeroShakeEffect() {
    presenter_->PlayHeroAnim(ECardAnim::Shake);
}

void BattleLogic::ShakeEffect(CardBase& card, float time) {
    presenter_->PlayCardAnim(card, ECardAnim::Shake, time);
}

}  // namespace game
