// Unlike the other tables, skill base rows are keyed by id in a map.
namespace cpp game.Common.Config.Table

include "SkillBaseConfig.thrift"

struct SkillBaseConfigTable {
  1: optional map<i32, SkillBaseConfig.SkillBaseConfig> skillBaseConfigMap
}
