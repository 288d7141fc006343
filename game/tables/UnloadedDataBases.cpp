/*
 * Emits the table loader's code once for nine row types, matching the extern declarations in the
 * header, so that other sources link to it.
 */
#include "game/tables/UnloadedDataBases.h"

namespace game {

template class TableDataBase<BuffConfigTable>;
template class TableDataBase<ConstConfigTable>;
template class TableDataBase<ItemConfigTable>;
template class TableDataBase<LevelConfigTable>;
template class TableDataBase<LimitConfigTable>;
template class TableDataBase<MapConfigTable>;
template class TableDataBase<NameConfigTable>;
template class TableDataBase<SkillConfigTable>;
template class TableDataBase<WeaponSuitConfigTable>;

}  // namespace game
