/*
 * Settles blows between the hero and a monster, and keeps the hero's weapon, spare weapons and
 * death in step with them. FightMonster sends the blow through WeaponAttack, which may splash to
 * nearby cards, or takes it out of the hero's health through DecHeroHp. hero->Att is the value
 * left in the weapon in hand; once it is used up, tiejiangWeaponCheck drops the weapon and may
 * draw a spare through ChangeWeapon. When a weapon is put in hand or sold, CheckSellWeapon redraws
 * the sell area and lets the spiders react.
 */
#include <memory>
#include <string>
#include <string_view>

#include "game/battle/BattleConfig.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/Monster.h"
#include "game/battle/RunResume.h"
#include "game/battle/Weapon.h"
#include "game/player/GameData.h"
#include "game/player/RunJournal.h"
#include "game/resources/CueList.h"

namespace game {

bool BattleLogic::ShieldInHand() const {
    return hero && hero->weapon && hero->weapon->WeaponType == EWeaponType_dunpai;
}

void BattleLogic::BreakShield() {
    hero->Att = 0;
    tiejiangWeaponCheck();
}

// A hero with no weapon value left pays with health. With HP 5 against Att 7 he loses 5, not 7;
// with HP 5 against Att 5 the second branch runs, DecHeroHp reports his death, and the monster
// keeps its Att and no kill is counted.
void BattleLogic::FightMonster(Monster& m) {
    if (hero->Att != 0) {
        WeaponAttack(m);
    } else if (hero->HP < m.Att) {
        DecHeroHp(hero->HP);
    } else if (!DecHeroHp(m.Att)) {
        m.Att = 0;
        m.AttackEffect();
        if (m.monsterType == EMType_kill_poison)
            hero->ChangeZhongdu();
        Player().AddKillMonster();
        presenter_->PlaySound(cue::sound::hero_hit(heroID));
    }
    m.RefreshInfo();
    CheckSellWeapon();
}

// The shared_ptr copy keeps the weapon alive to the end of the blow, whatever happens to
// hero->weapon meanwhile.
void BattleLogic::WeaponAttack(Monster& m) {
    std::shared_ptr<Weapon> weapon = hero->weapon;
    if (!weapon) {
        hero->Att = 0;
        return;
    }
    const EWeaponType type = weapon->WeaponType;
    // A shield cancels the monster outright whatever the two values are: 2 against 9 uses up both.
    // This path returns before the effects, the splash and the kill count.
    if (type == EWeaponType_dunpai) {
        m.Att = 0;
        hero->Att = 0;
        tiejiangWeaponCheck();
        return;
    }
    // The amount is worked out before DecWeaponAtt lowers the weapon's value, and the same number
    // then drives the healing, the hit and the splash.
    const int num = m.GetWeaponAttackNum(*weapon);
    hero->DecWeaponAtt(num);
    if (type == EWeaponType_jian_xixue && num >= 1) {
        hero->ChangeHp(num);
        presenter_->PlayHeroEffect(cue::effect::heal, 2.0f);
    }
    if (type == EWeaponType_magic_red)
        presenter_->PlayHeroEffect(cue::effect::red_trail, 2.0f);
    else if (type == EWeaponType_magic_posion)
        presenter_->PlayHeroEffect(cue::effect::green_trail, 2.0f);
    else if (type == EWeaponType_magic_blue)
        presenter_->PlayHeroEffect(cue::effect::blue_trail, 2.0f);
    if (m.WeaponAttack(*weapon, num))
        weapon->ShowAttackEffeect(m);
    if (m.Att <= 0)
        Player().AddKillMonster();
    if (IsStaff(type))
        presenter_->PlaySound(cue::sound::staff_hit);
    else if (type == EWeaponType_hongbaoshi)
        presenter_->PlaySound(cue::sound::hammer_hit);
    else if (type == EWeaponType_gongjian)
        presenter_->PlaySound(cue::sound::bow_hit);
    else
        presenter_->PlaySound(cue::sound::sword_hit);
    // A blow of 0 has nothing to splash and used up nothing, so the weapon needs no check.
    if (num == 0)
        return;
    if (IsStaff(type))
        StaffSplash(m, num);
    if (HeroSkillType() == EHSkill_baozha_jianshe && IsSword(type))
        SwordSplash(m, num);
    // This comes after both splashes because it may reset hero->weapon, which StaffSplash and
    // HitMonster dereference.
    tiejiangWeaponCheck();
}

// The target must be a monster card, as the cast is unchecked; both splash methods test cardType
// first. A weapon must still be in hand.
void BattleLogic::HitMonster(CardBase& target, int num) {
    auto& monster = static_cast<Monster&>(target);
    monster.WeaponAttack(*hero->weapon, num);
    hero->weapon->ShowAttackEffeect(monster);
    if (monster.Att == 0)
        Player().AddKillMonster();
}

// A staff's blow carries on to the card five positions further, so a hit at 3 reaches 8. What it
// does there depends on the card's kind; kinds not listed are left alone.
void BattleLogic::StaffSplash(Monster& m, int num) {
    CardBase* behind = GetCardBase(m.Pos + 5);
    if (!behind)
        return;
    const EWeaponType staff = hero->weapon->WeaponType;
    const bool fireImmune = HeroSkillType() == EHSkill_penghuo;
    switch (behind->cardType) {
        case ECard_cure_addHP:
        case ECard_poison_decHP:
        case ECard_gold:
        case ECard_hongbaoshi:
            // A hero with this skill spares the four kinds above, while the hazards below lose
            // value for him too.
            if (fireImmune)
                return;
            [[fallthrough]];
        case ECard_jianci:
        case ECard_penhuo:
        case ECard_xianjing:
        case ECard_zhadan:
        case ECard_zhayao:
            behind->Att -= num;
            behind->bWeaponAttack = true;
            hero->weapon->ShowAttackEffeect(*behind);
            return;
        case ECard_monster:
            HitMonster(*behind, num);
            return;
        case ECard_weapon: {
            const EWeaponType kind = static_cast<Weapon&>(*behind).WeaponType;
            const bool fireFeeds = staff == EWeaponType_magic_red &&
                                   (kind == EWeaponType_jian_huo || kind == EWeaponType_magic_red);
            const bool iceFeeds = staff == EWeaponType_magic_blue &&
                                  (kind == EWeaponType_jian_bing || kind == EWeaponType_magic_blue);
            // Feeding is tested before the hero's immunity, so it works for every hero. With num
            // 3, a red staff raises a jian_huo weapon from 4 to 7; a blue staff lowers it to 1, or
            // leaves it at 4 if the hero is immune.
            if (fireFeeds || iceFeeds) {
                behind->Att += num;
                behind->RefreshInfo();
                presenter_->PlayCardEffect(
                    *behind, fireFeeds ? cue::effect::red_absorb : cue::effect::blue_absorb, 1.0f);
            } else if (!fireImmune) {
                behind->Att -= num;
                behind->RefreshInfo();
                hero->weapon->ShowAttackEffeect(*behind);
            }
            return;
        }
        default:
            return;
    }
}

void BattleLogic::SwordSplash(Monster& m, int num) {
    // Position 0 stands for no neighbour. A monster at 3 passes the blow to 4 and 2, one at 1 only
    // to 2, and one at 5 only to 4.
    for (int side : {m.Pos <= 4 ? m.Pos + 1 : 0, m.Pos >= 2 ? m.Pos - 1 : 0}) {
        CardBase* card = side ? GetCardBase(side) : nullptr;
        if (card && card->cardType == ECard_monster)
            HitMonster(*card, num);
    }
}

// Returns true when the loss ended the run, so callers can skip what only a living hero does. With
// bpoison set, a loss that would kill leaves the hero at 1 HP.
bool BattleLogic::DecHeroHp(int num, bool bpoison) {
    hero->ChangeHp(-num);
    if (bpoison && hero->HP <= 0) {
        hero->HP = 1;
        hero->RefreshInfo();
    }
    if (hero->HP > 0)
        return false;
    // The journal note needs the state in which the hero died, so it is read before ChangeState
    // moves on to the end.
    if (battleState == EBattle_card_round_check)
        RunJournal::Current().DiedAtTurnEnd();
    ChangeState(EBattle_end);
    // Dropping an earlier pending end keeps RunLost from being scheduled twice if the hero is hurt
    // again.
    CancelDelay(endDelay_);
    endDelay_ = After(1.8f, [this] {
        presenter_->RunLost(gold);
        After(0.3f, [this] { BattleEnd(); });
    });
    return true;
}

void BattleLogic::AddHeroHp(int num) {
    hero->ChangeHp(num);
}

void BattleLogic::AddHeroWeapon(std::shared_ptr<Weapon> w) {
    const bool shield = w->WeaponType == EWeaponType_dunpai;
    // A TieJiang hero who is already armed stores the new weapon as a spare while fewer than two
    // are held. Shields skip this and the comparison below, and go straight into the hand.
    if (HeroSkillType() == EHSkill_TieJiang && weaponitemList.size() <= 1 && !shield &&
        hero->weapon && hero->Att > 0) {
        AddWeapon(std::move(w));
        ChangeState(EBattle_choice_effect);
        return;
    }
    if (!shield && hero->Att > 0) {
        const bool huntersBow =
            HeroSkillType() == EHSkill_lieren && w->WeaponType == EWeaponType_gongjian;
        // The doubling counts only for this comparison. Against 5 in hand, a bow of 3 counts as 6
        // and is taken by a lieren hero, while others refuse it; equal values are taken.
        const int value = huntersBow ? 2 * w->Att : w->Att;
        if (value < hero->Att) {
            hero->ShowAttEffect();
            return;
        }
    }
    hero->ShowWeapon(std::move(w));
    CheckSellWeapon();
}

// Keeps at most two spares; with two held, the weapon is not stored. Its value and picture are
// read before the pointer is moved into the item.
void BattleLogic::AddWeapon(std::shared_ptr<Weapon> w) {
    if (weaponitemList.size() >= 2)
        return;
    WeaponItem item;
    item.Att = w->Att;
    presenter_->AddSpareWeapon(item.Att, w->Picture());
    item.weapon = std::move(w);
    weaponitemList.push_back(std::move(item));
}

void BattleLogic::ChangeWeapon(std::size_t index) {
    ++changes_;
    if (index >= weaponitemList.size())
        return;
    // The item is copied before the erase, which also frees the place that the weapon in hand may
    // need.
    WeaponItem item = weaponitemList[index];
    weaponitemList.erase(weaponitemList.begin() + static_cast<std::ptrdiff_t>(index));
    presenter_->RemoveSpareWeapon(static_cast<int>(index));
    item.weapon->Att = item.Att;
    // AddWeapon stores the weapon's own Att, so the value left in hand is written back first. With
    // spares 4 and 6 and 3 in hand, index 0 puts 4 in hand and leaves 6 and 3. A shield or a
    // used-up weapon is not kept.
    if (hero->Att != 0 && hero->weapon && !ShieldInHand()) {
        hero->weapon->Att = hero->Att;
        AddWeapon(hero->weapon);
    }
    hero->ShowWeapon(item.weapon);
    CheckSellWeapon();
}

void BattleLogic::tiejiangWeaponCheck() {
    if (hero->Att > 0)
        return;
    // The old weapon goes before a spare is drawn, so ChangeWeapon finds nothing to put back.
    hero->weapon.reset();
    if (HeroSkillType() == EHSkill_TieJiang && !weaponitemList.empty())
        ChangeWeapon(0);
}

void BattleLogic::CheckSellWeapon() {
    const bool armed = hero && hero->Att > 0;
    // A view: the choice of a string and an empty one would copy the picture's name each time.
    presenter_->RefreshSellArea(armed,
                                armed ? std::string_view(hero->weaponmodel) : std::string_view(),
                                armed ? hero->Att : 0);
    // Spiders hide in their webs while the hero is armed.
    // By index: a spider's check changes only the spider.
    for (std::size_t i = 0; i < cardList.size(); ++i)
        if (cardList[i]->cardType == ECard_monster)
            static_cast<Monster&>(*cardList[i]).CheckEquip();
}

void BattleLogic::SellWeaponClick() {
    ++changes_;
    if (battleState != EBattle_choice || !hero)
        return;
    RunResume::Input(*this, RunInput::Kind::Sell, 0);
    // The value is read before ShowWeapon(nullptr) empties the hand; it pays the gold and, for a
    // jian_normal weapon, heals by the same amount.
    const int value = hero->Att;
    ADDGold(value, false, nullptr);
    if (hero->weapon && hero->weapon->WeaponType == EWeaponType_jian_normal) {
        hero->ChangeHp(value);
        presenter_->PlayHeroEffect(cue::effect::heal, 2.0f);
    }
    presenter_->PlaySound(cue::sound::coin);
    presenter_->FlyCoinFromSellArea(0.6f);
    hero->ShowWeapon(nullptr);
    CheckSellWeapon();
    if (HeroSkillType() == EHSkill_TieJiang && !weaponitemList.empty())
        ChangeWeapon(0);
    effectTime = 0.25f;
    // Leaving EBattle_choice makes further clicks return at the check above until the board waits
    // for a choice again.
    battleState = EBattle_choice_effect;
}

}  // namespace game
