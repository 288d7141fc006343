/*
 * Turns a skill row and the player's level of it into a power and a charge counter, and fires the
 * skill when the counter runs out. BattleLogic::ChangeBattleSkillCD feeds DecCD, which calls
 * PlaySkill at 0; the effect then works through BattleLogic, and what the player sees goes through
 * the presenter. CD ties these together: above 0 it is the charge still needed, at 0 the skill has
 * fired or stands armed.
 */
#include "game/battle/BattleSkill.h"

#include <algorithm>
#include <memory>

#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/Weapon.h"
#include "game/player/GameData.h"
#include "game/resources/CueList.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"

namespace game {
namespace {

// A row too short, or no row at all, reads as 0 instead of running past the end of the list.
int At(const std::vector<std::int32_t>& list, std::size_t i) {
    return i < list.size() ? list[i] : 0;
}

}  // namespace

BattleSkill::BattleSkill(BattleLogic& logic, int place, int id)
    : ID(id), index(place), logic_(logic) {
    const HeroConfig* row = logic_.Tables().GetSkillConfig(id);
    const SkillData* data = logic_.Player().GetSkillData(id);
    const int level = data ? data->Level : 1;
    std::vector<std::int32_t> values;
    if (row) {
        SkillType = static_cast<EBattleSkillType>(row->skill_type);
        values = row->att_value;
        logic_.Presenter().AddSkillIcon(index, id, row->icon);
    }
    // Each level and the run's charge cut lower the need: a row value of 10 at level 3 with a cut
    // of 2 gives 10 - 3 - 2 + 1 = 6. InitSkill must have set heroSkillCDDecNum before this runs.
    MAXCD = At(values, 1) - level - logic_.heroSkillCDDecNum + 1;
    // A skill needing no charge would fire on every gain of gold; one charge is the least.
    if (MAXCD < 1)
        MAXCD = 1;
    CD = MAXCD;
    power = At(values, 0) + level - 1;
    ShowCD(std::to_string(CD));
    if (SkillType == EBSkillType_DecSkillCD)
        logic_.Presenter().HideSkillCharge(index);
}

void BattleSkill::ShowCD(std::string text) {
    logic_.Presenter().ShowSkillCharge(index, text);
}

std::string BattleSkill::TipText() const {
    const HeroConfig* row = logic_.Tables().GetSkillConfig(ID);
    // Appends rather than chained literals: GCC 12 warns falsely on "literal" + string in Release.
    std::string text = "[FFBD00][";
    text += row ? row->name : std::string();
    text += "]:[ffffff]";
    text += row ? row->desc : std::string();
    text += "\n";
    text += Language::GetLanguage(logic_.Tables(), Language::liliang);
    text += ":";
    text += std::to_string(power);
    if (SkillType != EBSkillType_DecSkillCD) {
        text += "\n";
        text += Language::GetLanguage(logic_.Tables(), Language::nengliang);
        text += ":";
        text += std::to_string(MAXCD);
    }
    text += "\n";
    text += Language::GetLanguage(logic_.Tables(), Language::skilltip);
    return text;
}

void BattleSkill::SKillCilck() {
    logic_.Presenter().OpenTip(TipText());
}

void BattleSkill::DecCD(int num) {
    // Charge that arrives at 0 is lost until Reinit. CD is already 0 when PlaySkill runs, so a
    // gain made by the effect itself cannot fire the skill twice.
    if (CD == 0)
        return;
    CD -= num;
    if (CD <= 0) {
        CD = 0;
        ShowCD("0");
        PlaySkill();
        // The potion skill stays at 0 until PotionBlast recharges it. The others refill after 0.3
        // seconds, and overshoot is not carried over: a CD of 2 less 5 still restarts at MAXCD.
        if (SkillType != EBSkillType_yaoshuiBaozhao) {
            logic_.After(0.3f, [this] { Reinit(); });
        }
        ShowCD("");
    } else {
        ShowCD(std::to_string(CD));
    }
    logic_.Presenter().PulseSkillCharge(index);
}

void BattleSkill::Reinit() {
    CD = MAXCD;
    ShowCD(std::to_string(CD));
}

void BattleSkill::ClearEffect() {
    logic_.Presenter().ClearSkillEffects(index);
}

void BattleSkill::SendToHero(const char* flying, const char* landing) {
    // The landing starts 0.05 seconds before the flight ends. `landing` is kept as a bare pointer
    // until then, so it must point to text that outlives this call, such as a constant.
    logic_.Presenter().SendEffect(flying, index, nullptr, 0.3f);
    logic_.After(0.25f, [this, landing] { logic_.Presenter().PlayHeroEffect(landing, 2.0f); });
}

void BattleSkill::AddRandomWeapon(const int* rows, int count) {
    const int row = rows[BattleFuncion::GetRandom(0, count - 1)];
    auto weapon = std::make_shared<Weapon>(logic_, row);
    weapon->ReSetAtt(power);
    logic_.AddHeroWeapon(std::move(weapon));
}

void BattleSkill::PlaySkill() {
    // This type works only through the cut that InitSkill takes from its row, so there is nothing
    // to play.
    if (SkillType == EBSkillType_DecSkillCD)
        return;
    BattleLogic& logic = logic_;
    logic.Presenter().PulseSkillIcon(index);
    switch (SkillType) {
        case EBSkillType_addHp:
            logic.AddHeroHp(power);
            SendToHero(cue::effect::skill_heal, cue::effect::heal);
            break;
        case EBSkillType_decmonsterHp:
            logic.DecAllMonsterHP(*this);
            break;
        case EBSkillType_addWeaponPower:
            // Needs a weapon in hand with durability left, and not a dunpai. The cap is twice the
            // hero's full health: with MaxHp 10, an Att of 17 and a power of 5 give 20, not 22.
            if (BHero* hero = logic.hero.get(); hero && hero->weapon && hero->Att > 0 &&
                                                hero->weapon->WeaponType != EWeaponType_dunpai) {
                hero->Att = std::min(hero->Att + power, 2 * hero->MaxHp);
                hero->RefreshInfo();
            }
            SendToHero(cue::effect::skill_weapon_attack, cue::effect::skill_weapon_attack_hit);
            break;
        case EBSkillType_AddGoodItem:
            logic.AddGoodItemAtt(power);
            break;
        case EBSkillType_yaoshuiBaozhao:
            // Only shows that the skill is armed; the damage waits for a long press on a potion.
            logic.Presenter().PlaySkillEffect(index, cue::effect::potion_spin, 0);
            break;
        case EBSkillType_AddWeapon: {
            static constexpr int rows[] = {400, 405, 407, 408};
            AddRandomWeapon(rows, 4);
            SendToHero(cue::effect::skill_weapon, cue::effect::skill_weapon_hit);
            break;
        }
        case EBSkillType_AddWeapon2: {
            static constexpr int rows[] = {401, 402, 403};
            AddRandomWeapon(rows, 3);
            SendToHero(cue::effect::skill_weapon, cue::effect::skill_weapon_hit);
            break;
        }
        case EBSkillType_AddGold: {
            logic.ADDGold(power, false, nullptr);
            logic.Presenter().FlyCoinFromSkill(index, 0.2f);
            break;
        }
        default:
            break;
    }
}

}  // namespace game
