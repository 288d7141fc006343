/*
 * Cards are built one at a time and checked for the values they draw, the texts and pictures they
 * give, and what they report to the recording presenter. Expected values mostly come from
 * replaying a fixed seed, so the order of the random draws is itself under test. Later tests
 * change a card's fields by hand, refresh it and read its view again. The card tests need a
 * started run because every card is built against the running logic; the geometry test needs none.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"
#include "tests/game/battle/BattleFixture.h"

namespace testing_battle {
namespace {

using namespace game;

// Ten positions stand in two rows, 1 to 5 at y 18 and 6 to 10 at y 262, each row running from x
// -276 to 276 with its middle at 0. A neighbour of 0 means the row ends there: 5 has no right
// neighbour although 6 exists. Across pairs the rows five apart, so 3 gives 8 and 8 gives 3.
TEST(BoardGeometry, PositionsAndNeighbours) {
    struct Case {
        int pos;
        float x, y;
        int right, left, across;
    };
    const std::vector<Case> cases{
        {1, -276, 18, 2, 0, 6},  {3, 0, 18, 4, 2, 8},  {5, 276, 18, 0, 4, 10},
        {6, -276, 262, 7, 0, 1}, {8, 0, 262, 9, 7, 3}, {10, 276, 262, 0, 9, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_FLOAT_EQ(GetCardPosition(c.pos).x, c.x);
        EXPECT_FLOAT_EQ(GetCardPosition(c.pos).y, c.y);
        EXPECT_EQ(RightOf(c.pos), c.right);
        EXPECT_EQ(LeftOf(c.pos), c.left);
        EXPECT_EQ(Across(c.pos), c.across);
    }
}

class CardModelTest : public BattleFixture {
  protected:
    // The fixture's StartRun returns once the choice phase is reached, so cards made in a test
    // body meet a logic that has finished its opening deal.
    CardModelTest() { StartRun(); }
};

// Each kind draws its value and state in a fixed order; replaying the draws from the same seed
// must give the same card.
TEST_F(CardModelTest, ConstructionDrawsInTheListedOrder) {
    // `make` builds the card and `check` repeats its draws, so each check must call draw in the
    // order the constructor does. A new draw in a constructor shifts all later values and needs a
    // matching draw here.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<CardBase>()> make;
        std::function<void(const CardBase&)> check;
    };
    auto draw = [](int lo, int hi) { return BattleFuncion::GetRandom(lo, hi); };
    const std::vector<Case> cases{
        {"spikes", [this] { return std::make_shared<Jianci>(Logic(), 2); },
         [&](const CardBase& c) {
             // Value, then outType, then faceType: the three draws share one sequence, so swapping
             // two of these lines would compare each field with another field's number.
             EXPECT_EQ(c.Att, draw(5, 10));
             EXPECT_EQ(c.outType, draw(1, 3));
             EXPECT_EQ(c.faceType, draw(0, 3));
             EXPECT_EQ(c.Picture(), "jianci_" + std::to_string(c.outType) + "_iconpkg");
         }},
        {"flame thrower", [this] { return std::make_shared<Penhuoqi>(Logic(), 2); },
         [&](const CardBase& c) {
             // The face is the second draw here, not the third as for the spikes, because outType
             // is fixed at EOut_2 and uses no draw.
             EXPECT_EQ(c.Att, draw(5, 10));
             EXPECT_EQ(c.faceType, draw(0, 3));
             EXPECT_EQ(c.outType, EOut_2);
         }},
        {"cure", [this] { return std::make_shared<Cure>(Logic(), 2); },
         [&](const CardBase& c) {
             EXPECT_EQ(c.Att, draw(5, 8));
             EXPECT_EQ(c.MaxAtt, c.Att);
         }},
        {"gold", [this] { return std::make_shared<Gold>(Logic(), 2); },
         [&](const CardBase& c) {
             // MaxAtt stays 5 whatever is drawn, so a gold card of 6 or 7 starts above its own
             // maximum, while a cure takes its maximum from the draw.
             EXPECT_EQ(c.Att, draw(3, 7));
             EXPECT_EQ(c.MaxAtt, 5);
         }},
        {"bomb", [this] { return std::make_shared<Zhadan>(Logic(), 2); },
         [&](const CardBase& c) {
             EXPECT_EQ(c.Att, draw(5, 10));
             EXPECT_EQ(c.CD, 5);
             EXPECT_EQ(presenter.ViewOf(c).turns, 5);
         }},
        {"mine", [this] { return std::make_shared<JinKuang>(Logic(), 2); },
         [&](const CardBase& c) {
             EXPECT_EQ(c.Att, draw(5, 10));
             EXPECT_EQ(c.CD, 3);
         }},
        {"monster", [this] { return std::make_shared<Monster>(Logic(), 601, 2); },
         [&](const CardBase& c) {
             EXPECT_EQ(c.Att, draw(5, 10));
             EXPECT_EQ(presenter.ViewOf(c).value, std::to_string(c.Att));
             EXPECT_EQ(presenter.ViewOf(c).name, "row601");
         }},
        {"sheep", [this] { return std::make_shared<Monster>(Logic(), 623, 2); },
         [&](const CardBase& c) { EXPECT_EQ(c.Att, 1); }},
        {"card skill", [this] { return std::make_shared<CardSkill>(Logic(), 518, 2); },
         [&](const CardBase& c) {
             EXPECT_EQ(c.Att, draw(5, 8));
             EXPECT_EQ(static_cast<const CardSkill&>(c).skillID, 518);
         }},
        {"empty", [this] { return std::make_shared<NullCald>(Logic(), 2); },
         [&](const CardBase& c) {
             // An empty card still draws a value although it has no picture, so it moves the
             // random sequence on like the other kinds.
             EXPECT_EQ(c.Att, draw(5, 10));
             EXPECT_EQ(presenter.ViewOf(c).name, "空");
             EXPECT_FALSE(presenter.ViewOf(c).picture);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleFuncion::SetRandomSeed(77);
        // The same seed goes in before building and again before checking. Without the second call
        // the draws in `check` would continue after the constructor's and not repeat them.
        auto card = c.make();
        BattleFuncion::SetRandomSeed(77);
        c.check(*card);
        EXPECT_TRUE(presenter.ViewOf(*card).shown);
    }
}

// A card reads its texts from its row when asked; the kinds that draw their own picture or
// name keep theirs.
TEST_F(CardModelTest, TextsComeFromTheRowUnlessTheCardSetsItsOwn) {
    const HeroConfig& monsterRow = *Logic().Tables().GetHeroConfig(601);
    const HeroConfig& trapRow = *Logic().Tables().GetHeroConfig(508);
    auto monster = std::make_shared<Monster>(Logic(), 601, 2);
    auto trap = std::make_shared<Xianjin>(Logic(), 3);
    auto portal = std::make_shared<ChuanSongMen>(Logic(), 4);
    auto empty = std::make_shared<NullCald>(Logic(), 5);
    struct Case {
        // Held by reference, so the shared pointers above must stay alive until the loop is done.
        const char* name;
        const CardBase& card;
        std::string cardName, desc, picture;
    };
    const std::vector<Case> cases{
        {"monster", *monster, monsterRow.name, monsterRow.desc, monsterRow.icon},
        {"closed trap", *trap, trapRow.name, trapRow.desc,
         trap->Bshow ? "xianjing_on_iconpkg" : "xianjing_off_iconpkg"},
        {"portal", *portal, Logic().Tables().GetHeroConfig(511)->name,
         Logic().Tables().GetHeroConfig(511)->desc, "chuansongmen_iconpkg"},
        {"empty", *empty, "空", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.card.Name(), c.cardName);
        EXPECT_EQ(c.card.Desc(), c.desc);
        EXPECT_EQ(c.card.Picture(), c.picture);
    }
    // The trap may start open or closed, so its state is noted first and the test expects the
    // other picture after one RoundEffect. The name must still come from the row after the flip.
    const bool wasOpen = trap->Bshow;
    trap->RoundEffect();
    EXPECT_EQ(trap->Picture(), wasOpen ? "xianjing_off_iconpkg" : "xianjing_on_iconpkg");
    EXPECT_EQ(presenter.ViewOf(*trap).name, trapRow.name);
}

// A board refresh passes over cards whose value stands still; what a card shows must still
// follow every change, including a spider's turning seen with its value unchanged.
TEST_F(CardModelTest, ABoardRefreshShowsEveryChange) {
    auto gold = std::make_shared<Gold>(Logic(), 2);
    auto monster = std::make_shared<Monster>(Logic(), 601, 3);
    auto spider = std::make_shared<Monster>(Logic(), 617, 4);
    // The spider is put in its visible state and refreshed once, so that its real value is what
    // was last shown before the flag changes below.
    spider->bShowzhizhu = true;
    spider->RefreshInfo();
    for (CardBase* card :
         {static_cast<CardBase*>(gold.get()), static_cast<CardBase*>(monster.get())}) {
        SCOPED_TRACE(card->cardType);
        card->Att = 2;
        card->RefreshIfChanged();
        EXPECT_EQ(presenter.ViewOf(*card).value, "2");
        // A negative value is corrected in the card itself as well as in its label: -1 becomes 0
        // in Att and "0" on screen.
        card->Att = -1;
        card->RefreshIfChanged();
        EXPECT_EQ(card->Att, 0);
        EXPECT_EQ(presenter.ViewOf(*card).value, "0");
    }
    const std::string seen = presenter.ViewOf(*spider).value;
    EXPECT_EQ(seen, std::to_string(spider->Att));
    // Att is left alone and just the flag changes, yet the label must go to "0". A refresh that
    // compared Att alone would pass over this card and leave the old number standing.
    spider->bShowzhizhu = false;
    spider->RefreshIfChanged();
    EXPECT_EQ(presenter.ViewOf(*spider).value, "0");
}

TEST_F(CardModelTest, NegativeValueShowsZeroAndZeroIsDead) {
    auto gold = std::make_shared<Gold>(Logic(), 4);
    gold->Att = -3;
    gold->RefreshInfo();
    EXPECT_EQ(gold->Att, 0);
    EXPECT_EQ(presenter.ViewOf(*gold).value, "0");
    auto cure = std::make_shared<Cure>(Logic(), 4);
    // Zero already counts as dead; the value need not fall below it.
    cure->ReSetAtt(0);
    EXPECT_TRUE(cure->Bdie());
}

TEST_F(CardModelTest, MissingMonsterRowIsLoggedAndRefused) {
    // The capture has to exist before the constructor runs, or the error line would be missed. The
    // constructor both logs and throws, so no half-built monster reaches the caller.
    eng::LogCapture log;
    EXPECT_THROW(std::make_shared<Monster>(Logic(), 999, 3), std::invalid_argument);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Monster HeroConfig null id=999"));
}

TEST_F(CardModelTest, PoisonedGiantStartsPoisoned) {
    auto giant = std::make_shared<Monster>(Logic(), kMonsterOfType + EMType_bighp_poison, 3);
    EXPECT_EQ(giant->State, 1);
    // The flag marks a poisoning whose first tick is still to be skipped; a turn's pass clears it.
    EXPECT_TRUE(giant->bfirstPoison);
}

TEST_F(CardModelTest, HeroStartsWithItsWeaponAtFullHealth) {
    EXPECT_EQ(Hero().MaxHp, 10);
    EXPECT_EQ(Hero().HP, 10);
    ASSERT_TRUE(Hero().weapon);
    EXPECT_EQ(Hero().weapon->ID, 400);
    // The hero's Att is the value of the weapon in hand, which is why the weapon label reads 10 as
    // well.
    EXPECT_EQ(Hero().Att, 10);
    EXPECT_EQ(presenter.heroHp, "10/10");
    EXPECT_EQ(presenter.heroAtt, "10");
}

}  // namespace
}  // namespace testing_battle
