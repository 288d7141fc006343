#include "game/battle/Weapon.h"

#include "engine/core/Node.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/CardNode.h"
#include "game/tables/DataManager.h"

namespace game {
namespace {

const char* HitEffect(EWeaponType type) {
    switch (type) {
        case EWeaponType_jian_normal:
            return "daoguang_bai_effectpkg";
        case EWeaponType_magic_red:
            return "hong_daji_effectpkg";
        case EWeaponType_magic_blue:
            return "lan_daji_effectpkg";
        case EWeaponType_magic_posion:
            return "lv_daji_effectpkg";
        case EWeaponType_hongbaoshi:
            return "chuizi_daji_effectpkg";
        case EWeaponType_jian_xixue:
            return "daoguang_hong_effectpkg";
        case EWeaponType_jian_du:
            return "daoguang_lv_effectpkg";
        case EWeaponType_jian_huo:
            return "daoguang_cheng_effectpkg";
        default:
            return "daoguang_effectpkg";
    }
}

}  // namespace

Weapon::Weapon(int id, int pos) : CardBase(ECard_weapon, pos) {
    ID = id;
    Att = BattleFuncion::GetRandom(5, 10);
    InitModel();
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
}

Weapon::Weapon(int id) : CardBase(ECard_weapon, NoNode{}) {
    ID = id;
    InitModel();
}

void Weapon::InitModel() {
    const HeroConfig* row = DataManager::Instance().GetHeroConfig(ID);
    if (!row)
        return;
    WeaponType = static_cast<EWeaponType>(row->skill_type);
    effectstr = HitEffect(WeaponType);
    ApplyRow(row);
}

void Weapon::ShowAttackEffeect(CardBase& card) {
    attackmonster = card.weak_from_this();
    BattlePresenter& presenter = BattleLogic::Instance().Presenter();
    const eng::Vec3 at = GetCardPosition(card.Pos);
    if (WeaponType == EWeaponType_gongjian) {
        const bool front = card.Pos <= 5;
        presenter.PlayEffectAt("gongjian_guiji_effectpkg", at, 2.0f, 0);
        BattleLogic::Instance().After(front ? 0.15f : 0.2f, [at] {
            BattleLogic::Instance().Presenter().PlayEffectAt("gongjian_baozha_effectpkg", at, 1.0f,
                                                             0);
        });
        return;
    }
    presenter.PlayEffectAt(effectstr, at, 1.0f, 0);
}

}  // namespace game
