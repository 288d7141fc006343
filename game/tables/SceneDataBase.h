#pragma once

#include "game/tables/TableDataBase.h"
#include "game/tables/TableTypes.h"

namespace game {

extern template class TableDataBase<SceneConfigTable>;

// How each stage deals its cards.
class SceneDataBase : public TableDataBase<SceneConfigTable> {};

}  // namespace game
