#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/battle/BattleModel.h"
#include "game/battle/Weapon.h"
#include "game/player/GameData.h"
#include "game/resources/CueList.h"
#include "game/tables/DataManager.h"
#include "tests/game/battle/BattleFixture.h"

namespace testing_battle {
namespace {

using namespace game;
using Kind = BattleEvent::Kind;
using Input = BattleModel::Input;

class ModelTest : public BattleFixture {
  protected:
    ModelTest() { Fresh(); }
    ~ModelTest() override { model.reset(); }

    // A new run of the fixture's stage on the model.
    void Fresh() {
        model.reset();
        NewCase();
        InstallRows();
        GameData& player = GameData::Instance();
        player.Init();
        player.TeachID = 1;
        player.SelectSkillList.clear();
        model.emplace(Logic(), DataManager::Instance(), player);
        model->Start(kStage, 1234);
        ASSERT_TRUE(model->Settled());
    }

    // A board in the fixture's notation, with nothing of its making left in the next answer.
    void Board(const std::string& description) {
        SetBoard(description);
        model->Pending();
    }

    static std::vector<std::string> Lines(const std::vector<BattleEvent>& events) {
        std::vector<std::string> lines;
        for (const BattleEvent& e : events)
            lines.push_back(EventText(e));
        return lines;
    }

    // The lines without their times, for what was shown outside an input.
    static std::vector<std::string> Untimed(const std::vector<BattleEvent>& events) {
        std::vector<std::string> lines = Lines(events);
        for (std::string& line : lines)
            line.erase(0, line.find(' ') + 1);
        return lines;
    }

    // Each expected line appears, after the one before it.
    static void ExpectInOrder(const std::vector<std::string>& lines,
                              const std::vector<std::string>& expected) {
        auto from = lines.begin();
        for (const std::string& line : expected) {
            const auto found = std::find(from, lines.end(), line);
            if (found == lines.end()) {
                std::string all;
                for (const std::string& l : lines)
                    all += "\n  " + l;
                ADD_FAILURE() << "no \"" << line << "\" after the lines before it in:" << all;
                return;
            }
            from = found + 1;
        }
    }

