/*
 * Keeps the hero's health, weapon value, poison and frenzy for one run and passes changes on to
 * the battle's Presenter. Att is the hero's own working copy of the weapon's value, so wear is
 * taken from it and not from the Weapon object. RoundEffect applies poison through ChangeHp first
 * and then judges frenzy by the health that is left.
 */
#include "game/battle/BHero.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/Weapon.h"
#include "game/player/GameData.h"
#include "game/resources/CueList.h"
#include "game/tables/DataManager.h"

namespace game {

BHero::BHero(BattleLogic& logic) : logic_(logic) {
    GameData& player = logic_.Player();
    hconfig = logic_.Tables().GetHeroConfig(player.BattleHeroID);
    heroID = player.BattleHeroID;
    const HeroData* owned = player.GetHeroData(heroID);
    if (!owned)
        eng::Log::Warning("BHero: the player does not own hero " + std::to_string(heroID));
    // A hero the player does not own gets a newly made record, so the battle can still be set up.
    const HeroData record = owned ? *owned : HeroData::Make(heroID, 1, 0);
    SkillType = record.SkillType;
    if (hconfig)
        logic_.Presenter().ShowHeroName(hconfig->name);
    // The 5 extra points on stage 307 go into the maximum, so healing can restore them too.
    MaxHp = record.GetMaxHp() + (logic_.CurrentStage == 307 ? 5 : 0);
    HP = MaxHp;
    if (hconfig && hconfig->start_weapon > 0) {
        auto start = std::make_shared<Weapon>(logic_, hconfig->start_weapon);
        // HP must be final by now, as it is handed to the weapon.
        start->ReSetAtt(HP);
        ShowWeapon(start);
    } else {
        ShowWeapon(nullptr);
    }
    if (hconfig)
        logic_.Presenter().SetHeroPicture(hconfig->icon);
    logic_.Presenter().PlaceHero();
    AiState = AState_noraml;
}

void BHero::ChangeHp(int num) {
    // Health is capped above here and below further down: 8 of 10 plus 5 gives 10, and 3 minus 5
    // gives -2, then 0.
    HP = std::min(MaxHp, HP + num);
    // The test is on num, not on the health gained, so healing at full health still ends poison.
    if (num > 0) {
        AiState = AState_noraml;
        ClearEffect();
    }
    HP = std::max(HP, 0);
    RefreshInfo();
    logic_.Presenter().PlayHeroAnim(ECardAnim::HpPulse);
    if (num < 0)
        logic_.Presenter().PlayHeroAnim(ECardAnim::HitFlash);
}

void BHero::RefreshInfo() {
    // A weapon worn down to 0 stays in hand but is shown with value 0.
    const bool armed = weapon && Att >= 1;
    if (!weapon)
        Att = 0;
    logic_.Presenter().ShowHeroValues(HP, MaxHp, armed ? Att : 0);
}

void BHero::ShowWeapon(std::shared_ptr<Weapon> w) {
    weapon = std::move(w);
    if (weapon) {
        weaponmodel = weapon->Picture();
        const bool doubled =
            SkillType == EHSkill_lieren && weapon->WeaponType == EWeaponType_gongjian;
        // For the doubled pairing a weapon with Att 4 gives the hero 8. Showing the same weapon
        // again reloads this value and undoes any wear.
        Att = doubled ? 2 * weapon->Att : weapon->Att;
        logic_.Presenter().ShowHeroWeapon(weaponmodel);
        RefreshInfo();
        ShowAttEffect();
        return;
    }
    Att = 0;
    weaponmodel.clear();
    RefreshInfo();
}

void BHero::ShowAttEffect() {
    logic_.Presenter().PlayHeroAnim(ECardAnim::AttPulse);
}

void BHero::DecWeaponAtt(int num) {
    Att = std::max(0, Att - num);
    ShowAttEffect();
}

void BHero::MoveTo(int pos) {
    logic_.Presenter().MoveHero(pos);
}

void BHero::ClearEffect() {
    logic_.Presenter().ClearHeroEffects();
}

void BHero::ChangeZhongdu() {
    // Poison does not take the last point of health, so it has nothing to do at 1 or less.
    if (HP <= 1)
        return;
    AiState = AState_poison;
    ClearEffect();
    // The next RoundEffect spends this flag instead of health, so the damage starts one round
    // later.
    bfirstPoison = true;
    logic_.Presenter().PlayHeroEffect(cue::effect::poisoned, 0);
}

// Returns true when poison hurt the hero or the frenzy action ran. Poisoned at 3 health, the first
// call does no harm, the second leaves 2, and the third leaves 1 and ends the poison.
bool BHero::RoundEffect() {
    if (HP <= 0)
        return false;
    bool result = false;
    if (AiState == AState_poison) {
        if (bfirstPoison) {
            bfirstPoison = false;
        } else if (HP < 2) {
            // Reached when something other than poison has already brought health down to 1.
            AiState = AState_noraml;
            ClearEffect();
        } else {
            ChangeHp(-1);
            if (HP <= 1) {
                AiState = AState_noraml;
                ClearEffect();
            }
            logic_.Presenter().PlayHeroEffect(cue::effect::poison_hit, 1.0f);
            result = true;
        }
    }
    if (SkillType != EHSkill_jianci)
        return result;
    const std::string icon = hconfig ? hconfig->icon : std::string();
    // Half is rounded up, so a maximum of 9 and one of 10 both give a threshold of 5.
    if (HP <= (MaxHp + 1) / 2) {
        if (!BBianshen) {
            BBianshen = true;
            std::string frenzy = icon;
            // The 8 is the length of "_iconpkg": "x_iconpkg" becomes "xa_iconpkg", and a name
            // without that part stays as it is.
            if (const auto at = frenzy.rfind("_iconpkg"); at != std::string::npos)
                frenzy.replace(at, 8, "a_iconpkg");
            logic_.Presenter().SetHeroPicture(frenzy);
            logic_.Presenter().PlayHeroEffect(cue::effect::frenzy, 1.0f);
        }
        // Runs on each call at or below half health, while the picture and effect change only on
        // entry.
        logic_.JingjiKuangbao();
        return true;
    }
    if (BBianshen) {
        // Cleared above half, so a later drop plays the change again.
        BBianshen = false;
        logic_.Presenter().SetHeroPicture(icon);
    }
    return result;
}

void BHero::LangPress() {
    if (weapon && Att > 0)
        logic_.Presenter().OpenCardInfo(*weapon);
}

}  // namespace game
