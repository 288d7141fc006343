/*
 * Holds the explicit instantiation that the header's extern template declaration counts on.
 */
#include "game/tables/HeroDataBase.h"

namespace game {

template class TableDataBase<HeroConfigTable>;

}  // namespace game
