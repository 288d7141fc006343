#pragma once

#include "game/tables/TableChecks.h"

namespace game {

// The monsters the battle deals in place of a dying one (a summoner's skeleton, a phoenix's
// weak phoenix) must stay dead, or one kill brings them back for ever.
void CheckRowsMadeOnDeath(const EntityIndex& entities, const TableProblemSink& sink);

// Each board card kind's row carries its tuning in att_value: the lowest and highest value a
// new card draws, and for chests the chance of the better outcome, for bombs and explosives the
// fuse turns, for the gold mine the number of payouts and the lowest and highest payout.
void CheckCardKindTuning(const EntityIndex& entities, const TableProblemSink& sink);

// Each stage row carries its dealing rhythm in att_value (game/battle/DealRhythm.h): eight
// whole numbers, the chance 0 to 100 and the card counts 1 or more.
void CheckStageRhythm(const EntityIndex& entities, const TableProblemSink& sink);

}  // namespace game
