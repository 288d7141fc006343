// Records that keep their layout and table wrapper although the game loads none of them.
namespace cpp game

struct BuffConfig {
  1: required i32 id
  2: optional string name
  3: optional string icon
  4: optional i32 priority
  5: optional i32 time
  6: optional i32 tick_time
  7: optional i32 buff_type
  8: optional string effect_res
  9: optional list<i32> attribute_id
  10: optional list<i32> attribute
  11: optional list<i32> attribute_pct
  12: optional i32 target_rate
  13: optional i32 value1
  14: optional i32 value2
  15: optional string value3
}

struct BuffConfigTable {
  1: required list<BuffConfig> Data
}

struct ConstConfig {
  1: required i32 id
  2: optional i32 value
  3: optional list<i32> values
}

struct ConstConfigTable {
  1: required list<ConstConfig> Data
}

struct FuncConfig {
  1: required i32 id
  2: optional list<i32> func_id
  3: optional list<i32> target
  4: optional list<i32> op
  5: optional list<i32> param1
  6: optional list<i32> param2
  7: optional list<i32> param3
  8: optional list<i32> param4
  9: optional list<string> param5
}

struct FuncConfigTable {
  1: required list<FuncConfig> Data
}

struct ItemConfig {
  1: optional i32 id
  2: optional string name
  3: optional string icon
  4: optional string desc
  5: optional i32 type
  6: optional i32 sub_type
  7: optional i32 quality
  8: optional i32 level
  9: optional string res_str
  10: optional list<i32> att_type
  11: optional list<i32> att_value
  12: optional string name_hk
  13: optional string name_en
  14: optional string desc_hk
  15: optional string desc_en
}

struct ItemConfigTable {
  1: required list<ItemConfig> Data
}

struct LevelConfig {
  1: required i32 id
  2: optional i32 exp
}

struct LevelConfigTable {
  1: required list<LevelConfig> Data
}

struct LimitConfig {
  1: required i32 id
  2: optional list<i32> limit_id
  3: optional list<i32> target
  4: optional list<i32> op
  5: optional list<i32> param1
  6: optional list<i32> param2
  7: optional list<i32> param3
  8: optional list<i32> param4
  9: optional list<string> param5
}

struct LimitConfigTable {
  1: required list<LimitConfig> Data
}

struct LootConfig {
  1: optional i32 id
  2: optional i32 loot_type
  3: optional list<i32> rate
  4: optional list<i32> reward_type
  5: optional list<i32> value1
  6: optional list<i32> value2
  7: optional list<i32> max_value1
  8: optional list<i32> count
  9: optional list<i32> show
}

struct LootConfigTable {
  1: required list<LootConfig> Data
}

struct MapConfig {
  1: required i32 id
  2: optional string name
  3: optional string res_loc
  4: optional list<i32> monster_id
  5: optional list<i32> item1_id
  6: optional list<i32> item2_id
  7: optional i32 width
  8: optional i32 height
}

struct MapConfigTable {
  1: required list<MapConfig> Data
}

struct NameConfig {
  1: optional i32 id
  2: optional string name1_en
  3: optional string name2_en
  4: optional string name1_zh
  5: optional string name2_zh
  6: optional string name1_hk
  7: optional string name2_hk
}

struct NameConfigTable {
  1: required list<NameConfig> Data
}

struct SkillConfig {
  1: required i32 id
  3: optional string name
  4: optional string describe
  5: optional string icon
  6: optional i32 max_level
  7: optional i32 cd
  9: optional i32 cast_type
  10: optional i32 cast_target_type
  11: optional i32 cast_range_type
  15: optional i32 priority
  18: optional i32 limit_id
  19: optional list<i32> skill_type
  20: optional list<i32> skill_target_list
  22: optional list<i32> skill_value1
  23: optional list<i32> skill_value2
  24: optional list<i32> skill_value3
  28: optional string skill_hit_effect
  29: optional i32 skill_hit_pos_type
  31: optional i32 hit_must
  32: optional i32 crit_must
  33: optional i32 ad
  34: optional i32 color
  35: optional i32 unlock_level
}

struct SkillConfigTable {
  1: required list<SkillConfig> Data
}

struct WeaponSuitConfig {
  1: optional i32 id
  2: optional string name
  3: optional string dec
  4: optional list<i32> weapon_id
  5: optional list<i32> need_num
  7: optional list<i32> up_type
  8: optional list<i32> up_value
  9: optional list<i32> up_value_pct
  10: optional i32 nameid
  11: optional i32 decid
}

struct WeaponSuitConfigTable {
  1: required list<WeaponSuitConfig> Data
}
