// How one stage deals its cards. The monster lists and the other-card lists are parallel:
// entry i of each list belongs to the same dealing entry.
namespace cpp game

struct SceneConfig {
  1: optional i32 id
  2: optional list<i32> monster_ids
  3: optional list<i32> monster_pct
  4: optional list<i32> monsteratt_min
  5: optional list<i32> monsteratt_max
  6: optional i32 monster_totle_pct
  7: optional list<i32> other_ids
  8: optional list<i32> other_pct
  9: optional list<i32> other_min
  10: optional list<i32> other_max
  11: optional list<i32> monster_num_max
}

struct SceneConfigTable {
  1: required list<SceneConfig> Data
}
