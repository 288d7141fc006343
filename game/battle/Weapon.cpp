/*
 * Builds weapon cards from their table rows and plays their hit effects. The row's skill_type
 * picks the weapon type, which picks the effect that ShowAttackEffeect later plays at the struck
 * card.
 */
#include "game/battle/Weapon.h"

#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/resources/CueList.h"
#include "game/tables/DataManager.h"

namespace game {
namespace {

const char* HitEffect(EWeaponType type) {
    switch (type) {
        case EWeaponType_jian_normal:
            return cue::effect::slash_white;
        case EWeaponType_magic_red:
            return cue::effect::red_strike;
        case EWeaponType_magic_blue:
            return cue::effect::blue_strike;
        case EWeaponType_magic_posion:
            return cue::effect::green_strike;
        case EWeaponType_hongbaoshi:
            return cue::effect::hammer_strike;
        case EWeaponType_jian_xixue:
            return cue::effect::slash_red;
        case EWeaponType_jian_du:
            return cue::effect::slash_green;
        case EWeaponType_jian_huo:
            return cue::effect::slash_orange;
        // EWeaponType_gongjian lands here too, but ShowAttackEffeect plays its arrow effects
        // instead.
        default:
            return cue::effect::slash;
    }
}

}  // namespace

Weapon::Weapon(BattleLogic& logic, int id, int pos) : CardBase(logic, ECard_weapon, pos) {
    ID = id;
    Att = BattleFuncion::GetRandom(5, 10);
    InitModel();
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
}

// Off the board, the weapon takes no random draw and shows no label; its strength is not set here.
Weapon::Weapon(BattleLogic& logic, int id) : CardBase(logic, ECard_weapon, OffBoard{}) {
    ID = id;
    InitModel();
}

void Weapon::InitModel() {
    const HeroConfig* row = Logic().Tables().GetHeroConfig(ID);
    // A missing row is passed over quietly, leaving type and effect as they were, whereas Monster
    // throws.
    if (!row)
        return;
    WeaponType = static_cast<EWeaponType>(row->skill_type);
    effectstr = HitEffect(WeaponType);
    ApplyRow(row);
}

void Weapon::ShowAttackEffeect(CardBase& card) {
    // A weak reference, so the weapon does not keep the struck card alive.
    attackmonster = card.weak_from_this();
    BattlePresenter& presenter = Logic().Presenter();
    const eng::Vec3 at = GetCardPosition(card.Pos);
    if (WeaponType == EWeaponType_gongjian) {
        const bool front = card.Pos <= 5;
        presenter.PlayEffectAt(cue::effect::arrow_trail, at, 2.0f, 0);
        BattleLogic& logic = Logic();
        // The position is captured by value, so the blast does not need the struck card to exist
        // still. Positions up to 5 get it sooner.
        logic.After(front ? 0.15f : 0.2f, [at, &logic] {
            logic.Presenter().PlayEffectAt(cue::effect::arrow_blast, at, 1.0f, 0);
        });
        return;
    }
    presenter.PlayEffectAt(effectstr, at, 1.0f, 0);
}

}  // namespace game
