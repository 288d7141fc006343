/*
 * Checks the player's binary save and the player kept in memory. A save is a row of 32-bit
 * integers in which each list follows its own count, so most loading tests build a file from a
 * vector, change one number by index and load it. A file with an impossible structure is moved
 * aside and a new player starts; a file with bad values is repaired entry by entry and a copy of
 * the original is kept. The player is a single shared object, so ResetPlayer before a Load ensures
 * that what is compared came from disk. The remaining tests cover gold, counters, unlocks, health
 * and saves that fail on a broken disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <any>
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "game/battle/BattleConfig.h"
#include "game/player/GameData.h"
#include "tests/engine/core/SmallDisk.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

using game::ESaveLoadResult;
using game::GameData;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace testing_player;

// A new player's save with 700 gold under the mask 500; indexes name the values below.
const std::vector<std::int32_t> kValidSave = {
    500, 700,                       // mask, gold
    1,   1,   1, 0,                 // 1 hero: id, level, score
    1,   301, 0,                    // 1 stage: id, score
    1,   100, 1,                    // 1 skill: id, level
    1,   100,                       // 1 chosen skill
    1,                              // hero of the next run
    0,   0,   0, 0, 0, 0, 0, 0, 0,  // counters
    0,   1,                         // tutorial flag, run count
};

// Keeps the gold events in the order they arrive, so a test can compare the whole sequence and
// notice extra ones too.
class GameDataTest : public PlayerFixture {
  protected:
    // Gold events heard, as their payload: an int, or nullopt for none.
    std::vector<std::optional<int>> GoldEvents() { return goldEvents; }
    // The handler captures this fixture. Called after Init, it records only what the test itself
    // does to the gold.
    void ListenToGold() {
        game::GameEventMgr::Instance().RegisterEvent(
            game::BattleConfig::GoldChange_event,
            game::HandlerEvent::Closure([this](const game::EventParam& param) {
                // The pointer form of any_cast gives null instead of throwing when the payload is
                // not an int.
                if (const int* value = std::any_cast<int>(&param))
                    goldEvents.emplace_back(*value);
                else
                    goldEvents.emplace_back(std::nullopt);
            }));
    }
    std::vector<std::optional<int>> goldEvents;
};

TEST_F(GameDataTest, ANewPlayerStartsWithHeroStageAndSkillOneAndSavesIn104Bytes) {
    Player().Init();
    EXPECT_EQ(Player().GetGold(), 0);
    EXPECT_GE(Player().GetBaseRandom(), 100);
    EXPECT_LE(Player().GetBaseRandom(), 10000);
    ASSERT_TRUE(Player().Save());

    const Bytes file = ReadFile(SavePath());
    // 26 integers of 4 bytes: 2 for mask and gold, 4 for the hero list, 3 for stages, 3 for
    // skills, 2 for chosen skills, 1 for the next hero, 9 counters and 2 final values.
    ASSERT_EQ(file.size(), 104u);
    const std::vector<std::int32_t> ints = ToInts(file);
    std::vector<std::int32_t> expected = kValidSave;
    // The mask is drawn at random for each new player, so it is copied from the player; everything
    // except mask and gold must match the constant.
    expected[0] = Player().GetBaseRandom();
    expected[1] = 0;
    EXPECT_EQ(ints, expected);
    // The skill type is not among the three numbers stored for a hero.
    EXPECT_EQ(Player().HeroDataList[0].SkillType, 0);
}

TEST_F(GameDataTest, GoldIsMaskedClampedAndSaturatesWithoutOverflow) {
    Player().Init();
    ListenToGold();
    struct Step {
        std::function<void()> op;
        std::int32_t gold;
        std::optional<int> payload;
    };
    // The steps build on each other, each starting from the gold the last one left. Spending 800
    // of 500 stops at 0. Spending INT_MIN is a gain of 2147483648, one more than fits, so it stops
    // at INT_MAX. Adding INT_MIN then takes away only what is there, and the event carries INT_MIN
    // + 1, which is -INT_MAX. Spending sends an event without a number.
    const std::vector<Step> steps = {
        {[] { Player().AddGold(500); }, 500, 500},
        {[] { Player().UseGold(800); }, 0, std::nullopt},
        {[] { Player().AddGold(INT_MAX); }, INT_MAX, INT_MAX},
        // Saturated: the event carries what was really added.
        {[] { Player().AddGold(1000); }, INT_MAX, 0},
        {[] { Player().UseGold(INT_MAX); }, 0, std::nullopt},
        {[] { Player().UseGold(INT_MIN); }, INT_MAX, std::nullopt},
        {[] { Player().AddGold(INT_MIN); }, 0, INT_MIN + 1},
        {[] { Player().AddGold(-5); }, 0, 0},
    };
    std::vector<std::optional<int>> expectedEvents;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].op();
        expectedEvents.push_back(steps[i].payload);
        EXPECT_EQ(Player().GetGold(), steps[i].gold) << "step " << i;
    }
    // Comparing the full list also fails when a step sends two events or none.
    EXPECT_EQ(GoldEvents(), expectedEvents);
}

TEST_F(GameDataTest, ASavedPlayerLoadsBackTheSame) {
    Player().Init();
    Player().AddGold(1000);
    Player().AddHero(3);
    Player().AddHero(2);
    Player().GetHeroData(3)->Level = 15;
    Player().GetHeroData(2)->SetScore(77);
    Player().SetStageStore(303, 120);
    Player().SetStageStore(301, 50);
    Player().SetSkill(102, 4);
    Player().SelectSkillList = {102, 100};
    Player().BattleHeroID = 3;
    Player().Chengjiu = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Player().TeachID = 1;
    Player().Level = 42;
    const std::int32_t mask = Player().GetBaseRandom();
    // Taken before the reset, so the loaded player can be compared byte for byte with the one that
    // was saved.
    const Bytes saved = Player().ToBytes();
    ASSERT_TRUE(Player().Save());

    // Drops the player in memory; without this, values that Load forgot to read would still look
    // right.
    ResetPlayer();
    ASSERT_EQ(Player().Load(), ESaveLoadResult::Loaded);
    EXPECT_EQ(Player().GetGold(), 1000);
    EXPECT_EQ(Player().GetBaseRandom(), mask);
    // The last number of each hero is absent from the file, so loading has to fill it in again.
    EXPECT_EQ(Player().HeroDataList,
              (std::vector<game::HeroData>{{1, 1, 0, 0}, {3, 15, 0, 6}, {2, 1, 77, 10}}));
    EXPECT_EQ(Player().StageDataList, (std::vector<game::StageData>{{301, 50}, {303, 120}}));
    EXPECT_EQ(Player().SkillDataList, (std::vector<game::SkillData>{{100, 1}, {102, 4}}));
    // The chosen skills keep the order they were picked in.
    EXPECT_THAT(Player().SelectSkillList, ElementsAre(102, 100));
    EXPECT_EQ(Player().BattleHeroID, 3);
    EXPECT_EQ(Player().Chengjiu, (std::array<std::int32_t, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Player().TeachID, 1);
    EXPECT_EQ(Player().Level, 42);
    EXPECT_EQ(Player().ToBytes(), saved);
    EXPECT_FALSE(Player().TakeDamagedSaveNotice());
}

TEST_F(GameDataTest, ASmallerSaveLeavesNoOldBytesBehind) {
    Player().Init();
    Player().SetSkill(101, 1);
    Player().SetSkill(102, 1);
    Player().SelectSkillList = {100, 101, 102};
    ASSERT_TRUE(Player().Save());
    // Two chosen skills fewer make the second save 8 bytes shorter, so writing over the old file
    // without cutting it would leave 8 stale bytes at its end.
    Player().SelectSkillList = {101};
    ASSERT_TRUE(Player().Save());

    EXPECT_EQ(ReadFile(SavePath()), Player().ToBytes());
    ResetPlayer();
    ASSERT_EQ(Player().Load(), ESaveLoadResult::Loaded);
    EXPECT_THAT(Player().SelectSkillList, ElementsAre(101));
}

TEST_F(GameDataTest, BytesAfterTheLastValueAreIgnored) {
    Bytes file = Ints(kValidSave);
    // Loading stops after the run count, so a file that is too long is accepted, while one that is
    // too short is damaged.
    file.insert(file.end(), {0xde, 0xad, 0xbe, 0xef, 1, 2, 3, 4});
    WriteFile(SavePath(), file);
    ASSERT_EQ(Player().Load(), ESaveLoadResult::Loaded);
    EXPECT_EQ(Player().GetGold(), 700);
}

TEST_F(GameDataTest, LoadingClearsTemporaryFilesOfInterruptedSaves) {
    WriteFile(SavePath(), Ints(kValidSave));
    const auto folder = std::filesystem::path(SavePath()).parent_path();
    // Six characters follow the prefix in a leftover of an interrupted save. The lookalike below
    // has five and the other belongs to a different file, so both must stay.
    WriteFile((folder / ".battledata.tmp-Ab12Cd").string(), Bytes{1, 2});
    // Files that only look alike belong to someone else.
    WriteFile((folder / ".battledata.tmp-short").string(), Bytes{3});
    WriteFile((folder / ".settings.txt.tmp-Ab12Cd").string(), Bytes{4});

    ASSERT_EQ(Player().Load(), ESaveLoadResult::Loaded);
    EXPECT_FALSE(std::filesystem::exists(folder / ".battledata.tmp-Ab12Cd"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".battledata.tmp-short"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".settings.txt.tmp-Ab12Cd"));
}

TEST_F(GameDataTest, WithoutASaveFileANewPlayerStarts) {
    EXPECT_FALSE(Player().BHaveSave());
    EXPECT_EQ(Player().Load(), ESaveLoadResult::NoSave);
    // A missing file is an ordinary start and not a failure: the player is ready and may be saved
    // at once.
    EXPECT_TRUE(Player().IsReady());
    EXPECT_THAT(Player().SelectSkillList, ElementsAre(100));
    EXPECT_TRUE(Player().Save());
    EXPECT_TRUE(Player().BHaveSave());
}

// Checks one damaged save: it is moved aside unchanged, the log names the file and the problem,
// a new player starts and can be saved, and the menu hears of it once.
void ExpectDamaged(const Bytes& file, const std::string& problem) {
    SCOPED_TRACE(problem);
    // Starts from no player and an empty folder, so that copies and notices of the previous case
    // cannot be taken for those of this one.
    GameData::ResetInstance();
    for (const auto& name : SaveFolderFiles())
        std::filesystem::remove(std::filesystem::path(GameData::SavePath()).parent_path() / name);
    WriteFile(GameData::SavePath(), file);
    // Starts after the file is written, so the single error counted below comes from Load.
    eng::LogCapture log;

    // A failed ASSERT leaves only this helper; the calling loop goes on with its next case.
    ASSERT_EQ(GameData::Instance().Load(), ESaveLoadResult::Damaged);

    const std::vector<std::string> errors = log.Texts(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], StartsWith("Save file " + GameData::SavePath() + " is damaged: "));
    EXPECT_THAT(errors[0], HasSubstr(problem));
    const auto notice = GameData::Instance().TakeDamagedSaveNotice();
    ASSERT_TRUE(notice);
    EXPECT_THAT(notice->problem, HasSubstr(problem));
    EXPECT_THAT(notice->keptAs, StartsWith(GameData::SavePath() + ".damaged-"));
    EXPECT_FALSE(GameData::Instance().TakeDamagedSaveNotice());
    // The copy is compared now and again after the new player is saved, since that save must not
    // touch it.
    EXPECT_EQ(ReadFile(notice->keptAs), file);
    // The damaged file is moved rather than copied, so its old place is free for the new player's
    // save.
    EXPECT_FALSE(std::filesystem::exists(GameData::SavePath()));

    EXPECT_EQ(GameData::Instance().GetGold(), 0);
    EXPECT_EQ(GameData::Instance().HeroDataList.size(), 1u);
    ASSERT_TRUE(GameData::Instance().Save());
    EXPECT_EQ(ReadFile(notice->keptAs), file);
}

TEST_F(GameDataTest, ADamagedSaveIsMovedAsideAndANewPlayerStarts) {
    struct Case {
        std::size_t index;
        std::int32_t value;
        std::string problem;
    };
    // Each index is a place in the integer row, and the byte in the message is that index times 4:
    // index 6 is byte 24. Nine heroes of 12 bytes from byte 12 would need 120 bytes, but the file
    // has 104. Counts above 1000 are reported as too large even though the file is too short for
    // them as well, so the limit is checked before the length.
    const std::vector<Case> cases = {
        {2, -1, "the hero count -1 at byte 8 is negative"},
        {2, 1001, "the hero count 1001 at byte 8 is larger than 1000"},
        {2, 9, "the file is 104 bytes long, too short for 9 hero entries from byte 12"},
        {6, -3, "the stage count -3 at byte 24 is negative"},
        {9, 100, "too short for 100 skill entries"},
        {12, -1, "the chosen skill count -1"},
        {12, INT_MAX, "the chosen skill count 2147483647 at byte 48 is larger than 1000"},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so exactly one number is wrong at a time.
        std::vector<std::int32_t> ints = kValidSave;
        ints[c.index] = c.value;
        ExpectDamaged(Ints(ints), c.problem);
    }
}

// A save with 2 heroes, 2 stages, 2 skills and 2 chosen skills, all known to the tables.
const std::vector<std::int32_t> kRichSave = {
    500, 700,                           // 0-1: mask, gold
    2,   1,   3,   40,  2, 5, 0,        // 2-8: heroes (1, level 3, score 40) and (2, level 5)
    2,   301, 10,  302, 0,              // 9-13: stages 301 (score 10) and 302
    2,   100, 2,   101, 1,              // 14-18: skills 100 (level 2) and 101
    2,   100, 101,                      // 19-21: chosen skills
    2,                                  // 22: hero of the next run
    0,   0,   0,   0,   0, 0, 0, 0, 0,  // 23-31: counters
    1,   7,                             // 32-33: tutorial flag, run count
};

TEST_F(GameDataTest, ASaveWithUnknownIdsOrValuesOutOfRangeKeepsEverythingElse) {
    struct Case {
        std::size_t index;
        std::int32_t value;
        std::string logged;
        std::function<void(GameData&)> check;
    };
    using game::HeroData;
    using game::SkillData;
    using game::StageData;
    // Each case changes one number of the rich save. The check shows what the repair did to that
    // value and to whatever depended on it.
    const std::vector<Case> cases = {
        {3, 77, "hero 77 (entry 0) is not in the entity table; it was dropped",
         [](GameData& p) {
             EXPECT_EQ(p.HeroDataList, (std::vector<HeroData>{{2, 5, 0, 10}}));
             // The hero chosen for the next run was 2, which is still owned, so losing the first
             // entry does not change the choice.
             EXPECT_EQ(p.BattleHeroID, 2);
         }},
        {6, 1, "hero 1 (entry 1) is listed twice; the copy was dropped",
         [](GameData& p) {
             // Index 6 turns hero 2 into a second hero 1. The first entry wins with its level and
             // score, and since hero 2 is gone the choice falls to hero 1.
             EXPECT_EQ(p.HeroDataList, (std::vector<HeroData>{{1, 3, 40, 0}}));
             EXPECT_EQ(p.BattleHeroID, 1) << "the chosen hero is owned";
         }},
        {4, 1000, "hero 1's level 1000 is outside 1 to 15; it became 15",
         [](GameData& p) { EXPECT_EQ(p.HeroDataList[0].Level, 15); }},
        {4, -4, "hero 1's level -4 is outside 1 to 15; it became 1",
         [](GameData& p) {
             EXPECT_EQ(p.HeroDataList[0].Level, 1);
             // Health is computed from the level, so a level raised to 1 gives the base value of
             // 10.
             EXPECT_EQ(p.HeroDataList[0].GetMaxHp(), 10) << "no negative health";
         }},
        {12, 1, "stage 1 (entry 1) is not in the entity table; it was dropped",
         [](GameData& p) {
             // Id 1 is known to the table, but as a hero: an id must fit the kind of list it
             // stands in.
             EXPECT_EQ(p.StageDataList, (std::vector<StageData>{{301, 10}}));
         }},
        {17, 999, "skill 999 (entry 1) is not in the entity table; it was dropped",
         [](GameData& p) {
             EXPECT_EQ(p.SkillDataList, (std::vector<SkillData>{{100, 2}}));
             // Dropping skill 101 has a second effect, because the chosen list still names it and
             // may hold only owned skills.
             EXPECT_THAT(p.SelectSkillList, ElementsAre(100)) << "a lost skill is not chosen";
         }},
        {21, 302, "chosen skill 302 (entry 1) is not an owned skill; it was dropped",
         [](GameData& p) {
             // 302 is a valid stage but no owned skill. Only the choice is dropped; both owned
             // skills stay.
             EXPECT_THAT(p.SelectSkillList, ElementsAre(100));
             EXPECT_EQ(p.SkillDataList.size(), 2u);
         }},
        {22, 42, "the hero chosen for the next run, 42, is not owned; hero 1 was chosen",
         [](GameData& p) { EXPECT_EQ(p.BattleHeroID, 1); }},
        {0, 99, "the gold mask 99 is outside 100 to 10000; a new one was drawn",
         [](GameData& p) {
             // The file stores the gold itself beside the mask, so a new mask does not change the
             // amount.
             EXPECT_EQ(p.GetGold(), 700);
             EXPECT_GE(p.GetBaseRandom(), 100);
         }},
        {1, -1, "the gold -1 is outside 0 to 2147483647; it became 0",
         [](GameData& p) { EXPECT_EQ(p.GetGold(), 0); }},
        {32, 5, "the tutorial flag 5 is outside 0 to 1; it became 1",
         [](GameData& p) { EXPECT_EQ(p.TeachID, 1); }},
        {33, -3, "the run count -3 is outside 1 to 2147483647; it became 1",
         [](GameData& p) { EXPECT_EQ(p.Level, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        ResetPlayer();
        for (const auto& name : SaveFolderFiles())
            std::filesystem::remove(std::filesystem::path(SavePath()).parent_path() / name);
        std::vector<std::int32_t> ints = kRichSave;
        ints[c.index] = c.value;
        const Bytes file = Ints(ints);
        WriteFile(SavePath(), file);
        eng::LogCapture log;

        ASSERT_EQ(Player().Load(), ESaveLoadResult::Loaded);
        // A repair is a warning, unlike a damaged file, which logs an error.
        EXPECT_TRUE(
            log.Contains(eng::LogLevel::Warning, "Save file " + SavePath() + ": " + c.logged));
        c.check(Player());
        // Everything the change did not touch is as saved.
        EXPECT_EQ(Player().Chengjiu, (std::array<std::int32_t, 9>{}));
        EXPECT_FALSE(Player().TakeDamagedSaveNotice()) << "not a new player";
        // One change may need several repairs, such as a doubled hero that also costs the chosen
        // one, so the notice is searched rather than compared whole.
        EXPECT_THAT(Player().TakeRepairNotice(), ::testing::Contains(c.logged));
        EXPECT_TRUE(Player().TakeRepairNotice().empty()) << "told once";

        // The original stays beside the save until the next save replaces it.
        const auto files = SaveFolderFiles();
        ASSERT_EQ(files.size(), 2u);
        EXPECT_THAT(files[1], StartsWith("battledata.damaged-"));
        const auto copy = std::filesystem::path(SavePath()).parent_path() / files[1];
        // The copy holds the bytes from before the repair. It is compared again after the save,
        // which must replace only the save file.
        EXPECT_EQ(ReadFile(copy.string()), file);
        ASSERT_TRUE(Player().Save());
        EXPECT_EQ(ReadFile(copy.string()), file);
        // Loads what the repaired player wrote. An empty notice proves that no bad value was saved
        // again.
        ResetPlayer();
        ASSERT_EQ(Player().Load(), ESaveLoadResult::Loaded);
        EXPECT_TRUE(Player().TakeRepairNotice().empty()) << "the saved repair loads cleanly";
    }
}

TEST_F(GameDataTest, ASaveOfOnlyUnknownEntriesStillLeavesAPlayableState) {
    std::vector<std::int32_t> ints = kValidSave;
    ints[3] = 77;    // the only hero
    ints[7] = 1;     // the only stage
    ints[10] = 999;  // the only skill
    WriteFile(SavePath(), Ints(ints));
    eng::LogCapture log;
    ASSERT_EQ(Player().Load(), ESaveLoadResult::Loaded);
    // A player cannot do without a hero and a stage, so the starting ones are put in when nothing
    // is left.
    EXPECT_EQ(Player().HeroDataList, (std::vector<game::HeroData>{{1, 1, 0, 0}}));
    EXPECT_EQ(Player().StageDataList, (std::vector<game::StageData>{{301, 0}}));
    // Skills are not refilled, and the choice of 100 goes with the lost ownership. The gold of 700
    // is still kept.
    EXPECT_TRUE(Player().SkillDataList.empty());
    EXPECT_TRUE(Player().SelectSkillList.empty());
    EXPECT_EQ(Player().BattleHeroID, 1);
    EXPECT_EQ(Player().GetGold(), 700);
}

TEST_F(GameDataTest, EveryTruncatedSaveIsDamaged) {
    const Bytes valid = Ints(kValidSave);
    // Covers the lengths 0 to 103. An empty file is damaged too and is not taken for a missing
    // save.
    for (std::size_t length = 0; length < valid.size(); ++length)
        ExpectDamaged(Bytes(valid.begin(), valid.begin() + length), "bytes long");
}

TEST_F(GameDataTest, TwoDamagedSavesInOneSecondAreBothKept) {
    // Both are shorter than any complete save. The loads follow each other so closely that their
    // copies can get the same time in the name, and the second must not replace the first.
    const Bytes first = Ints({1, 2, 3});
    const Bytes second = Ints({4, 5});
    WriteFile(SavePath(), first);
    eng::LogCapture log;
    ASSERT_EQ(Player().Load(), ESaveLoadResult::Damaged);
    const auto firstNotice = Player().TakeDamagedSaveNotice();
    WriteFile(SavePath(), second);
    ASSERT_EQ(Player().Load(), ESaveLoadResult::Damaged);
    const auto secondNotice = Player().TakeDamagedSaveNotice();
    ASSERT_TRUE(firstNotice && secondNotice);
    EXPECT_NE(firstNotice->keptAs, secondNotice->keptAs);
    EXPECT_EQ(ReadFile(firstNotice->keptAs), first);
    EXPECT_EQ(ReadFile(secondNotice->keptAs), second);
}

TEST_F(GameDataTest, WithoutTheEntityTableASaveIsNeitherJudgedNorOverwritten) {
    // Without the table every id would look unknown, and a repair would throw away a good save.
    game::DataManager::ResetInstance();
    const Bytes file = Ints(kValidSave);
    WriteFile(SavePath(), file);
    eng::LogCapture log;

    EXPECT_EQ(Player().Load(), ESaveLoadResult::TablesMissing);
    EXPECT_FALSE(Player().IsReady());
    // No player was made, so saving is refused; otherwise an empty state would replace the file
    // that Load left alone.
    EXPECT_FALSE(Player().Save());
    EXPECT_EQ(ReadFile(SavePath()), file);
    // No damaged copy either, since nothing was judged.
    EXPECT_EQ(SaveFolderFiles(), std::vector<std::string>{"battledata"});
    EXPECT_EQ(
        log.Texts(eng::LogLevel::Error),
        (std::vector<std::string>{"GameData.Load: the entity table is not loaded, so " +
                                      SavePath() + " cannot be checked; it is left as it is",
                                  "GameData.Save: there is no player yet (Load or Init first); " +
                                      SavePath() + " is left as it is"}));
}

TEST_F(GameDataTest, SaveBeforeAnyPlayerExistsWritesNothing) {
    eng::LogCapture log;
    EXPECT_FALSE(Player().Save());
    EXPECT_FALSE(Player().BHaveSave());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

TEST_F(GameDataTest, CountersStopAtTheirCapsAndKeepTheirBest) {
    struct Case {
        const char* name;
        std::size_t index;
        std::int32_t before;
        std::function<void()> op;
        std::int32_t after;
    };
    // Index is the counter's place in the array. A counter above its cap in the file, here
    // INT_MAX, is neither lowered nor pushed into overflow. Opening a box adds 1 whatever number
    // is passed, so 50 turns 3 into 4. The values that record a best only rise: 400 gold lifts 10
    // to 400 but leaves 1000.
    const std::vector<Case> cases = {
        {"kill below cap", 0, 10999, [] { Player().AddKillMonster(); }, 11000},
        {"kill at cap", 0, 11000, [] { Player().AddKillMonster(); }, 11000},
        {"kill past cap from a save", 0, INT_MAX, [] { Player().AddKillMonster(); }, INT_MAX},
        {"card skill below cap", 4, 99999, [] { Player().AddChengjiuCardSkill(); }, 100000},
        {"card skill at cap", 4, 100000, [] { Player().AddChengjiuCardSkill(); }, 100000},
        {"chest counts one", 5, 3, [] { Player().AddOpenBox(50); }, 4},
        {"chest below cap", 5, 9999, [] { Player().AddOpenBox(1); }, 10000},
        {"chest at cap", 5, 10000, [] { Player().AddOpenBox(1); }, 10000},
        {"red gems raise", 2, 5, [] { Player().ChengjiuHongbaoshiNum(12); }, 12},
        {"red gems never lower", 2, 20, [] { Player().ChengjiuHongbaoshiNum(12); }, 20},
        {"score raises", 8, 100, [] { Player().SetScoreNum(9000); }, 9000},
        {"score never lowers", 8, 9500, [] { Player().SetScoreNum(9000); }, 9500},
        {"most gold raises", 7, 10, [] { Player().ChengjiuCheck(); }, 400},
        {"most gold never lowers", 7, 1000, [] { Player().ChengjiuCheck(); }, 1000},
    };
    for (const Case& c : cases) {
        Player().Init();
        Player().AddGold(400);
        // Set after the gold is added, so the counter starts from the case's value whatever
        // AddGold did to it.
        Player().Chengjiu[c.index] = c.before;
        c.op();
        EXPECT_EQ(Player().Chengjiu[c.index], c.after) << c.name;
    }
}

TEST_F(GameDataTest, ChengjiuCheckCountsWhatIsOwned) {
    Player().Init();
    Player().AddHero(2);
    Player().SetStageStore(302, 0);
    Player().SetStageStore(303, 0);
    Player().SetSkill(101, 1);
    // The sevens show which places are written. Three stages, two heroes and two skills replace 7
    // with a smaller number, so those are counted afresh, while the most gold stays at 7 because
    // the player has none.
    Player().Chengjiu = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    Player().ChengjiuCheck();
    EXPECT_EQ(Player().Chengjiu, (std::array<std::int32_t, 9>{7, 3, 7, 2, 7, 7, 2, 7, 7}));
}

TEST_F(GameDataTest, AchievementsReachedCountEachCounterOnce) {
    Player().Init();
    EXPECT_EQ(Player().GetChengjiuNum(), 0);
    // A counter exactly at its limit counts as reached.
    Player().Chengjiu = GameData::ChengjiuLimitNum;
    EXPECT_EQ(Player().GetChengjiuNum(), 9);
    Player().Chengjiu[0] = 100000;
    EXPECT_EQ(Player().GetChengjiuNum(), 9);
    // One below the limit is enough to lose that achievement, and the others stay.
    Player().Chengjiu[8] = GameData::ChengjiuLimitNum[8] - 1;
    EXPECT_EQ(Player().GetChengjiuNum(), 8);
}

TEST_F(GameDataTest, UnlocksAddOneEntryAndKeepTheBestScore) {
    Player().Init();
    Player().SetStageStore(302, 0);
    Player().SetStageStore(301, 50);
    // Setting the same score twice adds no second entry, and the lower 30 that follows does not
    // replace 50.
    Player().SetStageStore(301, 50);
    Player().SetStageStore(301, 30);
    EXPECT_EQ(Player().StageDataList, (std::vector<game::StageData>{{301, 50}, {302, 0}}));
    // Storing a stage score also raises the best-score counter.
    EXPECT_EQ(Player().Chengjiu[8], 50);

    Player().AddHero(2);
    Player().GetHeroData(2)->Level = 4;
    // Adding an owned hero again must not reset its level of 4.
    Player().AddHero(2);
    EXPECT_EQ(Player().HeroDataList, (std::vector<game::HeroData>{{1, 1, 0, 0}, {2, 4, 0, 10}}));
    EXPECT_TRUE(Player().BHaveHero(2));
    EXPECT_FALSE(Player().BHaveHero(3));

    Player().SetSkill(101, 3);
    // A skill's level is simply replaced, so there is still one entry for 101.
    Player().SetSkill(101, 5);
    EXPECT_EQ(Player().SkillDataList, (std::vector<game::SkillData>{{100, 1}, {101, 5}}));
    EXPECT_EQ(Player().GetSkillData(102), nullptr);
}

TEST_F(GameDataTest, IdsTheTableLacksAreRefusedSoTheSaveStaysLoadable) {
    Player().Init();
    const Bytes before = Player().ToBytes();
    eng::LogCapture log;
    Player().AddHero(77);
    // 301 is a stage and is refused as a hero, as 1 is refused as a skill below. Such an entry
    // would be dropped again by the next load.
    Player().AddHero(301);
    Player().SetStageStore(304, 10);
    Player().SetSkill(1, 2);
    EXPECT_EQ(Player().ToBytes(), before);
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              (std::vector<std::string>{"AddHero: hero 77 is not in the entity table",
                                        "AddHero: hero 301 is not in the entity table",
                                        "SetStageStore: stage 304 is not in the entity table",
                                        "SetSkill: skill 1 is not in the entity table"}));
}

TEST_F(GameDataTest, MaxHpGrowsWithLevelFromTheHerosRow) {
    struct Case {
        std::int32_t id;
        std::int32_t level;
        std::int32_t hp;
    };
    // Health is the row's base plus its growth for each level above the first: hero 1 at level 15
    // has 10 + 14 * 2 = 38.
    const std::vector<Case> cases = {
        {1, 1, 10},
        {1, 15, 10 + 14 * 2},
        {2, 15, 9 + 14 * 2},
        // Health beyond the int32 range saturates.
        {3, 15, INT_MAX},
        // No row: no health rather than a crash.
        {50, 3, 0},
        // A row without health values.
        {100, 5, 0},
    };
    for (const Case& c : cases) {
        // The hero is built on the spot and not added to the player, so ids without a row can be
        // asked as well.
        game::HeroData hero{c.id, c.level, 0, 0};
        EXPECT_EQ(hero.GetMaxHp(), c.hp) << "hero " << c.id << " level " << c.level;
    }
}

// Hears the failed saves while it lives.
class SaveFailureTest : public PlayerFixture {
  protected:
    // The listener is shared by the process and writes into this fixture, so the destructor has to
    // remove it before the list goes away.
    SaveFailureTest() {
        GameData::SetSaveFailureListener(
            [this](const game::SaveFailure& failure) { failures.push_back(failure); });
    }
    ~SaveFailureTest() override { GameData::SetSaveFailureListener(nullptr); }

    std::vector<game::SaveFailure> failures;
};

TEST_F(SaveFailureTest, AFailedSaveIsReportedWithItsCauseAndTheProgressStaysForTheNextSave) {
    // Mounting needs rights that an ordinary user lacks, so the test is skipped rather than
    // failed.
    if (!eng::test::SmallDisk().Available())
        GTEST_SKIP() << "mounting a small disk needs root";
    struct Case {
        const char* name;
        std::function<void(eng::test::SmallDisk&)> breakDisk;
        eng::WriteProblem problem;
    };
    const std::vector<Case> cases = {
        {"full", [](eng::test::SmallDisk& d) { d.Fill(); }, eng::WriteProblem::DiskFull},
        {"read-only", [](eng::test::SmallDisk& d) { ASSERT_TRUE(d.MakeReadOnly()); },
         eng::WriteProblem::NoPermission},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPlayer();
        failures.clear();
        // Each case gets its own disk, so the full one does not affect the read-only one.
        eng::test::SmallDisk fresh;
        eng::AppPaths::SetPersistentDataPath(fresh.Path());
        Player().Init();
        // The first save succeeds while the disk still works. It is the good file that the failed
        // save must leave untouched.
        ASSERT_TRUE(Player().Save());
        const Bytes before = ReadFile(SavePath());
        Player().AddGold(250);
        c.breakDisk(fresh);
        eng::LogCapture log;

        EXPECT_FALSE(Player().Save());
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].problem, c.problem);
        EXPECT_THAT(failures[0].detail, HasSubstr(SavePath()));
        EXPECT_TRUE(Player().HasUnsavedProgress());
        EXPECT_EQ(Player().GetGold(), 250) << "nothing is lost from memory";
        // Unchanged bytes mean that a save does not write into the existing file before the new
        // one is complete.
        EXPECT_EQ(ReadFile(SavePath()), before) << "the last good save is untouched";
        EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Error, "the progress is kept in memory"));

        // Once the disk takes writes again, the next save writes everything.
        ::mount(nullptr, fresh.Path().c_str(), nullptr, MS_REMOUNT, nullptr);
        // The form with an error code does not throw when a filler file is absent, as in the
        // read-only case.
        std::error_code ec;
        std::filesystem::remove(fresh.File("filler"), ec);
        std::filesystem::remove(fresh.File("filler2"), ec);
        ASSERT_TRUE(Player().Save());
        // Progress counts as unsaved only until a save succeeds; the reload below shows that the
        // 250 gold reached the disk.
        EXPECT_FALSE(Player().HasUnsavedProgress());
        ResetPlayer();
        ASSERT_EQ(Player().Load(), ESaveLoadResult::Loaded);
        EXPECT_EQ(Player().GetGold(), 250);
    }
}

}  // namespace
