/*
 * Provides the single compiled copy of the scene table's loader template.
 */
#include "game/tables/SceneDataBase.h"

namespace game {

template class TableDataBase<SceneConfigTable>;

}  // namespace game
