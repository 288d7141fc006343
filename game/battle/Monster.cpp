/*
 * Runs a monster card from its table row to the card it leaves behind. Att serves as its remaining
 * strength: hits, the poison and burning statuses and the per-round abilities all change it, and
 * RefreshInfo clamps it at 0, reports it and pulses the card when it differs from lastAtt. Neither
 * WeaponAttack nor PenhuoqiAttack calls RefreshInfo, so the shown value follows only once that is
 * called. What happened in life, such as gold taken or the kind of final hit, decides the
 * replacement in Changefinish.
 */
#include "game/battle/Monster.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/CardRules.h"
#include "game/battle/Weapon.h"
#include "game/resources/CueList.h"
#include "game/tables/DataManager.h"

namespace game {
namespace {

bool Weak(EMonsterType monster, EWeaponType weapon) {
    return (monster == EMType_bingyuansu && weapon == EWeaponType_magic_red) ||
           (monster == EMType_huoyuansu && weapon == EWeaponType_magic_blue);
}

}  // namespace

Monster::Monster(BattleLogic& logic, int id, int pos) : CardBase(logic, ECard_monster, pos) {
    const HeroConfig* row = logic.Tables().GetHeroConfig(id);
    if (!row) {
        eng::Log::Error("Monster HeroConfig null id=" + std::to_string(id));
        finish();
        throw std::invalid_argument("Monster HeroConfig null id=" + std::to_string(id));
    }
    ID = id;
    // Row 623 starts at 1 and skips this random draw, so it does not advance the sequence as other
    // rows do.
    Att = id == 623 ? 1 : BattleFuncion::GetRandom(5, 10);
    // Level with Att from the start, so the RefreshInfo below does not pulse a card that has only
    // just appeared.
    lastAtt = Att;
    monsterType = static_cast<EMonsterType>(row->skill_type);
    ApplyRow(row);
    ShowValueLabel(EValueLabel::Hp);
    if (monsterType == EMType_zhizhu) {
        std::string overlay = row->icon;
        // The 8 is the length of "_iconpkg": "x_iconpkg" becomes "xa_iconpkg". An icon without
        // that part is used unchanged.
        if (const auto at = overlay.rfind("_iconpkg"); at != std::string::npos)
            overlay.replace(at, 8, "a_iconpkg");
        Presenter().SetCardOverlay(*this, overlay);
        bShowzhizhu = true;
        // Not yet owned by a shared pointer here: the check finds the card on the board by its
        // serial, which a later card never shares, whatever its address.
        const std::uint64_t serial = Serial();
        // Only this monster can match the serial, which is why the downcast holds. If the card has
        // left the board by then, nothing happens.
        logic.After(0.25f, [serial, &logic] {
            for (const auto& card : logic.cardList)
                if (card->Serial() == serial)
                    static_cast<Monster&>(*card).CheckEquip();
        });
    }
    RefreshInfo();
    if (monsterType == EMType_bighp_poison)
        ChangeZhongdu();
}

// lastAtt is set along with the value because RefreshInfo pulses whenever the two differ.
void Monster::ReSetAtt(int num) {
    CardBase::ReSetAtt(num);
    lastAtt = num;
}

void Monster::RefreshInfo() {
    Att = std::max(Att, 0);
    const bool hiddenSpider = monsterType == EMType_zhizhu && !bShowzhizhu;
    // A hidden spider reports 0 while its real Att stays above it.
    ReportValue(hiddenSpider ? 0 : Att);
    if (lastAtt != Att) {
        lastAtt = Att;
        AttChangeEffect();
    }
    // A spider's shown value also turns on whether it is seen.
    quietAt_ = monsterType == EMType_zhizhu ? kNeverQuiet : Att;
}

void Monster::AttChangeEffect() {
    Presenter().PlayCardAnim(*this, ECardAnim::AttPulse, 0);
}

void Monster::AttackEffect() {
    Presenter().PlayCardAnim(*this, ECardAnim::HitFlash, 0);
}

int Monster::GetWeaponAttackNum(const Weapon& w) const {
    // A spider costs nothing to hit; WeaponAttack brings it down whatever the amount.
    if (monsterType == EMType_zhizhu)
        return 0;
    // Half the strength, rounded up: Att 7 costs 4.
    if (Weak(monsterType, w.WeaponType))
        return (Att + 1) / 2;
    // Without a hero the cost is 0. Otherwise the smaller side counts: hero 3 against monster 8
    // costs 3, and so does hero 8 against monster 3.
    const int heroAtt = Logic().hero ? Logic().hero->Att : 0;
    return std::min(heroAtt, Att);
}

bool Monster::WeaponAttack(const Weapon& w, int a) {
    bWeaponAttack = true;
    if (Weak(monsterType, w.WeaponType))
        Att -= 2 * a;
    // An absorbed hit adds to the monster and returns before the hit flash and the statuses, so it
    // can neither poison nor burn.
    if (AbsorbsWeapon(monsterType, w.WeaponType)) {
        Att += a;
        Presenter().PlayCardEffect(
            *this,
            monsterType == EMType_bingyuansu ? cue::effect::blue_absorb : cue::effect::red_absorb,
            1.0f);
        Logic().ShakeEffect(*this, 0.1f);
        return false;
    }
    // Set outright, not subtracted: GetWeaponAttackNum prices a spider at 0, and taking 0 away
    // would leave it standing.
    if (monsterType == EMType_zhizhu)
        Att = 0;
    else
        Att -= a;
    AttackEffect();
    // Only remembered here; Changefinish reads it and lets it override the monster's own type.
    if (w.WeaponType == EWeaponType_hongbaoshi && Att <= 0)
        bChangHongbaoshi = true;
    Logic().ShakeEffect(*this, 0.1f);
    Att = std::max(Att, 0);
    // EWeaponType_jian_du poisons whatever is left, while EWeaponType_magic_posion needs at least
    // 2 left after the hit.
    if (w.WeaponType == EWeaponType_jian_du ||
        (w.WeaponType == EWeaponType_magic_posion && Att >= 2))
        StartStatus(1, cue::effect::poisoned);
    if (w.WeaponType == EWeaponType_magic_red && monsterType == EMType_pahuo && Att >= 2)
        StartStatus(2, huoChixuEffect);
    return true;
}

// State 1 is poison and 2 is burning; one field holds both, so a new status replaces the old.
// Setting bfirstPoison again makes RoundEffect skip one round before the first loss.
void Monster::StartStatus(int state, const char* effect) {
    State = state;
    ClearEffect();
    bfirstPoison = true;
    Presenter().PlayCardEffect(*this, effect, 0);
}

// For an attacknum of 3, EMType_bingyuansu loses 6, EMType_huoyuansu gains 3 and the others lose
// 3. Att may go below 0 here and stays so until RefreshInfo clamps it.
void Monster::PenhuoqiAttack(int attacknum) {
    if (monsterType == EMType_bingyuansu) {
        bWeaponAttack = true;
        Att -= 2 * attacknum;
    } else if (monsterType == EMType_huoyuansu) {
        Att += attacknum;
        Presenter().PlayCardEffect(*this, cue::effect::red_absorb, 1.0f);
    } else {
        Att -= attacknum;
        bWeaponAttack = true;
        if (monsterType == EMType_pahuo && Att >= 1)
            StartStatus(2, huoChixuEffect);
    }
}

void Monster::ChangeZhongdu() {
    // Starting poison again would renew the skipped round and delay the next loss. A burning
    // monster does switch to poison.
    if (State == 1)
        return;
    StartStatus(1, cue::effect::poisoned);
}

// A spider already at 0 is left alone, since the armed branch would bring it back to 1. The
// overlay and RefreshInfo are touched only when visibility flips, so repeated calls with the hand
// unchanged show nothing new.
void Monster::CheckEquip() {
    if (monsterType != EMType_zhizhu || Att <= 0)
        return;
    const bool armed = Logic().hero && Logic().hero->Att > 0;
    if (!armed) {
        Att = lastAtt;
        if (bShowzhizhu)
            return;
        bShowzhizhu = true;
        Presenter().ShowCardOverlay(*this, true);
    } else {
        Att = 1;
        if (!bShowzhizhu)
            return;
        bShowzhizhu = false;
        Presenter().ShowCardOverlay(*this, false);
    }
    RefreshInfo();
}

// Returns whether the monster did something this round, by status loss or by ability. One with no
// strength left does nothing.
bool Monster::RoundEffect() {
    if (Att <= 0)
        return false;
    bool result = false;
    if (State == 1 || State == 2) {
        // The first round only uses up the flag. Poisoned at 3, a monster then goes to 2 and to 1,
        // where the status ends.
        if (bfirstPoison) {
            bfirstPoison = false;
        } else {
            --Att;
            AttackEffect();
            Presenter().PlayCardEffect(
                *this, State == 1 ? cue::effect::poison_hit : cue::effect::red_strike, 1.0f);
            if (Att == 1) {
                ClearEffect();
                State = 0;
            }
            RefreshInfo();
            result = true;
        }
    }
    // An ability that finds no neighbour to act on falls back to result, so a status loss is still
    // told.
    switch (monsterType) {
        case EMType_steal_gold:
            if (CardBase* goldCard = Logic().GetSideGoldCard(Pos)) {
                goldCard->Att -= 1;
                goldCard->RefreshInfo();
                // Counted for Changefinish, where the total picks the card left behind.
                ++gebulinJinbinum;
                // For a thief at position 7, gold at 12 gets the start effect and gold at 6 gets
                // the other one turned by 180 degrees.
                const bool behind = goldCard->Pos == Pos + 5;
                const bool left = goldCard->Pos == Pos - 1;
                Presenter().PlayEffectAt(
                    behind ? cue::effect::thief_steal_start : cue::effect::thief_steal,
                    GetCardPosition(goldCard->Pos), 1.0f, left ? 180.0f : 0.0f);
                return true;
            }
            return result;
        case EMType_addotherHp:
            if (CardBase* other = Logic().GetSideMonster(Pos)) {
                other->Att += 1;
                other->RefreshInfo();
                Presenter().PlayCardEffect(*other, cue::effect::heal, 2.0f);
                return true;
            }
            return result;
        case EMType_addselfHp:
            Att += 1;
            RefreshInfo();
            Presenter().PlayCardEffect(*this, cue::effect::heal, 2.0f);
            return true;
        default:
            return result;
    }
}

void Monster::Changefinish() {
    BattleLogic& logic = Logic();
    if (bChangHongbaoshi) {
        logic.ChangeCard(Pos, ECard_hongbaoshi);
    } else {
        switch (monsterType) {
            case EMType_callnormal:
                logic.ChangeCard(Pos, ECard_monster, nullptr, 615);
                break;
            case EMType_steal_gold:
                // Four thefts still leave gold; the fifth turns it into ECard_hongbaoshi.
                logic.ChangeCard(Pos, gebulinJinbinum < 5 ? ECard_gold : ECard_hongbaoshi, this);
                break;
            case EMType_Dun:
                // ChangeCard's result is tested because there may be no card to set to 1.
                if (auto card = logic.ChangeCard(Pos, ECard_weapon, nullptr, 410)) {
                    card->ReSetAtt(1);
                    card->RefreshInfo();
                }
                break;
            case EMType_die_boolm:
                logic.ChangeCard(Pos, ECard_zhadan);
                break;
            case EMType_die_cureHP:
                logic.ChangeCard(Pos, ECard_cure_addHP);
                break;
            case EMType_fenghuang:
                if (auto card = logic.ChangeCard(Pos, ECard_monster, nullptr, 621)) {
                    card->ReSetAtt(1);
                    card->RefreshInfo();
                }
                break;
            case EMType_fenghuangdan:
                logic.ChangeCard(Pos, ECard_monster, nullptr, 621);
                break;
            default:
                logic.ChangeCard(Pos, ECard_gold);
                break;
        }
    }
    // The replacement is requested first; this card finishes after the delay.
    FinishAfter(0.29f);
}

}  // namespace game
