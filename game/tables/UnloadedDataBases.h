/*
 * Gives nine table types a loader class each, derived from a shared template and adding nothing to
 * it. The extern declarations keep each including source from instantiating the template's
 * non-inline members for itself; the one instantiation sits in the matching .cpp. A table added
 * here therefore needs a line in both lists, or the linker may not find the loader's members.
 */
#pragma once

#include "game/tables/TableDataBase.h"
#include "game/tables/TableTypes.h"

namespace game {

extern template class TableDataBase<BuffConfigTable>;
extern template class TableDataBase<ConstConfigTable>;
extern template class TableDataBase<ItemConfigTable>;
extern template class TableDataBase<LevelConfigTable>;
extern template class TableDataBase<LimitConfigTable>;
extern template class TableDataBase<MapConfigTable>;
extern template class TableDataBase<NameConfigTable>;
extern template class TableDataBase<SkillConfigTable>;
extern template class TableDataBase<WeaponSuitConfigTable>;

// Loaders of tables the game defines but never requests; the data manager makes none of them.
class BuffDataBase : public TableDataBase<BuffConfigTable> {};
class ConstDataBase : public TableDataBase<ConstConfigTable> {};
class ItemDataBase : public TableDataBase<ItemConfigTable> {};
class LevelDataBase : public TableDataBase<LevelConfigTable> {};
class LimitDataBase : public TableDataBase<LimitConfigTable> {};
class MapDataBase : public TableDataBase<MapConfigTable> {};
class NameDataBase : public TableDataBase<NameConfigTable> {};
class SkillDataBase : public TableDataBase<SkillConfigTable> {};
class WeaponSuitDataBase : public TableDataBase<WeaponSuitConfigTable> {};

}  // namespace game
