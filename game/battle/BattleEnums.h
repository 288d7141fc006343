#pragma once

#include <cstdint>

namespace game {

enum ECardType : std::int32_t {
    ECard_null = 0,
    ECard_monster = 1,
    ECard_goodBox = 2,
    ECard_badBox = 3,
    ECard_cure_addHP = 4,
    ECard_poison_decHP = 5,
    ECard_gold = 6,
    ECard_weapon = 7,
    ECard_jianci = 8,
    ECard_penhuo = 9,
    ECard_xianjing = 10,
    ECard_zhadan = 11,
    ECard_hongbaoshi = 12,
    ECard_zhayao = 13,
    ECard_xipai = 14,
    ECard_chuansongmen = 15,
    // Reserved: no card of this kind is ever made.
    ECard_jufeng = 16,
    ECard_Jinkuang = 17,
    ECard_Skill = 18,
};

enum EBattleState : std::int32_t {
    EBattle_null = 0,
    EBattle_choice = 1,
    EBattle_choice_effect = 2,
    EBattle_card_check = 3,
    EBattle_Box_open = 4,
    EBattle_end = 5,
    EBattle_card_round_check = 6,
    EBattle_penhuoqi_effect_check = 7,
    EBattle_Xipai = 8,
};

// "Down" points at the hero's side of the board.
enum EFaceType : std::int32_t { EFace_right = 0, EFace_down = 1, EFace_left = 2, EFace_up = 3 };

enum EOutType : std::int32_t { EOut_1 = 1, EOut_2 = 2, EOut_3 = 3 };

enum EMonsterType : std::int32_t {
    EMType_normal = 0,
    EMType_big = 1,
    EMType_addselfHp = 2,
    EMType_addotherHp = 3,
    EMType_kill_poison = 4,
    EMType_bighp_poison = 5,
    EMType_callnormal = 6,
    EMType_steal_gold = 7,
    EMType_pahuo = 8,
    EMType_bingyuansu = 9,
    EMType_huoyuansu = 10,
    EMType_Dun = 11,
    EMType_random_pos = 12,
    EMType_zhizhu = 13,
    EMType_die_boolm = 14,
    EMType_die_cureHP = 15,
    EMType_fenghuang = 16,
    EMType_fenghuangdan = 17,
};

enum EWeaponType : std::int32_t {
    EWeaponType_jian_normal = 0,
    EWeaponType_magic_red = 1,
    EWeaponType_magic_blue = 2,
    EWeaponType_magic_posion = 3,
    EWeaponType_hongbaoshi = 4,
    EWeaponType_jian_xixue = 5,
    EWeaponType_jian_du = 6,
    EWeaponType_jian_huo = 7,
    EWeaponType_jian_bing = 8,
    EWeaponType_gongjian = 9,
    EWeaponType_dunpai = 10,
};

enum EHeroSkillType : std::int32_t {
    EHSkill_null = 0,
    EHSkill_jianci = 1,
    EHSkill_penghuo = 2,
    EHSkill_Cike = 3,
    EHSkill_GoldDouble = 4,
    EHSkill_baozha_jianshe = 5,
    EHSkill_TieJiang = 6,
    EHSkill_Daozei = 7,
    EHSkill_xixuegui = 8,
    EHSkill_fangshi = 9,
    EHSkill_lieren = 10,
};

enum EBattleSkillType : std::int32_t {
    EBSkillType_addHp = 1,
    EBSkillType_decmonsterHp = 2,
    EBSkillType_addWeaponPower = 3,
    EBSkillType_DecSkillCD = 4,
    EBSkillType_AddGoodItem = 5,
    EBSkillType_yaoshuiBaozhao = 6,
    EBSkillType_AddWeapon = 7,
    EBSkillType_AddWeapon2 = 8,
    EBSkillType_AddGold = 9,
};

enum EAiState : std::int32_t {
    AState_noraml = 0,
    AState_poison = 1,
    AState_huo = 2,
    AState_cure = 4,
};

enum EUnlockType : std::int32_t { EUnlockType_normal = 1, EUnlockType_chengjiu = 2 };

// Swords are the plain sword and types 5 to 8.
inline bool IsSword(EWeaponType t) {
    return t == EWeaponType_jian_normal ||
           (t >= EWeaponType_jian_xixue && t <= EWeaponType_jian_bing);
}
inline bool IsStaff(EWeaponType t) {
    return t >= EWeaponType_magic_red && t <= EWeaponType_magic_posion;
}

}  // namespace game
