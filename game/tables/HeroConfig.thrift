// The entity table: every thing with an id (heroes 1-99, hero skills 100-199, stages 300-399,
// weapons 400-498, board card kinds 500-514, card skills 516-520, monsters 600 and up).
namespace cpp game

struct HeroConfig {
  1: required i32 id
  2: optional string name
  3: required string model
  4: optional i32 quality
  5: optional list<i32> att_value
  6: optional string icon
  7: optional string desc
  // There is no field 8; a reader that meets one skips it.
  9: optional i32 type
  10: optional i32 skill_type
  11: optional list<i32> level_att
  12: optional i32 locktype
  13: optional i32 lockvalue
  14: optional i32 lockvalue1
  15: optional string lockdesc
  16: optional i32 max_level
  17: optional i32 start_weapon
  18: optional i32 name_lan_id
  19: optional i32 desc_lan_id
  20: optional i32 lockdesc_lan_id
}

struct HeroConfigTable {
  1: required list<HeroConfig> Data
}
