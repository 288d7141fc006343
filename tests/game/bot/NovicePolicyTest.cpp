/*
 * Checks the single move the novice policy picks on a hand-written board. Each table row is laid
 * out in a started run through the battle fixture, read back with `ReadBoard` and passed to
 * `ChooseNoviceMove` along with the moves already refused. The kind and value that come back must
 * match the row. A tapped card is then really played, unless the row says the hero may die of it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/bot/BoardReader.h"
#include "game/bot/NovicePolicy.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

using game::BotMove;
using Kind = game::BotMove::Kind;

// A live board (fixture rows: weapons 400 + type, monsters 700 + behaviour) and the move a
// careful first-time player makes on it. When `survives` is set the move is also played and the
// hero must live.
struct NoviceCase {
    std::string name;
    // The number before each colon is the value a `TapCard` move carries: with "3:weapon 400 4" on
    // the board, the expected `{Kind::TapCard, 3}` means taking that weapon.
    std::string board;
    BotMove expected;
    // False for rows whose right answer may still kill the hero, such as 3 HP facing monsters of
    // 9, 4 and 6; only the choice is checked there.
    bool survives = true;
    std::vector<int> cardSkills = {};
    // Moves the policy must treat as unavailable. Rows are filled by position, so one that sets
    // this has to spell out `survives` and `cardSkills` too.
    std::vector<BotMove> refused = {};
};

// GoogleTest prints a failing parameter through this operator, which it finds because it shares
// the namespace of `NoviceCase`.
std::ostream& operator<<(std::ostream& out, const NoviceCase& c) {
    return out << c.name;
}

class NovicePolicy : public testing_battle::BattleFixture,
                     public ::testing::WithParamInterface<NoviceCase> {};

TEST_P(NovicePolicy, PlaysAsACarefulFirstTimer) {
    const NoviceCase& c = GetParam();
    StartRun(0);
    SetBoard(c.board);
    // Has to be set before `ReadBoard` below, since the policy sees the battle only through that
    // reading.
    Logic().CardSkillList = c.cardSkills;
    const BotMove move = game::ChooseNoviceMove(game::ReadBoard(Logic()), c.refused);
    // The kind is compared first because it decides what the value means: a card's position for
    // `TapCard`, a skill id for `PlayCardSkill`.
    ASSERT_EQ(static_cast<int>(move.kind), static_cast<int>(c.expected.kind));
    ASSERT_EQ(move.value, c.expected.value);
    if (move.kind == Kind::TapCard && c.survives) {
        Take(move.value);
        Step(2.0f);
        EXPECT_GT(Hero().HP, 0) << "the novice's move killed the hero";
    }
}

// Row names become test names, so they must be unique and hold only letters, digits or
// underscores. In "TakesTheCardThatHurtsLeast", the poison of 2 at position 3 beats the monster of
// 3 and the trap of 4, hence `TapCard` 3.
INSTANTIATE_TEST_SUITE_P(
    Boards, NovicePolicy,
    ::testing::Values(
        NoviceCase{"UnarmedPrefersAWeaponAmongHarmlessCards",
                   "2:gold 9, 3:weapon 400 4, 4:monster 700 3; hp=10 max=20 weapon=none pos=3",
                   {Kind::TapCard, 3}},
        // The planner fights the weak monster for the way it opens; the novice takes the
        // smaller hit.
        NoviceCase{"TakesTheCardThatHurtsLeast",
                   "2:monster 700 3, 3:poison 2, 4:trap 4 open=1; hp=10 max=20 weapon=none",
                   {Kind::TapCard, 3}},
        NoviceCase{"HurtDrinksThePotionBeforeGold",
                   "2:gold 9, 3:cure 6, 4:monster 700 2; hp=15 max=20 weapon=none pos=3",
                   {Kind::TapCard, 3}},
        NoviceCase{"ArmedFightsAMonsterItsWeaponKills",
                   "2:spikes 2 face=up out=1, 3:monster 700 4; hp=10 max=20 weapon=400/5 pos=3",
                   {Kind::TapCard, 3}},
        // A fuse about to blow in the column it walks into is not foreseen.
        NoviceCase{"NeverLooksAheadAtAFuse",
                   "2:gold 9, 4:gold 2, 7:tnt 9 cd=1; hp=6 max=20 weapon=none pos=3",
                   {Kind::TapCard, 2},
                   false},
        NoviceCase{"NeverSellsAWornWeapon",
                   "3:weapon 400 6; hp=15 max=20 weapon=401/2 pos=3",
                   {Kind::TapCard, 3}},
        NoviceCase{"PlaysACardSkillAsSoonAsItIsHeld",
                   "2:gold 9; hp=20 max=20 weapon=none pos=3",
                   {Kind::PlayCardSkill, game::kSkillMeteor},
                   true,
                   {game::kSkillMeteor}},
        NoviceCase{"KeepsTheFullHealUntilHurt",
                   "2:gold 9; hp=20 max=20 weapon=none pos=3",
                   {Kind::TapCard, 2},
                   true,
                   {game::kSkillFullHeal}},
        NoviceCase{"HurtPlaysTheFullHeal",
                   "2:gold 9; hp=19 max=20 weapon=none pos=3",
                   {Kind::PlayCardSkill, game::kSkillFullHeal},
                   true,
                   {game::kSkillFullHeal}},
        NoviceCase{"OnlyDeadlyCardsLeftTakesTheSmallestHit",
                   "2:monster 700 9, 3:monster 700 4, 4:monster 700 6; hp=3 max=20 weapon=none",
                   {Kind::TapCard, 3},
                   false},
        NoviceCase{"ARefusedSkillFallsBackToTheSafestCard",
                   "2:monster 700 3, 3:gold 4; hp=10 max=20 weapon=none pos=3",
                   {Kind::TapCard, 3},
                   true,
                   {game::kSkillMeteor},
                   {{Kind::PlayCardSkill, game::kSkillMeteor}}},
        NoviceCase{"NothingIsLeftOnceEveryMoveWasRefused",
                   "2:gold 9, 3:gold 2; hp=5 max=20 weapon=none pos=3",
                   {Kind::None, 0},
                   true,
                   {},
                   {{Kind::TapCard, 2}, {Kind::TapCard, 3}, {Kind::TapCard, 4}}}),
    [](const ::testing::TestParamInfo<NoviceCase>& param) { return param.param.name; });

}  // namespace
