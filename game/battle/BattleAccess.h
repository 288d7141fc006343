#pragma once

#include "game/battle/BattleEnums.h"

namespace eng {
class Node;
}

namespace game {

// What the player's speed and accessibility choices change in the battle's presentation; the
// rules never ask.
namespace battle_access {

// The card frame: red and teal, with the outline telling the kind too in the
// colour-blind-safe look.
const char* FrameSprite(ECardType type);
// The kind badge of the colour-blind-safe look: monster, hazard, healing or other.
const char* KindSprite(ECardType type);
// Shows the kind badge at the card's bottom edge, or hides it outside the colour-blind look.
void ShowKindBadge(eng::Node& cardNode, ECardType type);

// Reduced motion leaves out shakes and the coins flying to the counter.
bool Shakes();
bool CoinsFly();

// Asked by the front end after each step of a frame: while the battle screen is open, fast
// makes two whole steps a frame and instant steps on until the board waits for the player.
// Whole steps of the usual length, so the rules see exactly what they see at normal speed.
bool StepAgain(int stepsThisFrame);

}  // namespace battle_access
}  // namespace game
