/*
 * Checks the moves the bot chooses and that its picture of the battle matches what the battle
 * does. Boards are written as text, set up through the battle fixture, and read back with
 * ReadBoard, whose result feeds the bot's decisions. The parameterised suite compares the chosen
 * move with an expected one and plays taps to see whether the hero lives. The second suite asks
 * bot and battle the same question and compares the answers, reading the bot's view before the
 * battle acts. Its last test reuses one fuse record across board changes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/battle/CardRules.h"
#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"
#include "game/bot/BoardReader.h"
#include "game/bot/BotPolicy.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

using game::BotMove;
using Kind = game::BotMove::Kind;

// A live board (fixture rows: weapons 400 + type, monsters 700 + behaviour) and the move the
// bot must make on it, with `refused` the moves the battle already ignored on it. When
// `survives` is set the move is also played and the hero must live.
struct PolicyCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    std::string name;
    std::string board;
    BotMove expected;
    // Has an effect on taps alone; a skill or a sale is compared but not played. It is false where
    // even the best card in reach kills the hero.
    bool survives = true;
    int heroSkill = 0;
    std::vector<int> cardSkills = {};
    std::vector<BotMove> refused = {};
};

// GoogleTest prints the parameter through this operator, so a failure shows the case's name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const PolicyCase& c) {
    return out << c.name;
}

// The fixture already brings the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class BotPolicy : public testing_battle::BattleFixture,
                  public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(BotPolicy, ChoosesTheSensibleMove) {
    const PolicyCase& c = GetParam();
    StartRun(c.heroSkill);
    SetBoard(c.board);
    // The skills in hand are no part of the board text, so they must be set before ReadBoard takes
    // its picture.
    Logic().CardSkillList = c.cardSkills;
    const BotMove move = game::ChooseMove(game::ReadBoard(Logic()), c.refused);
    // The kind is checked first and ends the test on a mismatch, because the value means a
    // position for a tap but a skill id for a skill.
    ASSERT_EQ(static_cast<int>(move.kind), static_cast<int>(c.expected.kind));
    ASSERT_EQ(move.value, c.expected.value);
    if (move.kind == Kind::TapCard && c.survives) {
        Take(move.value);
        // The tap needs battle time to take effect; without this step the health read below could
        // still be the one from before the move.
        Step(2.0f);
        EXPECT_GT(Hero().HP, 0) << "the bot's move killed the hero";
    }
}

// In a board text the number before a colon is a position, and the part after the semicolon
// describes the hero. Most cases turn on damage against health. With 5 health, a monster of 5
// would leave 0, so the poison of 3 is taken and leaves 2. With 3 health and monsters of 9, 4 and
// 6 all are deadly, and the 4 is picked. The explosive of 9 at position 7 shares a column with
// position 2: at cd=1 the bot gives up the gold 9 there for the gold 2 at position 4, and at cd=3
// it takes the 9.
INSTANTIATE_TEST_SUITE_P(
    Boards, BotPolicy,
    ::testing::Values(
        PolicyCase{"UnarmedTakesAWeaponOverGold",
                   "2:gold 9, 3:weapon 400 4, 4:monster 700 3; hp=10 max=20 weapon=none pos=3",
                   {Kind::TapCard, 3}},
        PolicyCase{"AMonsterAsStrongAsTheHealthLeftIsNeverFoughtBareHanded",
                   "2:monster 700 5, 3:monster 700 9, 4:poison 3; hp=5 max=20 weapon=none pos=3",
                   {Kind::TapCard, 4}},
        PolicyCase{"AWeakMonsterBeatsHazards",
                   "2:monster 700 3, 3:poison 2, 4:trap 4 open=1; hp=10 max=20 weapon=none",
                   {Kind::TapCard, 2}},
        PolicyCase{"LowHealthDrinksThePotion",
                   "2:gold 9, 3:cure 6, 4:monster 700 2; hp=4 max=20 weapon=none pos=3",
                   {Kind::TapCard, 3}},
        PolicyCase{"LowHealthPlaysTheFullHeal",
                   "2:gold 9; hp=4 max=20 weapon=none pos=3",
                   {Kind::PlayCardSkill, game::kSkillFullHeal},
                   true,
                   0,
                   {game::kSkillFullHeal}},
        PolicyCase{"CorneredSpendsAnAttackSkill",
                   "2:monster 700 9, 3:monster 700 8, 4:monster 700 7; hp=3 max=20 weapon=none",
                   {Kind::PlayCardSkill, game::kSkillMeteor},
                   true,
                   0,
                   {game::kSkillMeteor}},
        PolicyCase{"CorneredWithoutSkillsTakesTheSmallestHit",
                   "2:monster 700 9, 3:monster 700 4, 4:monster 700 6; hp=3 max=20 weapon=none",
                   {Kind::TapCard, 3},
                   false},
        PolicyCase{"LowHealthSellsThePlainSwordForItsHealing",
                   "2:monster 700 9, 3:gold 3; hp=4 max=20 weapon=400/5 pos=3",
                   {Kind::SellWeapon, 0}},
        PolicyCase{"AWornStaffIsSoldBeforeTakingANewWeapon",
                   "2:gold 1, 3:weapon 400 6; hp=15 max=20 weapon=401/2 pos=3",
                   {Kind::SellWeapon, 0}},
        PolicyCase{"ABowReachesABackRowMonster",
                   "1:poison 3, 2:trap 5 open=1, 8:monster 700 4; hp=10 max=20 weapon=409/5 pos=1",
                   {Kind::TapCard, 8}},
        PolicyCase{"AThiefTakesABackRowChest",
                   "1:poison 3, 2:trap 5 open=1, 9:goodbox; hp=10 max=20 weapon=none pos=1",
                   {Kind::TapCard, 9},
                   true,
                   game::EHSkill_Daozei},
        PolicyCase{"AnExplosiveAboutToBlowKeepsTheHeroOutOfItsColumn",
                   "2:gold 9, 4:gold 2, 7:tnt 9 cd=1; hp=6 max=20 weapon=none pos=3",
                   {Kind::TapCard, 4}},
        PolicyCase{"AnExplosiveWithTimeLeftDoesNot",
                   "2:gold 9, 4:gold 2, 7:tnt 9 cd=3; hp=6 max=20 weapon=none pos=3",
                   {Kind::TapCard, 2}},
        PolicyCase{"RicherGoldIsLeftWhenTakingItLeavesOnlyDeadlyCardsInReach",
                   "1:monster 700 9, 2:gold 9, 3:monster 700 8, 4:gold 3, 7:monster 700 9; hp=6 "
                   "max=20 weapon=none pos=3",
                   {Kind::TapCard, 4}},
        PolicyCase{"AnIceElementalIsNotHitWithTheIceStaffItFeedsOn",
                   "2:monster 709 4, 3:gold 1; hp=10 max=20 weapon=402/5 pos=3",
                   {Kind::TapCard, 3}},
        PolicyCase{"SpikesPointingAwayAreAFreeMove",
                   "2:spikes 9 face=up out=1, 3:poison 3, 4:trap 9 open=1; hp=5 max=20 "
                   "weapon=none pos=3",
                   {Kind::TapCard, 2}},
        // After a refusal the next best safe card, not the deadly one in front of the hero.
        PolicyCase{"ARefusedTapFallsBackToTheNextSafeCard",
                   "2:gold 9, 3:monster 700 9, 4:gold 2; hp=5 max=20 weapon=none pos=3",
                   {Kind::TapCard, 4},
                   true,
                   0,
                   {},
                   {{Kind::TapCard, 2}}},
        PolicyCase{"ARefusedSkillFallsBackToTheSmallestHit",
                   "2:monster 700 9, 3:monster 700 8, 4:monster 700 7; hp=3 max=20 weapon=none",
                   {Kind::TapCard, 4},
                   false,
                   0,
                   {game::kSkillMeteor},
                   {{Kind::PlayCardSkill, game::kSkillMeteor}}},
        PolicyCase{"ARefusedSaleTakesTheCardInstead",
                   "2:gold 1, 3:weapon 400 6; hp=15 max=20 weapon=401/2 pos=3",
                   {Kind::TapCard, 3},
                   true,
                   0,
                   {},
                   {{Kind::SellWeapon, 0}}},
        PolicyCase{"NothingIsLeftOnceEveryReachableCardWasRefused",
                   "2:gold 9, 3:gold 2; hp=5 max=20 weapon=none pos=3",
                   {Kind::None, 0},
                   true,
                   0,
                   {},
                   {{Kind::TapCard, 2}, {Kind::TapCard, 3}, {Kind::TapCard, 4}}}),
    [](const ::testing::TestParamInfo<PolicyCase>& param) { return param.param.name; });

// The bot plans with the battle's own rules: wherever they disagree its runs go astray.
class BotAgreesWithTheBattle : public testing_battle::BattleFixture {};

// A thief standing at 1 reaches a back-row card exactly when the battle lets it take it.
TEST_F(BotAgreesWithTheBattle, OnWhatAThiefReachesForEveryKind) {
    InstallRows(game::EHSkill_Daozei);
    StartRun(game::EHSkill_Daozei);
    // The kinds that can't be taken matter as much as those that can, since the test demands
    // agreement in both directions.
    for (const char* card : {"monster 700 3", "goodbox", "badbox", "cure 3", "poison 3", "gold 3",
                             "weapon 400 3", "spikes 3", "fire 3", "trap 3", "bomb 3", "gem 3",
                             "tnt 3", "shuffle", "gate", "mine 3", "skill 517", "null"}) {
        SCOPED_TRACE(card);
        SetBoard(std::string("9:") + card + "; hp=20 max=20 weapon=none pos=1");
        // Read before the click, because an accepted click moves the battle on and the bot would
        // then judge another state.
        const bool botReaches = game::BotCanReach(game::ReadBoard(Logic()), 9);
        Logic().CardClickAt(9);
        // An ignored click leaves the battle waiting in its choice state, so having left that
        // state is the sign that the card was accepted.
        const bool battleTakes = Logic().battleState != game::EBattle_choice;
        EXPECT_EQ(botReaches, battleTakes);
        // The kind is looked up after the click but before the move is played out. A position
        // without a card counts as the null kind.
        EXPECT_EQ(battleTakes, game::ThiefCanTakeKind(At(9) ? At(9)->cardType : game::ECard_null));
        // An accepted move is played to its end here, so the next board isn't set up in the middle
        // of it.
        RunUntilSettled();
    }
}

// Every monster type struck by every weapon type: the battle feeds the monster exactly when
// the rule the bot reads off its board says so.
TEST_F(BotAgreesWithTheBattle, OnWhichMonstersAbsorbWhichWeapons) {
    StartRun();
    // The loops rely on the enum values being consecutive, and on a fixture row existing for each
    // type at 700 + monster type and 400 + weapon type.
    for (int monster = game::EMType_normal; monster <= game::EMType_fenghuangdan; ++monster)
        for (int weapon = game::EWeaponType_jian_normal; weapon <= game::EWeaponType_dunpai;
             ++weapon) {
            SCOPED_TRACE("monster type " + std::to_string(monster) + ", weapon type " +
                         std::to_string(weapon));
            SetBoard("3:monster " + std::to_string(700 + monster) +
                     " att=5; hp=20 max=20 weapon=" + std::to_string(400 + weapon) + "/4");
            // The board is read before the strike, so the rule is judged on the same state that
            // the weapon then hits.
            const game::BotBoard board = game::ReadBoard(Logic());
            auto* target = dynamic_cast<game::Monster*>(At(3));
            ASSERT_NE(target, nullptr);
            ASSERT_NE(Hero().weapon, nullptr);
            // The strike has strength 1 against a monster of 5. A monster that absorbs it grows to
            // 6, so the check below needs just that one value.
            target->WeaponAttack(*Hero().weapon, 1);
            EXPECT_EQ(target->Att == 6,
                      game::AbsorbsWeapon(board.cards[3].monsterType, board.weaponType));
        }
}

// The fuses are read again only while they may have changed: a bomb made where none lay, a
// bomb gone and a bomb's value spent are all seen.
TEST_F(BotAgreesWithTheBattle, OnTheFusesAsTheBoardChanges) {
    StartRun();
    SetBoard("2:gold 9, 7:cure 3; hp=20 max=20 weapon=none pos=3");
    // The same record goes into each read below. It carries what was seen before, which is what
    // lets a read be skipped and what could leave it stale.
    game::BotFuses fuses;
    game::ReadFuses(Logic(), fuses);
    EXPECT_EQ(fuses.kind[2], game::ECard_null);
    // Nothing changed since the last read, so this one must leave the empty result as it is.
    game::ReadFuses(Logic(), fuses);
    EXPECT_EQ(fuses.kind[2], game::ECard_null);

    Logic().ChangeCard(2, game::ECard_zhadan);
    game::ReadFuses(Logic(), fuses);
    EXPECT_EQ(fuses.kind[2], game::ECard_zhadan);
    // The value changes on the same card object, with no card added or removed, so watching for
    // replaced cards alone would miss it.
    At(2)->Att = 1;
    game::ReadFuses(Logic(), fuses);
    EXPECT_EQ(fuses.att[2], 1);

    // Once the bomb is replaced, its old entry must be cleared, or the bot would go on avoiding a
    // fuse that is gone.
    Logic().ChangeCard(2, game::ECard_gold);
    game::ReadFuses(Logic(), fuses);
    EXPECT_EQ(fuses.kind[2], game::ECard_null);
}

}  // namespace
