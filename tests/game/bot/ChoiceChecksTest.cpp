/*
 * Checks that ChoicePhaseFaults describes what is wrong with a board waiting for the player's
 * move. Each case starts a fresh run, damages the battle through a callback, and compares the full
 * list of fault texts. The untouched board must give an empty list, which shows that the other
 * faults come from the damage and not from the setup.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/bot/ChoiceChecks.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

struct CheckCase {
    std::string name;
    // Breaks a settled board of a run whose gold is 10.
    std::function<void(game::BattleLogic&)> breakIt;
    std::vector<std::string> faults;
};

std::ostream& operator<<(std::ostream& out, const CheckCase& c) {
    return out << c.name;
}

class ChoiceChecks : public testing_battle::BattleFixture,
                     public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ChoiceChecks, NameWhatIsBroken) {
    StartRun();
    // Set before the callback runs, so that a case can lower the gold below the 10 passed to the
    // check as the earlier amount.
    Logic().gold = 10;
    GetParam().breakIt(Logic());
    EXPECT_EQ(game::ChoicePhaseFaults(Logic(), 10), GetParam().faults);
}

// A moved card breaks two positions at once: sending the card at 3 to 5 leaves 3 with none and 5
// with two, and both are named in a single fault. Position 11 lies past the last one, 10, so that
// card is listed separately. The maximum health is 10, so adding 5 gives the 15 in the message.
INSTANTIATE_TEST_SUITE_P(
    Boards, ChoiceChecks,
    ::testing::Values(CheckCase{"ASettledBoardIsWhole", [](game::BattleLogic&) {}, {}},
                      CheckCase{
                          "AMissingCard",
                          [](game::BattleLogic& l) { std::erase(l.cardList, l.GetCardPtr(4)); },
                          {"the board is not whole: 4 holds 0"}},
                      CheckCase{"TwoCardsAtOnePosition",
                                [](game::BattleLogic& l) { l.GetCardBase(3)->Pos = 5; },
                                {"the board is not whole: 3 holds 0; 5 holds 2"}},
                      CheckCase{"ACardOffTheBoard",
                                [](game::BattleLogic& l) { l.GetCardBase(10)->Pos = 11; },
                                {"the board is not whole: 10 holds 0; a card at 11"}},
                      CheckCase{"HealthAboveTheMaximum",
                                [](game::BattleLogic& l) { l.hero->HP = l.hero->MaxHp + 5; },
                                {"health 15 is outside 0..10"}},
                      CheckCase{"NegativeHealth",
                                [](game::BattleLogic& l) { l.hero->HP = -1; },
                                {"health -1 is outside 0..10"}},
                      CheckCase{"GoldTakenAway",
                                [](game::BattleLogic& l) { l.gold = 4; },
                                {"the run's gold dropped from 10 to 4"}}),
    [](const ::testing::TestParamInfo<CheckCase>& param) { return param.param.name; });

}  // namespace
