/*
 * Checks how ELabel splits a text with ::NN icon codes into positioned pieces and turns them into
 * nodes. The layout tests call Layout or TextWidth directly and need no scene. The fixture test
 * loads one and looks at the child nodes that the label creates from its two templates.
 */
#include <gtest/gtest.h>

#include "engine/ui/Sprite.h"
#include "game/ui/ELabel.h"
#include "tests/game/ui/UIFixture.h"

namespace {

using Piece = game::ELabel::Piece;

// Writes text in quotes and icons in angle brackets, then x cut to a whole number and the row, so
// one string comparison covers a whole layout.
std::string Describe(const std::vector<Piece>& pieces) {
    std::string out;
    for (const Piece& p : pieces) {
        out += (p.icon ? "<" + p.content + ">" : "\"" + p.content + "\"") + "@" +
               std::to_string(static_cast<int>(p.x)) + "," + std::to_string(p.line) + " ";
    }
    return out;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(ELabelLayoutTest, TextAndIconsMakeRowsThatWrapAt550) {
    game::ELabel label;
    struct Case {
        std::string text;
        std::string pieces;
    };
    for (const Case& c : {
             // Two narrow letters take 24 units, so the icon starts at 24. The icon takes 36,
             // which puts the next text at 60.
             Case{"ab::01cd", "\"ab\"@0,0 <01>@24,0 \"cd\"@60,0 "},
             Case{"a\nb\r", "\"ab\"@0,0 "},
             Case{"::22::1x", "\"::22::1x\"@0,0 "},
             // 22 wide characters take 528 units; the 23rd starts the next row.
             Case{Repeat("一", 23), "\"" + Repeat("一", 22) + "\"@0,0 \"一\"@0,1 "},
             Case{Repeat("一", 22) + "::05", "\"" + Repeat("一", 22) + "\"@0,0 <05>@0,1 "},
         }) {
        EXPECT_EQ(Describe(label.Layout(c.text)), c.pieces) << c.text;
    }
}

TEST(ELabelLayoutTest, MarkupTagsTakeNoRoom) {
    EXPECT_FLOAT_EQ(game::ELabel::TextWidth("[ff0000][u]AB[/u][-]"), game::ELabel::TextWidth("AB"));
    // A character outside ASCII is measured as wide, 24 units, although it is two bytes in UTF-8.
    EXPECT_FLOAT_EQ(game::ELabel::TextWidth("é"), 24.0f);
    EXPECT_GT(game::ELabel::TextWidth("[zz0000]"), 100.0f) << "not a colour: shown as text";
}

TEST(ELabelLayoutTest, TheEquipmentMovesToTheFrontUnderlinedInItsQualityColour) {
    game::ELabel label;
    label.bEquipment = true;
    label.equipmentStr = "Axe";
    label.equipmentQuality = 4;
    const auto pieces = label.Layout("You found Axe!");
    ASSERT_EQ(pieces.size(), 1u);
    // The name is taken out of its place, leaving \"You found !\", and put in front inside the
    // colour and underline tags.
    EXPECT_EQ(pieces[0].content, "[ff9f1a][u]Axe[/u][-]You found !");
    label.equipmentStr = "Sword";
    // An equipment name that does not occur in the text changes nothing.
    EXPECT_EQ(label.Layout("You found Axe!")[0].content, "You found Axe!");
}

class ELabelTest : public uitest::UIFixture {};

TEST_F(ELabelTest, PiecesAreCopiesOfTheTemplatesAndAreReplacedOnChange) {
    scene = R"(node Root
  node line
    component ELabel
      text "Hi ::03 there"
      labelTemplate @line/text
      spriteTemplate @line/icon
    node text
      active false
      component Label
    node icon
      active false
      component Sprite
)";
    Start();
    eng::Node* line = world->FindActive("Root")->Find("line");
    // The two templates stay as children beside the three pieces, \"Hi \", icon 03 and \" there\".
    ASSERT_EQ(line->ChildCount(), 5);
    EXPECT_EQ(LabelText(line->Find("piece0")), "Hi ");
    EXPECT_EQ(line->Find("piece1")->GetComponent<eng::Sprite>()->SpriteName(), "03");
    EXPECT_EQ(LabelText(line->Find("piece2")), " there");
    line->GetComponent<game::ELabel>()->SetText("Bye");
    // The three old pieces are gone at once, without another frame, leaving the two templates and
    // one new piece.
    EXPECT_EQ(line->ChildCount(), 3);
    EXPECT_EQ(LabelText(line->Find("piece0")), "Bye");
}

}  // namespace
