#pragma once

#include "game/tables/TableDataBase.h"
#include "game/tables/TableTypes.h"

namespace game {

extern template class TableDataBase<LanguageConfigTable>;

// The interface texts in every language.
class LanguageDataBase : public TableDataBase<LanguageConfigTable> {};

}  // namespace game
