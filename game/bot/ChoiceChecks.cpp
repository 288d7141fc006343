#include "game/bot/ChoiceChecks.h"

#include <map>

#include "game/battle/BattleLogic.h"

namespace game {
namespace {

std::string BoardFault(const BattleLogic& logic) {
    std::map<int, int> held;
    for (const auto& card : logic.cardList)
        ++held[card ? card->Pos : 0];
    std::string wrong;
    for (int pos = 1; pos <= 10; ++pos) {
        const auto it = held.find(pos);
        const int count = it == held.end() ? 0 : it->second;
        if (count != 1)
            wrong += " " + std::to_string(pos) + " holds " + std::to_string(count) + ";";
        held.erase(pos);
    }
    for (const auto& [pos, count] : held)
        wrong += " a card at " + std::to_string(pos) + ";";
    if (wrong.empty())
        return {};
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
