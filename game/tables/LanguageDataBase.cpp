/*
 * Compiles the language table's loader once for every user of its header.
 */
#include "game/tables/LanguageDataBase.h"

namespace game {

template class TableDataBase<LanguageConfigTable>;

}  // namespace game
