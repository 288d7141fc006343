/*
 * Runs the round's effects on the cards, then the gem check and the hero's effect, and either sets
 * a wait or opens the choice phase. The other methods serve single effects: finding a monster or
 * gold card with Att left beside a position, and taking 1 from each such monster in positions 1 to
 * 5.
 */
#include <vector>

#include "game/battle/BattleLogic.h"
#include "game/battle/Monster.h"
#include "game/resources/CueList.h"

namespace game {

void BattleLogic::RoundCheck() {
    broundCheck = false;
    bool anything = false;
    // Held while the effects may take cards off the board; the list is reused, not remade.
    std::vector<CardPtr> held = std::move(roundScratch_);
    held.assign(cardList.begin(), cardList.end());
    // RoundEffect stands left of the || so that it runs for every card, even once anything is
    // true.
    for (const auto& card : held)
        anything = card->RoundEffect() || anything;
    held.clear();
    roundScratch_ = std::move(held);
    const bool gems = CheckChangeGold();
    if (hero)
        anything = hero->RoundEffect() || anything;
    // The gem wait wins: with both gems and effects it is 0.5, not 0.3.
    if (gems)
        effectTime = 0.5f;
    else if (anything)
        effectTime = 0.3f;
    else
        ChangeState(EBattle_choice);
}

namespace {

// Tries right, left, then across, and the first match wins; 0 means no neighbour. From position 7
// only right and left are tried.
CardBase* FirstAlive(const BattleLogic& logic, int pos, ECardType type) {
    for (int candidate : {RightOf(pos), LeftOf(pos), pos <= 5 ? Across(pos) : 0}) {
        CardBase* card = candidate ? logic.GetCardBase(candidate) : nullptr;
        if (card && card->cardType == type && card->Att > 0)
            return card;
    }
    return nullptr;
}

}  // namespace

CardBase* BattleLogic::GetSideMonster(int pos) const {
    return FirstAlive(*this, pos, ECard_monster);
}

CardBase* BattleLogic::GetSideGoldCard(int pos) const {
    return FirstAlive(*this, pos, ECard_gold);
}

void BattleLogic::JingjiKuangbao() {
    for (int pos = 1; pos <= 5; ++pos) {
        CardBase* card = GetCardBase(pos);
        if (!card || card->cardType != ECard_monster || card->Att <= 0)
            continue;
        // A monster at 1 drops to 0 and still gets its AttackEffect, with bWeaponAttack already
        // set.
        card->Att -= 1;
        card->bWeaponAttack = true;
        card->AttackEffect();
        presenter_->PlayCardEffect(*card, cue::effect::spikes, 1.0f);
    }
}

}  // namespace game
