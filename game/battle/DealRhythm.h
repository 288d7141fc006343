#pragma once

#include <cstdint>
#include <vector>

namespace game {

// How a stage's dealing keeps the board in balance and grows harder, from its stage row's
// att_value (in this order). A stage row without all of them deals with these values.
struct DealRhythm {
    // Every this many cards dealt, the next is a card skill.
    int cardSkillEvery = 41;
    // On a board of 7 or more cards: with at most `fewStrong` monsters above 1, the deal is a
    // monster, with at least `manyStrong` another card, each with the chance below.
    int fewStrong = 3;
    int manyStrong = 6;
    // A monster deal with this many monsters above 1 on the board deals another card instead,
    // with the chance below.
    int strongCap = 5;
    // A draw of 0 to 100 at or below this takes the balancing turn.
    int balanceChance = 59;
    // Monsters whose highest strength is at least this grow by 1 every `growEvery` cards dealt
    // in the run, by at most `growMost`.
    int growFrom = 10;
    int growEvery = 60;
    int growMost = 15;

    static constexpr std::size_t kFields = 8;
    // The rhythm of a row's att_value, or the one above when it has fewer entries.
    static DealRhythm FromRow(const std::vector<std::int32_t>& values);
    // What a monster's highest strength grows by after `dealt` cards.
    int Growth(int dealt) const;
};

}  // namespace game
