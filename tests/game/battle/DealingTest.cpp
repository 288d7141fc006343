/*
 * Dealing is tested by installing small stage tables, starting a run and calling the card-making
 * methods directly. Where the outcome hangs on chance, the same seed is used to look at the next
 * draw and then to deal with it. Elsewhere the table leaves one possible result, or enough cards
 * are dealt to show the range. The run reads the tables when it starts, so rows go in before
 * StartRun, while counters and boards are set after it. Later tests cover shuffling, gate rooms,
 * unlocking and repeatable runs.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"
#include "game/player/GameData.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/tables/TestTables.h"

namespace testing_battle {
namespace {

using namespace game;

// No run is started in a constructor here, since most tests need their own tables first; each test
// starts its run itself.
class DealingTest : public BattleFixture {
  protected:
    // Runs `deal` after reseeding with `seed`, and `peek` on the same fresh sequence.
    template <class Peek, class Deal>
    void ForSeeds(int count, Peek peek, Deal deal) {
        // `peek` must make exactly the draw that the dealing code makes first. Reseeding in
        // between puts the sequence back, so `deal` receives the number the code is about to draw.
        for (int seed = 1; seed <= count; ++seed) {
            SCOPED_TRACE(seed);
            BattleFuncion::SetRandomSeed(seed);
            const auto expected = peek();
            BattleFuncion::SetRandomSeed(seed);
            deal(expected);
        }
    }
    void ClearBoard() {
        // Each card is finished before the list lets go of it; clearing alone would skip that
        // step.
        for (auto& card : Logic().cardList)
            card->finish();
        Logic().cardList.clear();
    }
    void Install(std::vector<SceneConfig> scenes) {
        // Rows first, then the run, which picks up the stage's monsters and weights from them.
        InstallRows(0, std::move(scenes));
        StartRun();
    }
};

TEST_F(DealingTest, OpeningBoardFillsEveryPositionAndStartsTheChoice) {
    StartRun();
    std::set<int> positions;
    for (const auto& card : Logic().cardList)
        positions.insert(card->Pos);
    // Ten distinct positions. The hero is no entry in this list: it stands at 3, and a card lies
    // at 3 as well.
    EXPECT_EQ(positions, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Logic().battleState, EBattle_choice);
    EXPECT_EQ(Logic().CardSkillIndex, 0);
    // The opening cards do not count as dealt, so both the card-skill cadence and monster growth
    // begin at zero with the first choice.
    EXPECT_EQ(Logic().CreateCardNum, 0);
    EXPECT_EQ(Logic().heroPos, 3);
    EXPECT_EQ(GameData::Instance().Level, 2);
    EXPECT_TRUE(presenter.Saw("music battle1_soundpkg"));
}

TEST_F(DealingTest, TutorialOpensBeforeTheFirstChoice) {
    InstallRows();
    // Puts the player data back to its start, for which the tutorial opens. StartRun is not used
    // because it waits for the choice phase and would run past the states checked here.
    GameData::Instance().Init();
    Logic().InitNewBattle(BattleLogic::ERunClock::Timers);
    Step(1.05f);
    EXPECT_TRUE(presenter.Saw("teach open"));
    // The choice is held back while the tutorial opens; it begins together with "teach start" half
    // a second later.
    EXPECT_EQ(Logic().battleState, EBattle_null);
    Step(0.5f);
    EXPECT_TRUE(presenter.Saw("teach start"));
    EXPECT_EQ(Logic().battleState, EBattle_choice);
}

TEST_F(DealingTest, AbilitiesBringTheirCardSkills) {
    struct Case {
        int ability;
        std::vector<int> skills;
    };
    // A skill number listed twice means two copies are held, so the comparison covers count and
    // order, not just which skills are present.
    for (const Case& c : std::vector<Case>{{EHSkill_penghuo, {516}},
                                           {EHSkill_fangshi, {517, 517}},
                                           {EHSkill_GoldDouble, {520, 520}},
                                           {EHSkill_null, {}}}) {
        SCOPED_TRACE(c.ability);
        NewCase();
        InstallRows(c.ability);
        StartRun(c.ability);
        EXPECT_EQ(Logic().CardSkillList, c.skills);
    }
}

TEST_F(DealingTest, ReviveKeepsGoldAndCardSkills) {
    StartRun();
    Logic().gold = 42;
    Logic().CardSkillList = {518, 519};
    // The flag has to be set before InitNewBattle, which reads it to decide whether gold and card
    // skills carry over.
    Logic().bMovieRevive = true;
    Logic().InitNewBattle(BattleLogic::ERunClock::Timers);
    RunUntilSettled();
    EXPECT_EQ(Logic().gold, 42);
    EXPECT_EQ(presenter.shownGold, 42);
    EXPECT_EQ(Logic().CardSkillList, (std::vector<int>{518, 519}));
}

TEST_F(DealingTest, MonsterShareDecidesTheKindWithFewCardsOnBoard) {
    // 40 is the share of other cards, with gold as the one other card available. A draw of 39
    // gives gold and a draw of 40 gives a monster.
    Install({Scene(1, {600}, {10}, 40, {505}, {10})});
    ClearBoard();
    ForSeeds(
        60, [] { return BattleFuncion::GetRandom(0, 100); },
        [&](int r) {
            // Sixty deals in a row would reach the card-skill turn, which gives a skill whatever
            // the draw, so the counter goes back to zero before each deal.
            Logic().CardSkillIndex = 0;
            auto card = Logic().CreateRandomCard(6);
            EXPECT_EQ(card->cardType, r < 40 ? ECard_gold : ECard_monster) << "draw " << r;
        });
}

TEST_F(DealingTest, EveryFortyFirstDealIsACardSkill) {
    StartRun();
    // Stands for forty deals since the last card skill. The next one gives the skill and starts
    // the count again.
    Logic().CardSkillIndex = 40;
    auto card = Logic().CreateRandomCard(7);
    EXPECT_EQ(card->cardType, ECard_Skill);
    EXPECT_EQ(Logic().CardSkillIndex, 0);
}

TEST_F(DealingTest, TheStagesRhythmSetsTheCardSkillCadenceAndTheGrowth) {
    Install({Scene(1, {600}, {10}, 0, {505}, {10})});
    // A card skill every 3 cards; monsters of highest strength 4 or more grow 1 every 2 cards.
    Logic().dealRhythm = DealRhythm::FromRow({3, 0, 99, 99, -1, 4, 2, 3});
    Logic().CardSkillIndex = 0;
    std::vector<ECardType> kinds;
    for (int i = 0; i < 6; ++i)
        kinds.push_back(Logic().CreateRandomCard(8)->cardType);
    EXPECT_EQ(kinds, (std::vector<ECardType>{ECard_monster, ECard_monster, ECard_Skill,
                                             ECard_monster, ECard_monster, ECard_Skill}));
    // The scene's monsters are 4 at most; after 100 cards they grow by the most, 3.
    Logic().CreateCardNum = 100;
    // 100 cards at one step per 2 would be 50 steps, held to 3. Growth lifts the upper end of the
    // range and leaves the lower one, so values run from 4 to 4 + 3 = 7, and forty deals are made
    // to meet both ends.
    std::set<int> seen;
    for (int i = 0; i < 40; ++i)
        seen.insert(Logic().CreateMonster(8)->Att);
    EXPECT_EQ(*seen.begin(), 4);
    EXPECT_EQ(*seen.rbegin(), 7);
}

TEST_F(DealingTest, WeightWalkSkipsUnweightedEntriesAndTopDrawLandsOnTheLast) {
    // Id 0 is passed over along with its weight of 7, and 602 has no weight, so the total is 5 + 5
    // = 10. Draws run from 0 to 10 with both ends included: 0 to 5 fall on 600, 6 to 10 on 601.
    // The top draw of 10 must still land on 601 and not run on to the unweighted 602.
    Install({Scene(1, {600, 0, 601, 602}, {5, 7, 5, 0}, 0, {505}, {10})});
    ClearBoard();
    EXPECT_EQ(Logic().MonsterTotleWight, 10);
    ForSeeds(
        80, [] { return BattleFuncion::GetRandom(0, 10); },
        [&](int a) {
            auto card = Logic().CreateMonster(6);
            EXPECT_EQ(card->ID, a <= 5 ? 600 : 601) << "draw " << a;
        });
}

TEST_F(DealingTest, ZeroTotalWeightAlwaysPicksTheFirstEntry) {
    // With nothing to weigh the entries by, the order in the table decides, and 603 stands first
    // although 601 has the lower id.
    Install({Scene(1, {603, 601}, {0, 0}, 0, {505}, {10})});
    ClearBoard();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Logic().CreateMonster(6)->ID, 603);
}

TEST_F(DealingTest, CapCountsOnlyStrongMonstersOfThatRow) {
    SceneConfig scene = Scene(1, {600, 601}, {10, 10}, 0, {505}, {10});
    // Caps run parallel to the monster ids: at most two strong monsters of row 600, while 0 leaves
    // 601 without a cap.
    scene.__set_monster_num_max({2, 0});
    Install({scene});
    SetBoard("1:monster 600 att=4, 2:monster 600 att=4, 3:monster 600 att=1");
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(Logic().CreateMonster(8)->ID, 601);
    // Three monsters of row 600 are still on the board, more than the cap of 2, but now just one
    // of them is strong. Row 600 can therefore be dealt again, which shows that weak ones are not
    // counted.
    Logic().GetCardBase(2)->Att = 1;
    bool dealt600 = false;
    for (int i = 0; i < 40 && !dealt600; ++i)
        dealt600 = Logic().CreateMonster(8)->ID == 600;
    EXPECT_TRUE(dealt600);
}

TEST_F(DealingTest, EveryMonsterCappedEndsInAnotherCardWithAWarning) {
    SceneConfig scene = Scene(1, {600}, {10}, 0, {505}, {10});
    scene.__set_id(305);
    scene.__set_monster_num_max({1});
    Install({Scene(1, {600}, {10}, 0, {505}, {10}), scene});
    // Changing the stage number alone does not reload the monsters and caps; InitSceneData does,
    // without a new run. The single strong monster placed next then fills the cap of 1, leaving no
    // monster that may be dealt.
    Logic().CurrentStage = 305;
    Logic().InitSceneData();
    SetBoard("1:monster 600 att=4");
    eng::LogCapture log;
    auto card = Logic().CreateMonster(8);
    EXPECT_EQ(card->cardType, ECard_gold);
    EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Warning, "stage 305"));
}

TEST_F(DealingTest, EmptyOtherTableLogsAndDealsAMonster) {
    Install({Scene(1, {600}, {10}, 100, {}, {})});
    ClearBoard();
    // Started after the run is up, so that the line found below comes from this one deal.
    eng::LogCapture log;
    auto card = Logic().CreateOtherCard(6);
    EXPECT_EQ(card->cardType, ECard_monster);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "CreateOtherCard  null"));
}

TEST_F(DealingTest, TableSubstitutions) {
    struct Case {
        const char* name;
        int otherId;
        const char* board;
        ECardType expected;
    };
    // Each case puts a single entry in the other-card table, so that entry is the one tried and a
    // different result must be a substitution. Weapons are refused once three lie on the board:
    // with two there the third is still dealt, with three the deal starts over.
    const std::vector<Case> cases{
        {"second gate is a potion", 511, "1:gate", ECard_cure_addHP},
        {"first gate", 511, "", ECard_chuansongmen},
        {"fourth weapon redeals", 400, "1:weapon 400, 2:weapon 401, 3:weapon 402", ECard_monster},
        {"third weapon", 400, "1:weapon 400, 2:weapon 401", ECard_weapon},
        {"unknown id deals a monster", 599, "", ECard_monster},
        {"poison row 504", 504, "", ECard_poison_decHP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewCase();
        InstallRows(0, {Scene(1, {600}, {10}, 100, {c.otherId}, {10})});
        StartRun();
        SetBoard(c.board);
        const int dealtBefore = Logic().CreateCardNum;
        auto card = Logic().CreateOtherCard(8);
        EXPECT_EQ(card->cardType, c.expected);
        // The redeal goes through the counted way of dealing, so the counter must have moved; the
        // other cases leave it unchecked.
        if (c.otherId == 400 && c.expected == ECard_monster) {
            EXPECT_GT(Logic().CreateCardNum, dealtBefore);
        }
        // The replacement potion has the usual drawn strength of a cure, at least 5, while the
        // cards that come straight from the table have 2 here.
        if (c.expected == ECard_cure_addHP) {
            EXPECT_GE(card->Att, 5);
        } else if (c.expected != ECard_monster) {
            EXPECT_EQ(card->Att, 2);
        }
    }
}

TEST_F(DealingTest, StrongMonstersGrowWithCardsDealtOnlyFromMaximumTen) {
    struct Case {
        int attMax, dealt, top;
    };
    // One point is added per 60 cards dealt, at most 15, once the row's maximum is 10 or more. 59
    // cards add nothing, 120 add 2, 900 add 15, and 1200 would add 20 but stay at 15. A maximum of
    // 9 does not grow even after 900 cards.
    for (const Case& c : std::vector<Case>{
             {9, 900, 9}, {10, 900, 25}, {10, 1200, 25}, {10, 59, 10}, {10, 120, 12}}) {
        SCOPED_TRACE(c.dealt);
        NewCase();
        SceneConfig scene = Scene(1, {600}, {10}, 0, {505}, {10});
        // The minimum is set to the expected result, so the grown range shrinks to a single value
        // and every deal can be checked exactly.
        scene.__set_monsteratt_min({c.top});
        scene.__set_monsteratt_max({c.attMax});
        InstallRows(0, {scene});
        StartRun();
        ClearBoard();
        Logic().CreateCardNum = c.dealt;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Logic().CreateMonster(6)->Att, c.top);
    }
}

TEST_F(DealingTest, ShuffleKeepsOneCardPerPosition) {
    StartRun();
    SetBoard("3:shuffle");
    Take(3);
    // A multiset keeps duplicates, so two cards on one position would show up as a repeated
    // number.
    std::multiset<int> positions;
    for (const auto& card : Logic().cardList)
        positions.insert(card->Pos);
    EXPECT_EQ(positions, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Logic().battleState, EBattle_choice);
}

TEST_F(DealingTest, GateOpensTheRoomItsDrawNames) {
    struct Room {
        ECardType kind;
        int id;
        const char* words;
    };
    // Keyed by the gate's draw. 0 and 4 open the same room, and an id of 0 means that the cards'
    // row is not checked.
    const std::map<int, Room> rooms{{0, {ECard_goodBox, 0, "宝藏房"}},
                                    {1, {ECard_monster, 600, "蝙蝠洞"}},
                                    {2, {ECard_monster, 617, "蜘蛛洞"}},
                                    {3, {ECard_monster, 601, "野猪洞"}},
                                    {4, {ECard_goodBox, 0, "宝藏房"}}};
    StartRun();
    std::set<int> seen;
    // Seeds are tried in turn until all five draws have come up; the limit keeps a draw that never
    // comes from looping without end.
    for (int seed = 1; seen.size() < 5 && seed < 60; ++seed) {
        SetBoard("3:gate");
        // Seeded after SetBoard, so that nothing used in laying the board comes between the seed
        // and the gate's draw.
        BattleFuncion::SetRandomSeed(seed);
        const int r = BattleFuncion::GetRandom(0, 4);
        BattleFuncion::SetRandomSeed(seed);
        Logic().CardClickAt(3);
        Step(0.3f);
        seen.insert(r);
        const Room& room = rooms.at(r);
        SCOPED_TRACE(r);
        ASSERT_EQ(Logic().cardList.size(), 10u);
        for (int pos = 1; pos <= 10; ++pos) {
            ASSERT_NE(At(pos), nullptr);
            EXPECT_EQ(At(pos)->cardType, room.kind);
            if (room.id) {
                EXPECT_EQ(At(pos)->ID, room.id);
            }
            if (room.kind == ECard_monster) {
                EXPECT_GE(At(pos)->Att, 2);
                EXPECT_LE(At(pos)->Att, 6);
            }
        }
        EXPECT_TRUE(presenter.Saw(std::string("word ") + room.words + " #00ff00"));
        // The turn must be over before the next gate is laid, or its timers would run into the new
        // board.
        RunUntilSettled();
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(DealingTest, UnlockListTakesOneLockedRowPerListForTheStage) {
    InstallRows();
    std::vector<HeroConfig> rows;
    // Builds a row that opens with the given stage; the stage number is what CheckUnlock is tested
    // against.
    auto locked = [](int id, int stage) {
        HeroConfig row = testing_tables::Entity(id);
        row.__set_locktype(1);
        row.__set_lockvalue(stage);
        row.__set_lockvalue1(50);
        return row;
    };
    HeroConfig hero = testing_tables::Entity(1, {10}, {1}, 0);
    hero.__set_start_weapon(400);
    rows = {hero,
            locked(2, 301),
            locked(3, 301),
            locked(101, 301),
            locked(102, 302),
            locked(302, 301),
            testing_tables::Entity(400)};
    // Replaces the rows installed at the top, so just these ids can be unlocked.
    testing_tables::InstallEntities(rows);
    Logic().CurrentStage = 301;
    GameData::Instance().Init();
    Logic().CheckUnlock();
    std::vector<int> ids;
    for (const auto* row : Logic().UnLockList)
        ids.push_back(row->id);
    // One row from each of the three lists: 2 is taken and 3 waits although both are tied to stage
    // 301, and 102 is left out because it belongs to stage 302.
    EXPECT_EQ(ids, (std::vector<int>{2, 101, 302}));
}

TEST_F(DealingTest, AFreshRunDealsTheSameBoardWhateverRunCameBefore) {
    InstallShippedTables();
    Logic().CurrentStage = 301;
    // Kind, row and value by position, so a difference in any of the three at any place makes the
    // boards unequal.
    const auto board = [this] {
        std::map<int, std::string> cards;
        for (const auto& card : Logic().cardList)
            cards[card->Pos] = std::to_string(card->cardType) + "/" + std::to_string(card->ID) +
                               "/" + std::to_string(card->Att);
        return cards;
    };
    BattleFuncion::SetRandomSeed(77);
    StartRun();
    const auto first = board();
    // What a long run of a hero with a dealing ability leaves behind.
    Logic().CreateCardNum = 300;
    Logic().CardSkillIndex = 2;
    // These leftovers would change the deal if they survived: the count drives monster growth, the
    // index the card-skill turn, and the ability the hero's dealing. With the same seed, an equal
    // board means that starting a run clears them.
    Logic().hero->SkillType = EHSkill_Cike;
    BattleFuncion::SetRandomSeed(77);
    StartRun();
    EXPECT_EQ(board(), first);
}

}  // namespace
}  // namespace testing_battle