    std::optional<BattleModel> model;
};

std::string Sound(std::string_view cue) {
    return "0.00 sound " + std::string(cue);
}

TEST_F(ModelTest, AnInputIsAnsweredAtOnceWithWhatHappenedInOrderAndWhen) {
    struct Case {
        const char* what;
        std::string board;
        Input input;
        std::vector<std::string> expected;
        EBattleState state;
        int gold;
    };
    const std::vector<Case> cases{
        // The card goes when the choice effect has run (0.25 s, on frames of 1/60 s), the one
        // behind takes its place and a new card (a monster) is dealt behind a card check later
        // with what a screen needs to draw it; the gold counter follows the coin, the
        // end-of-turn pass burns the bomb's fuse and the taken card's node is let go a second
        // after it died.
        {"gold in reach",
         "2:gold 4, 3:gold 5, 8:gold 2, 4:bomb 5 cd=3",
         {.kind = Input::Kind::Card, .value = 3},
         {"0.00 card 3 select", "0.00 coin flies", Sound(cue::sound::coin), "0.27 card 3 value 0",
          "0.27 card 3 die", "0.27 card moved 8>3", "0.30 gold 5", "0.53 card 8 shown, kind 1",
          "0.53 card 8 name row600", "0.53 card 8 look card_iconpkg", "0.53 card 8 born",
          "0.80 card 4 turns 2", "1.28 card 3 hidden"},
         EBattle_choice,
         5},
        // Death turns every card away at once; the end screen is due 1.8 s later and the run
        // is booked 0.3 s after that.
        {"a monster too strong",
         "2:monster 600 att=4, 3:gold 5; hp=3 weapon=none",
         {.kind = Input::Kind::Card, .value = 2},
         {"0.00 hero moved 2", "0.00 hero 0/10 att 0", "0.00 hero hit", "0.00 low health",
          "0.00 card 1 flip-away", "0.00 card 10 flip-away", "1.82 lost 0", "2.12 leave"},
         EBattle_end,
         0},
        // Out of reach: the reachable cards are marked for a second, the tapped one's marker
        // flashes for 0.3 s and nothing else moves.
        {"out of reach",
         "1:gold 4, 5:gold 5; pos=3",
         {.kind = Input::Kind::Card, .value = 5},
         {"0.00 choice tip 3", "0.00 card 5 marker shown", "0.00 card 5 select-pulse",
          "0.30 card 5 marker hidden", "1.02 choice tip 0"},
         EBattle_choice,
         0},
        // Effects name what they play on, though a run with no scene has no node for it.
        {"a healing potion",
         "3:cure 4, 2:gold 2, 4:gold 1; hp=5",
         {.kind = Input::Kind::Card, .value = 3},
         {"0.00 effect " + std::string(cue::effect::heal) + " on hero", "0.00 hero 9/10 att 10"},
         EBattle_choice,
         0},
        {"a monster healing its neighbour at the end of the turn",
         "1:monster " + std::to_string(kMonsterOfType + EMType_addotherHp) +
             " att=3, 2:monster 600 att=4, 3:gold 2",
         {.kind = Input::Kind::Card, .value = 3},
         {"0.30 gold 2", "0.80 card 2 value 5",
          "0.80 effect " + std::string(cue::effect::heal) + " on card 2"},
         EBattle_choice,
         2},
        {"giving up",
         "3:gold 5",
         {.kind = Input::Kind::GiveUp},
         {"0.00 fade", "0.30 leave"},
         EBattle_choice,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Board(c.board);
        const std::vector<std::string> lines = Lines(model->Apply(c.input));
        ExpectInOrder(lines, c.expected);
        EXPECT_TRUE(model->Settled());
        EXPECT_EQ(model->Rules().battleState, c.state);
        EXPECT_EQ(model->Rules().gold, c.gold);
    }
}

// Spare weapons are told by their place in the list and card skills by id, so a list of events
// is enough to draw them.
TEST_F(ModelTest, SpareWeaponsAndCardSkillsAreToldByPlaceAndId) {
    Board("3:gold 5; hp=5 weapon=400/10");
    auto spare = std::make_shared<Weapon>(Logic(), 401);
    spare->ReSetAtt(3);
    const std::string sparePicture = spare->Picture();
    Logic().AddWeapon(spare);
    ExpectInOrder(Untimed(model->Pending()), {"spare weapon 3 " + sparePicture});
    const std::string heldPicture = Hero().weaponmodel;
    ExpectInOrder(Lines(model->Apply({.kind = Input::Kind::SpareWeapon, .value = 0})),
                  {"0.00 spare weapon 0 taken", "0.00 spare weapon 10 " + heldPicture,
                   "0.00 hero weapon " + sparePicture, "0.00 hero 5/10 att 3"});

    Logic().AddCardSkill(518, nullptr);
    ExpectInOrder(Untimed(model->Pending()), {"card skill 518 held"});
    ExpectInOrder(Lines(model->Apply({.kind = Input::Kind::CardSkill, .value = 518})),
                  {"0.00 card skill 518 played",
                   "0.00 effect " + std::string(cue::effect::heal) + " on hero"});
    EXPECT_EQ(Hero().HP, 10);
}

TEST_F(ModelTest, ARevivedRunKeepsItsGoldAndWaitsForTheChoiceAgain) {
    Board("3:gold 5, 8:gold 2");
    model->Apply({.kind = Input::Kind::Card, .value = 3});
    ASSERT_EQ(model->Rules().gold, 5);
    Board("2:monster 600 att=9; hp=3 weapon=none");
    const std::vector<std::string> refused = Lines(model->Apply({.kind = Input::Kind::Revive}));
    EXPECT_TRUE(refused.empty()) << "a run still going came back";
    model->Apply({.kind = Input::Kind::Card, .value = 2});
    ASSERT_TRUE(model->Rules().RunBooked());
    const std::vector<std::string> lines = Lines(model->Apply({.kind = Input::Kind::Revive}));
    // The fixture has no texts: the word to carry on is empty.
    ExpectInOrder(lines, {"0.00 gold 5", "0.50 word ", "1.02 hero 10/10 att 10"});
    EXPECT_TRUE(model->Settled());
    EXPECT_EQ(model->Rules().battleState, EBattle_choice);
    EXPECT_EQ(model->Rules().gold, 5);
    EXPECT_FALSE(model->Rules().RunBooked());
}

TEST_F(ModelTest, EveryAnswerRunsForwardAndSettles) {
    eng::LogCapture log;
    unsigned roll = 17;
    for (int input = 0; input < 300; ++input) {
        roll = roll * 1103515245u + 12345u;
        const unsigned pick = (roll >> 8) % 16;
        Input next{.kind = Input::Kind::Card, .value = static_cast<int>(pick % 10) + 1};
        if (pick == 10)
            next = {.kind = Input::Kind::Sell};
        else if (pick == 11 && !model->Rules().CardSkillList.empty())
            next = {.kind = Input::Kind::CardSkill, .value = model->Rules().CardSkillList.front()};
        if (model->Rules().RunBooked()) {
            model->Start(kStage, static_cast<std::int32_t>(input));
            continue;
        }
        const std::vector<BattleEvent> events = model->Apply(next);
        SCOPED_TRACE(testing::Message() << "input " << input);
        ASSERT_TRUE(model->Settled());
        float last = 0;
        for (const BattleEvent& e : events) {
            ASSERT_GE(e.at, last) << EventText(e);
            last = e.at;
        }
        ASSERT_TRUE(model->Rules().battleState == EBattle_choice || model->Rules().RunBooked());
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

}  // namespace
}  // namespace testing_battle
