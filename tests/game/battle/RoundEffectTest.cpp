/*
 * Lays out boards from short text descriptions, runs end-of-turn passes on them and checks what
 * the cards, the hero and the presenter's views hold afterwards. Pass() drives the battle state
 * machine by hand, so expectations count passes since the last SetBoard() instead of seconds.
 * Monsters with an ability get the id 700 plus the ability's type, which relies on the installed
 * rows being numbered that way.
 */
#include <gtest/gtest.h>

#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "tests/game/battle/BattleFixture.h"

namespace testing_battle {
namespace {

using namespace game;

class RoundEffectTest : public BattleFixture {
  protected:
    RoundEffectTest() { StartRun(); }
    // One end-of-turn pass on the board as it stands.
    void Pass() {
        // A pass may end in either of these two states, so going back to the choice first gives
        // the next check the same starting point.
        Logic().ChangeState(EBattle_choice);
        Logic().ChangeState(EBattle_card_round_check);
    }
    Monster& MonsterAt(int pos) { return static_cast<Monster&>(*At(pos)); }
};

TEST_F(RoundEffectTest, PoisonSkipsItsFirstPassAndEndsAtOne) {
    SetBoard("4:monster 600 att=3");
    MonsterAt(4).ChangeZhongdu();
    // Attack and state after each pass: the first leaves 3 alone, the next two take a point each,
    // and reaching 1 clears the state.
    const std::vector<std::pair<int, int>> passes{{3, 1}, {2, 1}, {1, 0}, {1, 0}};
    for (const auto& [att, state] : passes) {
        Pass();
        EXPECT_EQ(MonsterAt(4).Att, att);
        EXPECT_EQ(MonsterAt(4).State, state);
    }
}

TEST_F(RoundEffectTest, StatusAtOneKillsOnTheNextTick) {
    // The stop at 1 comes from the state clearing there, not from a lower limit: poison put on at
    // 1 still takes the last point.
    SetBoard("4:monster 600 att=1");
    MonsterAt(4).ChangeZhongdu();
    Pass();
    Pass();
    EXPECT_EQ(MonsterAt(4).Att, 0);
}

TEST_F(RoundEffectTest, HealersAndThieves) {
    const int healer = 700 + EMType_addotherHp;
    const int self = 700 + EMType_addselfHp;
    const int goblin = 700 + EMType_steal_gold;
    SetBoard("1:monster " + std::to_string(healer) + " att=4, 2:monster " + std::to_string(healer) +
             " att=4, 4:monster " + std::to_string(self) + " att=2, 8:monster " +
             std::to_string(goblin) + " att=5, 3:gold 5, 9:gold 5, 7:gold 5");
    Pass();
    EXPECT_EQ(MonsterAt(1).Att, 5);  // healed by 2, its right neighbour
    EXPECT_EQ(MonsterAt(2).Att, 5);  // healed by 1, its left neighbour
    EXPECT_EQ(MonsterAt(4).Att, 3);
    // The goblin looks right first; a back-row goblin never looks at the front row.
    EXPECT_EQ(At(9)->Att, 4);
    EXPECT_EQ(At(7)->Att, 5);
    EXPECT_EQ(At(3)->Att, 5);
    EXPECT_EQ(MonsterAt(8).gebulinJinbinum, 1);
}

TEST_F(RoundEffectTest, BackRowGoblinWithGoldOnlyInFrontStealsNothing) {
    SetBoard("8:monster " + std::to_string(700 + EMType_steal_gold) + " att=5, 3:gold 5");
    Pass();
    EXPECT_EQ(At(3)->Att, 5);
    EXPECT_EQ(MonsterAt(8).gebulinJinbinum, 0);
}

TEST_F(RoundEffectTest, SpikesAndFlameTurnAQuarterAndTrapsFlip) {
    SetBoard("6:spikes 3 face=right, 7:fire 3 face=up, 8:trap 4 open=1");
    const std::vector<EFaceType> spikeFaces{EFace_down, EFace_left, EFace_up, EFace_right};
    for (int i = 0; i < 4; ++i) {
        Pass();
        EXPECT_EQ(At(6)->faceType, spikeFaces[static_cast<std::size_t>(i)]);
        // The fire starts facing up, one quarter behind the spikes, so it shows their face of the
        // pass before: index 3, right, when i is 0.
        EXPECT_EQ(At(7)->faceType, spikeFaces[static_cast<std::size_t>((i + 3) % 4)]);
        const bool open = i % 2 == 1;
        EXPECT_EQ(static_cast<Xianjin&>(*At(8)).Bshow, open);
        EXPECT_EQ(presenter.ViewOf(*At(8)).value, open ? "4" : "0");
    }
}

TEST_F(RoundEffectTest, BombExplodesInItsFifthPass) {
    SetBoard("7:bomb 2, 2:cure 9");
    for (int pass = 1; pass <= 4; ++pass) {
        Pass();
        // The fuse starts at 5 and reads 4, 3, 2, 1; the fifth pass explodes and takes the bomb's
        // 2 from the cure's 9.
        EXPECT_EQ(At(7)->CD, 5 - pass);
        EXPECT_EQ(presenter.ViewOf(*At(7)).turns, 5 - pass);
    }
    Pass();
    EXPECT_EQ(At(7)->Att, 0);
    EXPECT_EQ(At(2)->Att, 7);
}

TEST_F(RoundEffectTest, HeroPoisonNeverTakesTheLastPoint) {
    SetBoard("; hp=3");
    Hero().ChangeZhongdu();
    const std::vector<std::pair<int, EAiState>> passes{
        {3, AState_poison}, {2, AState_poison}, {1, AState_noraml}, {1, AState_noraml}};
    for (const auto& [hp, state] : passes) {
        Pass();
        EXPECT_EQ(Hero().HP, hp);
        EXPECT_EQ(Hero().AiState, state);
    }
}

TEST_F(RoundEffectTest, FrenzyAtHalfHealthStrikesTheFrontRowEveryPass) {
    // The constructor has already started a run, so the skill needs a new case with its own rows.
    NewCase();
    InstallRows(EHSkill_jianci);
    StartRun(EHSkill_jianci);
    SetBoard("2:monster 600 att=3, 7:monster 600 att=3; hp=5");
    Pass();
    EXPECT_TRUE(Hero().BBianshen);
    EXPECT_EQ(MonsterAt(2).Att, 2);
    EXPECT_TRUE(MonsterAt(2).bWeaponAttack);
    EXPECT_EQ(MonsterAt(7).Att, 3);
    Pass();
    EXPECT_EQ(MonsterAt(2).Att, 1);
    // The frenzy is decided anew in each pass: 5 HP turns it on, 6 turns it off and spares the
    // monster.
    Hero().HP = 6;
    Pass();
    EXPECT_FALSE(Hero().BBianshen);
    EXPECT_EQ(MonsterAt(2).Att, 1);
}

TEST_F(RoundEffectTest, QuietPassGoesStraightToTheChoice) {
    SetBoard("");
    Pass();
    EXPECT_EQ(Logic().battleState, EBattle_choice);
    SetBoard("8:trap 3");
    Pass();
    EXPECT_EQ(Logic().battleState, EBattle_card_round_check);
    // The flipping trap holds the check state for its effect time.
    EXPECT_FLOAT_EQ(Logic().effectTime, 0.3f);
}

}  // namespace
}  // namespace testing_battle
