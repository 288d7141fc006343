#pragma once

#include <string>

#include "tools/tablec/Diagnostics.h"
#include "tools/tablec/EntityTable.h"

namespace tablec {

// The monsters the battle deals in place of a dying one (a summoner's skeleton, a phoenix's
// weak phoenix) must stay dead, or one kill brings them back for ever.
void CheckRowsMadeOnDeath(const EntityTable& entities, Diagnostics& diagnostics);

}  // namespace tablec
