#pragma once

#include "game/tables/TableDataBase.h"
#include "game/tables/TableTypes.h"

namespace game {

extern template class TableDataBase<HeroConfigTable>;

// The entity table: heroes, skills, stages, weapons, card kinds and monsters.
class HeroDataBase : public TableDataBase<HeroConfigTable> {};

}  // namespace game
