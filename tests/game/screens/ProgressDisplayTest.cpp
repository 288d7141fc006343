#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"
#include "game/screens/ScreenWidgets.h"
#include "tests/game/screens/MenuFixture.h"

namespace {

struct BarCase {
    const char* what;
    float fraction;
    bool shown;
    float width;
};

class BarFractionTest : public testing::TestWithParam<BarCase> {};

// A 400 x 16 bar: the fill follows the fraction, hides at nothing, and keeps its round ends.
TEST_P(BarFractionTest, FillFollowsTheFraction) {
    eng::Node fill("fill");
    auto* sprite = fill.AddComponent<eng::Sprite>();
    sprite->SetSize(400.0f, 16.0f);
    game::widgets::SetBarFraction(&fill, 400.0f, GetParam().fraction);
    EXPECT_EQ(fill.ActiveSelf(), GetParam().shown);
    EXPECT_FLOAT_EQ(sprite->Width(), GetParam().width);
    EXPECT_FLOAT_EQ(sprite->Height(), 16.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BarFractionTest,
                         testing::Values(BarCase{"half", 0.5f, true, 200.0f},
                                         BarCase{"full", 1.0f, true, 400.0f},
                                         BarCase{"over full", 3.0f, true, 400.0f},
                                         BarCase{"nothing", 0.0f, false, 16.0f},
                                         BarCase{"below nothing", -1.0f, false, 16.0f},
                                         BarCase{"a sliver", 0.001f, true, 16.0f}),
                         [](const auto& param) {
                             std::string name = param.param.what;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

class AchievementBarsTest : public menutest::MenuFixture {};

// Each achievement row's bar shows its counter against its threshold, over the shipped layout.
TEST_F(AchievementBarsTest, EachRowsBarShowsItsProgress) {
    OpenStartMenu();
    auto& data = game::GameData::Instance();
    data.Chengjiu[0] = 2500;  // half of 5000
    data.Chengjiu[2] = 0;     // none of 30
    data.Chengjiu[4] = 400;   // past 100
    game::ChengjiuUI::Instance().Open();
    Frames(3);
    eng::Node* grid = Panel("ChengjiuUI")->Find("bg/Grid");
    const float full = game::widgets::WidthOf(Panel("ChengjiuUI")->Find("bg/item/bar/fill"));
    ASSERT_GT(full, 0.0f);
    eng::Node* half = grid->Child(0)->Find("bar/fill");
    EXPECT_TRUE(half->ActiveSelf());
    EXPECT_FLOAT_EQ(game::widgets::WidthOf(half), full / 2);
    EXPECT_FALSE(grid->Child(2)->Find("bar/fill")->ActiveSelf());
    EXPECT_FLOAT_EQ(game::widgets::WidthOf(grid->Child(4)->Find("bar/fill")), full);
}

class RosterPlaceTest : public menutest::MenuFixture {};

// The roster shows the hero's place among all heroes, and paging round the ends keeps it right.
TEST_F(RosterPlaceTest, ThePlaceFollowsThePaging) {
    OpenStartMenu();
    Click("LoginUI", "Grid/gono");
    Frames(3);
    const std::string count = std::to_string(game::HeroInfoUI::Instance().HeroIDList.size());
    EXPECT_EQ(Text("HeroInfoUI", "info/page"), "1/" + count);
    Click("HeroInfoUI", "info/left");
    EXPECT_EQ(Text("HeroInfoUI", "info/page"), count + "/" + count);
    Click("HeroInfoUI", "info/right");
    Click("HeroInfoUI", "info/right");
    EXPECT_EQ(Text("HeroInfoUI", "info/page"), "2/" + count);
}

}  // namespace
