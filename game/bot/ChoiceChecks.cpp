/*
 * Checks the battle's board, hero and gold against fixed rules and words each broken one as a line
 * of text. It only reads the battle, and one fault does not stop the later checks.
 */
#include "game/bot/ChoiceChecks.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/battle/BattleLogic.h"

namespace game {
namespace {

std::string BoardFault(const BattleLogic& logic) {
    // A whole board, as nearly every one is, needs no words.
    if (logic.cardList.size() == 10) {
        // One bit per position: bits 1 to 10 together make 0x7FE. Ten cards that set ten bits
        // leave no room for a duplicate.
        unsigned seen = 0;
        for (const auto& card : logic.cardList)
            if (card && card->Pos >= 1 && card->Pos <= 10)
                seen |= 1u << card->Pos;
        if (seen == 0x7FEu)
            return {};
    }
    std::array<int, 11> held{};
    std::vector<int> outside;
    for (const auto& card : logic.cardList) {
        // A null card counts as position 0, so it is reported as outside the board.
        const int pos = card ? card->Pos : 0;
        if (pos >= 1 && pos <= 10)
            ++held[static_cast<std::size_t>(pos)];
        else
            outside.push_back(pos);
    }
    std::string wrong;
    // With two cards at 3 and none at 7 this gives " 3 holds 2; 7 holds 0;".
    for (int pos = 1; pos <= 10; ++pos)
        if (const int count = held[static_cast<std::size_t>(pos)]; count != 1)
            wrong += " " + std::to_string(pos) + " holds " + std::to_string(count) + ";";
    std::sort(outside.begin(), outside.end());
    // Names each outside position once, however many cards share it; unique needs the sort before
    // it.
    outside.erase(std::unique(outside.begin(), outside.end()), outside.end());
    for (int pos : outside)
        wrong += " a card at " + std::to_string(pos) + ";";
    if (wrong.empty())
        return {};
    // Drops the last semicolon.
    wrong.pop_back();
    return "the board is not whole:" + wrong;
}

}  // namespace

std::vector<std::string> ChoicePhaseFaults(const BattleLogic& logic, int lastGold) {
    std::vector<std::string> faults;
    if (std::string board = BoardFault(logic); !board.empty())
        faults.push_back(std::move(board));
    if (!logic.hero) {
        faults.push_back("there is no hero");
    } else if (logic.hero->HP < 0 || logic.hero->HP > logic.hero->MaxHp) {
        faults.push_back("health " + std::to_string(logic.hero->HP) + " is outside 0.." +
                         std::to_string(logic.hero->MaxHp));
    }
    if (logic.gold < lastGold)
        faults.push_back("the run's gold dropped from " + std::to_string(lastGold) + " to " +
                         std::to_string(logic.gold));
    return faults;
}

}  // namespace game
