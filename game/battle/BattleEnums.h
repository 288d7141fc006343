#pragma once

#include <cstdint>

namespace game {

enum ECardType : std::int32_t {
    ECard_null = 0,
    ECard_monster = 1,
    ECard_goodBox = 2,       // chest that rewards
    ECard_badBox = 3,        // chest that punishes
    ECard_cure_addHP = 4,    // healing potion
    ECard_poison_decHP = 5,  // poison potion
    ECard_gold = 6,
    ECard_weapon = 7,
    ECard_jianci = 8,         // jianci: spikes
    ECard_penhuo = 9,         // penhuo: flame thrower
    ECard_xianjing = 10,      // xianjing: trap
    ECard_zhadan = 11,        // zhadan: bomb
    ECard_hongbaoshi = 12,    // hongbaoshi: red gem
    ECard_zhayao = 13,        // zhayao: explosive
    ECard_xipai = 14,         // xipai: shuffle card
    ECard_chuansongmen = 15,  // chuansongmen: teleport gate
    // Reserved: no card of this kind is ever made.
    ECard_jufeng = 16,    // jufeng: whirlwind
    ECard_Jinkuang = 17,  // jinkuang: gold mine
    ECard_Skill = 18,
};

enum EBattleState : std::int32_t {
    EBattle_null = 0,
    EBattle_choice = 1,
    EBattle_choice_effect = 2,
    EBattle_card_check = 3,
    EBattle_Box_open = 4,  // a chest opening
    EBattle_end = 5,
    EBattle_card_round_check = 6,
    EBattle_penhuoqi_effect_check = 7,  // penhuoqi: the flame thrower's blast
    EBattle_Xipai = 8,                  // xipai: the board shuffling
};

// "Down" points at the hero's side of the board.
enum EFaceType : std::int32_t { EFace_right = 0, EFace_down = 1, EFace_left = 2, EFace_up = 3 };

enum EOutType : std::int32_t { EOut_1 = 1, EOut_2 = 2, EOut_3 = 3 };

enum EMonsterType : std::int32_t {
    EMType_normal = 0,
    EMType_big = 1,
    EMType_addselfHp = 2,      // heals itself
    EMType_addotherHp = 3,     // heals a neighbour
    EMType_kill_poison = 4,    // poisons a hero who fights it bare-handed
    EMType_bighp_poison = 5,   // poisoned giant
    EMType_callnormal = 6,     // summoner: leaves a skeleton
    EMType_steal_gold = 7,     // goblin: steals gold
    EMType_pahuo = 8,          // pahuo: afraid of fire
    EMType_bingyuansu = 9,     // bingyuansu: ice element
    EMType_huoyuansu = 10,     // huoyuansu: fire element
    EMType_Dun = 11,           // dun: shield bearer
    EMType_random_pos = 12,    // wanders to another place
    EMType_zhizhu = 13,        // zhizhu: spider
    EMType_die_boolm = 14,     // bursts into a bomb
    EMType_die_cureHP = 15,    // bursts into a healing potion
    EMType_fenghuang = 16,     // fenghuang: phoenix
    EMType_fenghuangdan = 17,  // fenghuangdan: phoenix egg
};

enum EWeaponType : std::int32_t {
    EWeaponType_jian_normal = 0,   // jian: sword
    EWeaponType_magic_red = 1,     // fire staff
    EWeaponType_magic_blue = 2,    // ice staff
    EWeaponType_magic_posion = 3,  // poison staff
    EWeaponType_hongbaoshi = 4,    // hongbaoshi: red gem (its kills turn into gems)
    EWeaponType_jian_xixue = 5,    // xixue: life-drinking sword
    EWeaponType_jian_du = 6,       // du: poison sword
    EWeaponType_jian_huo = 7,      // huo: fire sword
    EWeaponType_jian_bing = 8,     // bing: ice sword
    EWeaponType_gongjian = 9,      // gongjian: bow
    EWeaponType_dunpai = 10,       // dunpai: shield
};

enum EHeroSkillType : std::int32_t {
    EHSkill_null = 0,
    EHSkill_jianci = 1,          // jianci: spike-proof, frenzy at half health
    EHSkill_penghuo = 2,         // penghuo: flame-proof
    EHSkill_Cike = 3,            // cike: assassin
    EHSkill_GoldDouble = 4,      // gold cards pay double
    EHSkill_baozha_jianshe = 5,  // baozha jianshe: blast-proof, sword splash
    EHSkill_TieJiang = 6,        // tiejiang: blacksmith
    EHSkill_Daozei = 7,          // daozei: thief
    EHSkill_xixuegui = 8,        // xixuegui: vampire
    EHSkill_fangshi = 9,         // fangshi: alchemist
    EHSkill_lieren = 10,         // lieren: hunter
};

enum EBattleSkillType : std::int32_t {
    EBSkillType_addHp = 1,           // heals the hero
    EBSkillType_decmonsterHp = 2,    // hurts every monster
    EBSkillType_addWeaponPower = 3,  // strengthens the weapon in hand
    EBSkillType_DecSkillCD = 4,      // charges the other skills
    EBSkillType_AddGoodItem = 5,     // strengthens the good cards
    EBSkillType_yaoshuiBaozhao = 6,  // yaoshui baozha: potion blast
    EBSkillType_AddWeapon = 7,       // deals a weapon
    EBSkillType_AddWeapon2 = 8,      // deals a stronger weapon
    EBSkillType_AddGold = 9,         // gives gold
};

enum EAiState : std::int32_t {
    AState_noraml = 0,  // normal
    AState_poison = 1,  // poisoned
    AState_huo = 2,     // huo: burning
    AState_cure = 4,    // healing
};

// Normal: a stage's best score; chengjiu: a number of achievements.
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
